#include "platform/ui/TextLabel.h"

#include <cmath>

#include "platform/ui/FieldBinder.h"

namespace platform {

void TextLabel::Fields(FieldBinder& f) {
    f.String("text", text);
    f.String("font", font);
    f.Int("fontSize", fontSize);
    f.Bool("wrap", wrap);
    f.String("align", align);
    f.String("valign", valign);
    f.Color("color", color);
    f.Bool("raycastTarget", raycastTarget);
}

void TextLabel::Draw(Renderer& renderer, const DrawState& state) {
    Color tint = color;
    tint.a *= state.opacity;
    if (text.empty() || tint.a <= 0) return;
    TextRasterizer* raster = TextRasterizer::Current();
    if (!raster) return;
    Rect box = GetNode().WorldRect();
    Affine2 world = GetNode().WorldTransform();
    float ppu = renderer.PixelsPerUnit() * std::fabs(world.scale.y);
    if (ppu <= 0) return;

    TextStyle style;
    style.font = font;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
    style.wrapWidth = wrap ? std::max(1, static_cast<int>(box.w * renderer.PixelsPerUnit())) : 0;
    style.align = align == "left" ? TextAlign::Left : align == "right" ? TextAlign::Right : TextAlign::Center;
    if (!m_cache || !(style == m_cacheStyle) || text != m_cacheText) {
        m_cache = raster->Render(style, text);
        m_cacheStyle = style;
        m_cacheText = text;
    }
    if (!m_cache || m_cache->Width() == 0) return;

    float unitsPerPixel = 1.0f / renderer.PixelsPerUnit();
    float w = m_cache->Width() * unitsPerPixel, h = m_cache->Height() * unitsPerPixel;
    float x = align == "left" ? box.x : align == "right" ? box.x + box.w - w : box.x + (box.w - w) / 2;
    float y = valign == "top" ? box.y + box.h - h : valign == "bottom" ? box.y : box.y + (box.h - h) / 2;
    Rect src{0, 0, float(m_cache->Width()), float(m_cache->Height())};
    renderer.DrawTexture(*m_cache, src, {x, y, w, h}, tint);
}

}  // namespace platform
