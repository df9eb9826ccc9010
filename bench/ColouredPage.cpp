/*
 * Makes a partly or fully coloured page by tapping a grid of points, six pixels apart, with the
 * real bucket fill.
 */
#include "bench/ColouredPage.h"

#include <iterator>
#include <string>

#include "coloring/fill/BucketFill.h"
#include "coloring/fill/OpenMask.h"
#include "platform/render/Png.h"

using namespace platform;

std::shared_ptr<Texture> ColouredPage(int picture, int regions) {
    std::string digits = std::to_string(picture);
    // Picture 7 becomes "07", as the file names have two digits.
    if (digits.size() < 2) digits.insert(0, "0");
    auto line = LoadPngFile(std::string(CZ_RESOURCES_DIR) + "/Texture/Coloring/cc000_" + digits + ".png");
    auto canvas = std::make_shared<Texture>(720, 864);
    canvas->Fill(Color::White());
    if (!line) return canvas;
    static const Color kColours[] = {{1, 0.32f, 0.32f, 1}, {0.36f, 1, 0.3f, 1},  {0.2f, 0.5f, 1, 1},
                                     {1, 0.96f, 0.29f, 1}, {0.97f, 0.25f, 1, 1}, {0.31f, 0.96f, 1, 1}};
    OpenMask mask(*line);
    BucketFill fill;
    int filled = 0, next = picture;
    for (int y = 0; y < 864; y += 6)
        for (int x = 0; x < 720; x += 6) {
            // Tested before each tap, so zero regions gives a white canvas.
            if (regions >= 0 && filled >= regions) return canvas;
            auto px = canvas->Bytes().subspan((static_cast<size_t>(y) * 720 + x) * 4, 4);
            // No palette colour is pure white, so a region already filled is not tapped again.
            bool white = px[0] == 255 && px[1] == 255 && px[2] == 255;
            if (!white || !mask.IsOpen(x, y)) continue;
            FillRequest request;
            // Picture 7 starts with the second colour, since 7 % 6 is 1.
            request.color = kColours[next++ % std::size(kColours)];
            if (fill.Fill(*canvas, mask, {x, y}, request).status == FillStatus::Filled) ++filled;
        }
    return canvas;
}
