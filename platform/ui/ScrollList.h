#pragma once

#include "platform/scene/Component.h"

namespace platform {

// A vertical scrolling list on its node's rectangle (the viewport, which clips its children). `content` is
// moved up and down by drags, with inertia after release, and by the wheel; it never goes past its ends.
class ScrollList : public Component {
public:
    NodeRef content;
    float decelerationRate = 0.135f;  // fraction of the speed kept after one second of coasting
    float wheelStep = 90;             // units per wheel notch
    // Coasting faster than this (units per second), a touch only stops the list.
    static constexpr float kStopTapSpeed = 60;

    // The allowed range of the content's local y: the top of the content at the top of the viewport ..
    // the bottom of the content at its bottom.
    float MinY() const;
    float MaxY() const;
    // Moves the content so that `child` (any node under it) is in the middle of the viewport, within the
    // ends.
    void ScrollIntoView(const Node& child);
    float Velocity() const { return m_velocity; }
    bool Dragging() const { return m_dragging; }

    void Fields(FieldBinder& f) override;
    void Awake() override;
    void Update() override;
    bool HandlesPointer(PointerEventType type) const override;
    void OnPointer(PointerEventType type, const PointerEventData& data) override;
    bool OnPotentialDrag(const PointerEventData& data) override;

private:
    void SetContentY(float y);
    float LocalY(const PointerEventData& data) const;

    bool m_dragging = false;
    float m_grabOffset = 0;  // content y minus pointer y at the start of a drag
    float m_lastPointerY = 0;
    double m_lastTime = 0;
    float m_velocity = 0;  // units per second
};

}  // namespace platform
