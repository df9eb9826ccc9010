#include "platform/ui/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/ui/FieldBinder.h"

namespace platform {

namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera* Camera::Main() {
    for (Camera* c : Cameras())
        if (c->Alive()) return c;
    return nullptr;
}

void Camera::Fields(FieldBinder& f) {
    f.Float("viewportX", viewport.x);
    f.Float("viewportY", viewport.y);
    f.Float("viewportW", viewport.w);
    f.Float("viewportH", viewport.h);
    f.Color("clearColor", clearColor);
}

void Camera::Awake() {
    Cameras().push_back(this);
}

void Camera::OnDestroy() {
    std::erase(Cameras(), this);
}

Rect Camera::PixelViewport() const {
    float w = float(Screen::Width()), h = float(Screen::Height());
    return {viewport.x * w, viewport.y * h, viewport.w * w, viewport.h * h};
}

float Camera::PixelsPerUnit() const {
    return PixelViewport().h / kDesignHeight;
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
    Rect vp = PixelViewport();
    if (vp.w <= 0 || vp.h <= 0) return {};
    return {(screen.x - vp.x) / vp.w * kDesignWidth - kDesignWidth / 2,
            (screen.y - vp.y) / vp.h * kDesignHeight - kDesignHeight / 2};
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    Rect vp = PixelViewport();
    return {vp.x + (world.x + kDesignWidth / 2) / kDesignWidth * vp.w,
            vp.y + (world.y + kDesignHeight / 2) / kDesignHeight * vp.h};
}

Vec2 ScreenToLocal(const Node& node, Vec2 screen) {
    Camera* cam = Camera::Main();
    Vec2 world = cam ? cam->ScreenToWorld(screen) : screen;
    return node.WorldToLocal(world);
}

}  // namespace platform
