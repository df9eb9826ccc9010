#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Color.h"
#include "platform/render/Texture.h"
#include "platform/scene/Math.h"

namespace platform {

// What widgets draw through. Coordinates are world (design) units, y up; the backend maps them into the
// camera's viewport. Source rectangles are texture pixels with a bottom-left origin.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void DrawTexture(const Texture& texture, const Rect& src, const Rect& dst, Color tint) = 0;
    virtual void FillRect(const Rect& dst, Color color) = 0;
    // Clears the whole target, outside any viewport.
    virtual void ClearAll(Color color) = 0;
    // Maps the design space into `viewport` (screen pixels) and fills it with `clear`.
    virtual void BeginCamera(const Rect& viewport, float pixelsPerUnit, Color clear) = 0;
    virtual void PushClip(const Rect& world) = 0;
    virtual void PopClip() = 0;
    // Screen pixels per design unit, so text can be rasterised at the size it is shown.
    virtual float PixelsPerUnit() const = 0;
};

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    std::string font;    // resource path of the font, without extension
    int pixelSize = 32;  // in screen pixels
    int wrapWidth = 0;   // in screen pixels; 0 keeps each line whole
    TextAlign align = TextAlign::Left;
    bool operator==(const TextStyle&) const = default;
};

// Turns UTF-8 text into a white texture with the glyphs in its alpha; provided by the backend.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    virtual std::shared_ptr<Texture> Render(const TextStyle& style, std::string_view text) = 0;

    static TextRasterizer* Current();
    static void SetCurrent(TextRasterizer* rasterizer);
};

// The size of the screen (window or headless surface) in pixels.
struct Screen {
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

}  // namespace platform
