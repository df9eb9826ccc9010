#include "platform/ui/ImageView.h"

#include <algorithm>

#include "platform/ui/FieldBinder.h"

namespace platform {

void ImageView::Fields(FieldBinder& f) {
    f.Sprite("sprite", sprite);
    f.Color("color", color);
    f.Bool("raycastTarget", raycastTarget);
    f.Float("fillAmount", fillAmount);
    f.Bool("nativeSize", nativeSize);
    f.Bool("preserveAspect", preserveAspect);
}

void ImageView::Awake() {
    if (nativeSize) SetNativeSize();
}

void ImageView::SetNativeSize() {
    if (sprite) GetNode().size = sprite.Size();
}

void ImageView::Draw(Renderer& renderer, const DrawState& state) {
    Color tint = color;
    tint.a *= state.opacity;
    if (tint.a <= 0) return;
    Rect dst = GetNode().WorldRect();
    if (dst.w <= 0 || dst.h <= 0 || !Overlaps(dst, state.visible)) return;
    if (!sprite) {
        renderer.FillRect(dst, tint);
        return;
    }
    Rect src = sprite.rect;
    if (preserveAspect && src.w > 0 && src.h > 0) {
        float scale = std::min(dst.w / src.w, dst.h / src.h);
        float w = src.w * scale, h = src.h * scale;
        dst = {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
    }
    float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0) return;
    src.w *= fill;
    dst.w *= fill;
    renderer.DrawTexture(*sprite.texture, src, dst, tint);
}

}  // namespace platform
