#pragma once

#include <vector>

#include "platform/scene/Math.h"

namespace platform {

struct Touch {
    int id = 0;     // pointer id of the touch (the mouse is pointer 0)
    Vec2 position;  // screen pixels, bottom-left origin
    Vec2 delta;     // movement since the previous frame
};

// The state of the pointing devices in this frame, read by gesture code.
struct InputState {
    std::vector<Touch> touches;  // current touches, first pressed first
    bool mouseButton = false;    // primary button held
    Vec2 mousePosition;
    float wheel = 0;  // vertical wheel amount of this frame, positive scrolling up

    int TouchCount() const { return static_cast<int>(touches.size()); }
};

}  // namespace platform
