#include "common/CpCameraResolution.h"

#include "platform/render/Renderer.h"
#include "platform/ui/Camera.h"

using namespace platform;

void CpCameraResolution::Start() {
    auto* camera = GetNode().GetComponent<Camera>();
    if (!camera || Screen::Height() <= 0) return;
    float r = (float(Screen::Width()) / float(Screen::Height())) / kTargetAspect;
    Rect rect = camera->viewport;
    if (r < 1) {
        rect.h = r;
        rect.y = (1 - r) / 2;
    } else {
        rect.w = 1 / r;
        rect.x = (1 - 1 / r) / 2;
    }
    camera->viewport = rect;
}

void CpCameraResolution::OnPreRender(Renderer& renderer) {
    renderer.ClearAll(Color::Black());
}
