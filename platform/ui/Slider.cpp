#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/scene/PointerEventData.h"
#include "platform/ui/FieldBinder.h"

namespace platform {

void Slider::Fields(FieldBinder& f) {
    f.Float("value", m_value);
    f.Ref("fill", fill);
    f.Node("handle", handle);
    f.Callback("onValueChanged", onValueChanged);
}

void Slider::SetValue(float value) {
    float before = m_value;
    SetValueWithoutNotify(value);
    if (m_value != before && onValueChanged) onValueChanged();
}

void Slider::SetValueWithoutNotify(float value) {
    m_value = std::clamp(value, 0.0f, 1.0f);
    Refresh();
}

void Slider::Refresh() {
    if (fill) fill->fillAmount = m_value;
    if (handle) {
        Rect r = GetNode().LocalRect();
        handle->localPosition.x = r.x + m_value * r.w;
    }
}

bool Slider::HandlesPointer(PointerEventType type) const {
    return type == PointerEventType::Down || type == PointerEventType::BeginDrag ||
           type == PointerEventType::Drag;
}

void Slider::OnPointer(PointerEventType, const PointerEventData& data) {
    Rect r = GetNode().LocalRect();
    if (r.w <= 0) return;
    Vec2 local = GetNode().WorldToLocal(data.worldPosition);
    SetValue((local.x - r.x) / r.w);
}

}  // namespace platform
