#pragma once

#include <cstdint>
#include <random>
#include <utility>

#include "coloring/fill/FillTypes.h"
#include "platform/render/Color.h"
#include "platform/render/Texture.h"

// Pixels, colours and random scenes shared by the fill tests.
namespace filltest {

struct Rgba {
    uint8_t r, g, b, a;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};
inline constexpr Rgba kWhiteBytes{255, 255, 255, 255};
inline constexpr Rgba kRedBytes{200, 40, 40, 255};
inline constexpr Rgba kBlueBytes{40, 150, 255, 255};
inline constexpr Rgba kGreyBytes{252, 252, 252, 255};
inline constexpr Rgba kMarkerBytes{255, 0, 255, 0};

// A colour that is exactly a byte colour, and one that no byte colour equals but that is stored as grey.
inline constexpr platform::Color kBlue{40 / 255.0f, 150 / 255.0f, 255 / 255.0f, 1};
inline constexpr platform::Color kSoftGrey{0.99f, 0.99f, 0.99f, 1};

Rgba PixelAt(const platform::Texture& t, int x, int y);
void SetPixelBytes(platform::Texture& t, int x, int y, Rgba c);
platform::Texture Copy(const platform::Texture& t);

// Random pictures: strokes of line pixels with alphas around the threshold, canvases with patches of
// colours that fills can meet (the fill colour's bytes, the marker), and fill requests of every kind.
class RandomScenes {
public:
    explicit RandomScenes(uint32_t seed) : m_random(seed) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }
    platform::Texture Line(int W, int H);
    platform::Texture Canvas(int W, int H);
    // Now and then a start just off the canvas.
    FillPoint Start(int W, int H);
    // Fills `pattern` when the request needs one.
    FillRequest Request(platform::Texture& pattern);

private:
    uint8_t Alpha();
    void Stroke(platform::Texture& line, uint8_t alpha);
    Rgba CanvasColour();
    platform::Color ByteColour();
    float Float();
    platform::Color NearByteColour();
    platform::Texture RandomPattern();

    std::mt19937 m_random;
};

// Sizes: many small canvases, where the queue guard fires, and rows that span several 64-pixel words.
std::pair<int, int> SceneSize(RandomScenes& random, int scene);

inline constexpr int kScenes = 300;

}  // namespace filltest
