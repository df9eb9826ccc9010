#pragma once

#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {

// Shows the 720 x 1280 design space (origin at its centre) in its viewport: a rectangle of the screen
// given in fractions 0..1 with a bottom-left origin.
class Camera : public Component {
public:
    static constexpr float kDesignWidth = 720;
    static constexpr float kDesignHeight = 1280;

    Rect viewport{0, 0, 1, 1};
    Color clearColor{1, 1, 1, 1};

    // The camera that draws the UI (the first one created that still exists).
    static Camera* Main();

    void Fields(FieldBinder& f) override;
    void Awake() override;
    void OnDestroy() override;

    // The viewport in screen pixels (bottom-left origin).
    Rect PixelViewport() const;
    float PixelsPerUnit() const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;
};

// A screen point (pixels, bottom-left origin) in a node's local space, through the UI camera.
Vec2 ScreenToLocal(const Node& node, Vec2 screen);

}  // namespace platform
