#include "platform/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/PointerEventData.h"
#include "platform/scene/Scene.h"
#include "platform/ui/FieldBinder.h"

namespace platform {

void ScrollList::Fields(FieldBinder& f) {
    f.Node("content", content);
    f.Float("decelerationRate", decelerationRate);
    f.Float("wheelStep", wheelStep);
}

void ScrollList::Awake() {
    GetNode().clipChildren = true;
}

float ScrollList::MinY() const {
    if (!content) return 0;
    float h = GetNode().size.y, hc = content->size.y * content->localScale.y;
    return h / 2 - (1 - content->pivot.y) * hc;
}

float ScrollList::MaxY() const {
    if (!content) return 0;
    float h = GetNode().size.y, hc = content->size.y * content->localScale.y;
    return std::max(MinY(), -h / 2 + content->pivot.y * hc);
}

void ScrollList::SetContentY(float y) {
    if (!content) return;
    float clamped = std::clamp(y, MinY(), MaxY());
    if (clamped != y) m_velocity = 0;
    content->localPosition.y = clamped;
}

void ScrollList::ScrollIntoView(const Node& child) {
    if (!content) return;
    Vec2 world = child.LocalToWorld({0, 0});
    float inView = GetNode().WorldToLocal(world).y;
    m_velocity = 0;
    SetContentY(content->localPosition.y - inView);
}

float ScrollList::LocalY(const PointerEventData& data) const {
    return GetNode().WorldToLocal(data.worldPosition).y;
}

bool ScrollList::HandlesPointer(PointerEventType type) const {
    return type == PointerEventType::BeginDrag || type == PointerEventType::Drag ||
           type == PointerEventType::EndDrag || type == PointerEventType::Scroll;
}

// A finger on a list that is still coasting stops it, as on a phone, and that touch taps nothing.
bool ScrollList::OnPotentialDrag(const PointerEventData&) {
    bool coasting = std::fabs(m_velocity) > kStopTapSpeed;
    m_velocity = 0;
    return coasting;
}

void ScrollList::OnPointer(PointerEventType type, const PointerEventData& data) {
    const Scene* scene = GetNode().GetScene();
    if (!content || !scene) return;
    double now = scene->GetClock().Now();
    switch (type) {
        case PointerEventType::BeginDrag:
            m_dragging = true;
            m_velocity = 0;
            m_grabOffset = content->localPosition.y - LocalY(data);
            m_lastPointerY = LocalY(data);
            m_lastTime = now;
            break;
        case PointerEventType::Drag: {
            float y = LocalY(data);
            double dt = now - m_lastTime;
            if (dt > 0) {
                float instant = static_cast<float>((y - m_lastPointerY) / dt);
                m_velocity = Lerp(m_velocity, instant, 0.5f);
            }
            m_lastPointerY = y;
            m_lastTime = now;
            float before = m_velocity;
            SetContentY(y + m_grabOffset);
            m_velocity = before;
            break;
        }
        case PointerEventType::EndDrag:
            m_dragging = false;
            // A pointer that stood still before letting go throws nothing.
            if (now - m_lastTime > 0.1) m_velocity = 0;
            break;
        case PointerEventType::Scroll:
            m_velocity = 0;
            SetContentY(content->localPosition.y - data.wheel * wheelStep);
            break;
        default:
            break;
    }
}

void ScrollList::Update() {
    const Scene* scene = GetNode().GetScene();
    if (m_dragging || m_velocity == 0 || !content || !scene) return;
    float dt = static_cast<float>(scene->GetClock().Delta());
    if (dt <= 0) return;
    m_velocity *= std::pow(decelerationRate, dt);
    if (std::fabs(m_velocity) < 1) m_velocity = 0;
    SetContentY(content->localPosition.y + m_velocity * dt);
}

}  // namespace platform
