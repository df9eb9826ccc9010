#pragma once

#include "platform/scene/Math.h"

namespace platform {

// What a pointer event handler may read about the event being delivered.
struct PointerEventData {
    int pointerId = 0;
    Vec2 screenPosition;  // pixels, bottom-left origin
    Vec2 worldPosition;   // design units
    Vec2 pressScreenPosition;
    float wheel = 0;
};

}  // namespace platform
