#include "platform/render/Renderer.h"

namespace platform {

namespace {
TextRasterizer* g_text = nullptr;
int g_width = 720, g_height = 1280;
}  // namespace

TextRasterizer* TextRasterizer::Current() {
    return g_text;
}
void TextRasterizer::SetCurrent(TextRasterizer* rasterizer) {
    g_text = rasterizer;
}

int Screen::Width() {
    return g_width;
}
int Screen::Height() {
    return g_height;
}
void Screen::SetSize(int width, int height) {
    g_width = width;
    g_height = height;
}

}  // namespace platform
