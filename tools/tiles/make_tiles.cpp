// Writes the grid's tile-size line pages, resources/Texture/ColoringTile/cc000_NN.png: each colouring page
// scaled down by area to the size a tile shows it at the design resolution, exactly as the app would make
// it. The app loads these instead of decoding and scaling the full page for every tile; the asset test
// checks that they still match the pages.
//
//   crayon-zoo-tiles RESOURCES_DIR

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "coloring/drawings/Drawings.h"
#include "platform/render/Downscale.h"
#include "platform/render/Png.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: crayon-zoo-tiles RESOURCES_DIR\n");
        return 2;
    }
    const fs::path root = argv[1];
    fs::create_directories(root / "Texture" / "ColoringTile");
    for (int i = 0; i < Drawings::COUNT; ++i) {
        const fs::path page = root / (Drawings::LinePath(i) + ".png");
        const fs::path tile = root / (Drawings::TileLinePath(i) + ".png");
        auto full = platform::LoadPngFile(page);
        if (!full) {
            std::fprintf(stderr, "crayon-zoo-tiles: cannot read %s\n", page.c_str());
            return 1;
        }
        auto png =
            platform::EncodePng(*platform::Downscale(*full, Drawings::kTileWidth, Drawings::kTileHeight));
        std::ofstream out(tile, std::ios::binary);
        if (png.empty() ||
            !out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()))) {
            std::fprintf(stderr, "crayon-zoo-tiles: cannot write %s\n", tile.c_str());
            return 1;
        }
    }
    return 0;
}
