#include "platform/render/Downscale.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

struct Rgba {
    int r, g, b, a;
};

Rgba At(const Texture& t, int x, int y) {
    auto p = &t.Bytes()[(static_cast<size_t>(y) * t.Width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Put(Texture& t, int x, int y, Rgba c) {
    auto p = &t.Bytes()[(static_cast<size_t>(y) * t.Width() + x) * 4];
    p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = uint8_t(c.a);
}

}  // namespace

TEST(Downscale, FlatColourStaysExactAtAnyRatio) {
    struct Case {
        int sw, sh, w, h;
    };
    for (Case c : {Case{720, 864, 302, 361}, Case{7, 5, 3, 2}, Case{4, 4, 4, 4}, Case{3, 3, 7, 5}}) {
        Texture t(c.sw, c.sh);
        for (int y = 0; y < c.sh; ++y)
            for (int x = 0; x < c.sw; ++x) Put(t, x, y, {10, 200, 31, 255});
        auto out = Downscale(t, c.w, c.h);
        ASSERT_EQ(out->Width(), c.w);
        ASSERT_EQ(out->Height(), c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                Rgba p = At(*out, x, y);
                ASSERT_EQ(p.r, 10) << c.sw << "x" << c.sh << " at " << x << "," << y;
                ASSERT_EQ(p.g, 200);
                ASSERT_EQ(p.b, 31);
                ASSERT_EQ(p.a, 255);
            }
    }
}

TEST(Downscale, AveragesTheCoveredAreaAndKeepsRowsInPlace) {
    // Bottom row red, top row blue, at 4 x 2; halved across: one red pixel under one blue pixel.
    Texture t(4, 2);
    for (int x = 0; x < 4; ++x) {
        Put(t, x, 0, {255, 0, 0, 255});
        Put(t, x, 1, {0, 0, 255, 255});
    }
    auto out = Downscale(t, 2, 2);
    EXPECT_EQ(At(*out, 0, 0).r, 255);
    EXPECT_EQ(At(*out, 1, 1).b, 255);
    // Down to one pixel: the mean of both.
    auto one = Downscale(t, 1, 1);
    EXPECT_EQ(At(*one, 0, 0).r, 128);
    EXPECT_EQ(At(*one, 0, 0).b, 128);
}

TEST(Downscale, TransparentPixelsLendNoColourToLines) {
    // A black line pixel beside transparent white: the edge is half-transparent black, not grey.
    Texture t(2, 1);
    Put(t, 0, 0, {0, 0, 0, 255});
    Put(t, 1, 0, {255, 255, 255, 0});
    auto out = Downscale(t, 1, 1);
    Rgba p = At(*out, 0, 0);
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.a, 128);
    // Wholly transparent stays wholly transparent.
    Texture clear(4, 4);
    EXPECT_EQ(At(*Downscale(clear, 2, 2), 1, 1).a, 0);
}

TEST(Downscale, AThinLineKeepsItsInkAtAFractionalRatio) {
    // A one-pixel vertical line through a 720 x 864 page at the tile's size: the ink (alpha summed over the
    // image, per source pixel) is kept, spread over at most two output columns.
    Texture t(720, 864);
    for (int y = 0; y < 864; ++y) Put(t, 333, y, {0, 0, 0, 255});
    auto out = Downscale(t, 302, 361);
    double ink = 0;
    int columns = 0;
    for (int x = 0; x < 302; ++x) {
        int a = At(*out, x, 180).a;
        if (a > 0) ++columns;
        for (int y = 0; y < 361; ++y) ink += At(*out, x, y).a;
    }
    double expected = 864.0 * 255 * (302.0 / 720) * (361.0 / 864);
    EXPECT_NEAR(ink, expected, expected * 0.01);
    EXPECT_GE(columns, 1);
    EXPECT_LE(columns, 2);
}
