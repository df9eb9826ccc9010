#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/ui/ImageView.h"

namespace platform {

// A horizontal slider from 0 (left) to 1 (right) over its node's rectangle. Pressing or dragging sets the
// value; the fill image shows it from the left and the handle sits at it.
class Slider : public Component {
public:
    float Value() const { return m_value; }
    // Sets the value (clamped to 0..1) and tells onValueChanged when it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    void Fields(FieldBinder& f) override;
    void Awake() override { Refresh(); }
    bool HandlesPointer(PointerEventType type) const override;
    void OnPointer(PointerEventType type, const PointerEventData& data) override;

    Ref<ImageView> fill;
    NodeRef handle;
    std::function<void()> onValueChanged;

private:
    void Refresh();
    float m_value = 0;
};

}  // namespace platform
