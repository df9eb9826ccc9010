#include <algorithm>
#include <optional>

#include "coloring/stage/CCStage.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Camera.h"

using namespace platform;

namespace {
constexpr float kMinScale = 1, kMaxScale = 15;
constexpr float kPinchFactor = 0.005f, kWheelFactor = 0.2f;

// Touch 0 while a finger is down, else the mouse while its button is held.
std::optional<Vec2> DragPointer() {
    const InputState& in = AppInput();
    if (in.TouchCount() > 0) return in.touches[0].position;
    if (in.mouseButton) return in.mousePosition;
    return std::nullopt;
}
}  // namespace

void CCStage::etBeginDrag() {
    auto p = DragPointer();
    if (!p || !m_goCanvas) return;
    offset = ScreenToLocal(*m_goCanvas, *p);
}

void CCStage::etDrag() {
    auto p = DragPointer();
    if (!p || !m_goCanvas || !m_goCanvasRoot) return;
    const InputState& in = AppInput();
    if (in.TouchCount() == 2) {
        const Touch& t0 = in.touches[0];
        const Touch& t1 = in.touches[1];
        float before = ((t0.position - t0.delta) - (t1.position - t1.delta)).Length();
        float now = (t0.position - t1.position).Length();
        float d = now - before;
        if (d != 0) {
            float s = std::clamp(m_goCanvas->localScale.x + d * kPinchFactor, kMinScale, kMaxScale);
            m_goCanvas->localScale = Vec3::Uniform(s);
        }
    }
    Vec2 l = ScreenToLocal(*m_goCanvasRoot, *p);
    float s = m_goCanvas->localScale.x;
    m_goCanvas->localPosition = {l.x - s * offset.x, l.y - s * offset.y, 0};
}

void CCStage::etEndDrag() {
    pickpos = {0, 0};
}

void CCStage::etScroll() {
    if (!m_goCanvas) return;
    float w = AppInput().wheel;
    float s = std::clamp(m_goCanvas->localScale.x + w * kWheelFactor, kMinScale, kMaxScale);
    m_goCanvas->localScale = Vec3::Uniform(s);
}
