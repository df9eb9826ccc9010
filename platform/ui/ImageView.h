#pragma once

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace platform {

// Shows a sprite (or a whole texture) stretched over its node's rectangle, tinted by `color`.
class ImageView : public Graphic {
public:
    // Shows the whole texture; the sprite follows it.
    void SetTexture(std::shared_ptr<Texture> texture) { sprite = Sprite::Whole(std::move(texture)); }
    const std::shared_ptr<Texture>& GetTexture() const { return sprite.texture; }
    // Sizes the node to the sprite's pixel size.
    void SetNativeSize();

    void Fields(FieldBinder& f) override;
    void Awake() override;
    void Draw(Renderer& renderer, const DrawState& state) override;

    Sprite sprite;
    // Horizontal fill from the left, 0..1: the part of the picture that is shown.
    float fillAmount = 1;
    bool nativeSize = false;
    // Fits the picture inside the rectangle keeping its proportions, centred.
    bool preserveAspect = false;
};

}  // namespace platform
