#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {

class Clock;
class OpacityGroup;

// Quadratic ease-in-out on 0..1.
float EaseInOutQuad(float t);

// Runs tweens on a clock: each captures its start value when it is created, eases towards its end value over
// its time, and ends silently when its target is gone.
class TweenRunner {
public:
    struct Tween {
        std::function<bool()> alive;
        std::function<void(float)> apply;  // eased progress 0..1
        double start = 0;
        double duration = 0;
    };

    explicit TweenRunner(const Clock& clock) : m_clock(&clock) {}

    void Add(Tween tween);
    // Applies every running tween at the clock's time; finished ones apply their end value and are dropped.
    void Advance();
    size_t Running() const { return m_tweens.size(); }

    void LocalScale(NodeRef target, Vec3 to, float seconds);
    void LocalPosition(NodeRef target, Vec3 to, float seconds);
    void Opacity(Ref<OpacityGroup> target, float to, float seconds);
    // Eases a colour from `from` to `to`, handing every step to `onStep`, while `owner` exists.
    void ColorValue(NodeRef owner, Color from, Color to, float seconds, std::function<void(Color)> onStep);

private:
    void Start(std::function<bool()> alive, std::function<void(float)> apply, float seconds);

    const Clock* m_clock;
    std::vector<Tween> m_tweens;
};

}  // namespace platform
