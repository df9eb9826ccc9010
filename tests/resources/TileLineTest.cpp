// The tile-size line pages that ship with the app are the colouring pages scaled down exactly as the app
// scales them; after a page changes, tools/tiles writes them again.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "coloring/drawings/Drawings.h"
#include "platform/render/Downscale.h"
#include "platform/render/Png.h"

namespace {

TEST(TileLinePages, EachIsItsPageScaledToTheTile) {
    const std::filesystem::path root = CZ_RESOURCES_DIR;
    for (int i = 0; i < Drawings::COUNT; ++i) {
        SCOPED_TRACE(Drawings::TileLinePath(i));
        auto page = platform::LoadPngFile(root / (Drawings::LinePath(i) + ".png"));
        auto tile = platform::LoadPngFile(root / (Drawings::TileLinePath(i) + ".png"));
        ASSERT_TRUE(page);
        ASSERT_TRUE(tile) << "missing: run tools/tiles (see its README)";
        ASSERT_EQ(tile->Width(), Drawings::kTileWidth);
        ASSERT_EQ(tile->Height(), Drawings::kTileHeight);
        auto expected = platform::Downscale(*page, Drawings::kTileWidth, Drawings::kTileHeight);
        EXPECT_TRUE(std::ranges::equal(tile->Bytes(), expected->Bytes()))
            << "out of date: run tools/tiles (see its README)";
    }
}

}  // namespace
