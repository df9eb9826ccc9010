#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {

class OpacityGroup;

// Quadratic ease-in-out on 0..1.
float EaseInOutQuad(float t);

// Runs tweens: each captures its start value when it is created, eases towards its end value over its time
// on the app clock, and ends silently when its target is gone.
class TweenRunner {
public:
    struct Tween {
        std::function<bool()> alive;
        std::function<void(float)> apply;  // eased progress 0..1
        double start = 0;
        double duration = 0;
    };

    void Add(Tween tween);
    // Applies every running tween at `now`; finished ones apply their end value and are dropped.
    void Advance(double now);
    size_t Running() const { return m_tweens.size(); }

    static TweenRunner& Current();
    static void SetCurrent(TweenRunner* runner);

private:
    std::vector<Tween> m_tweens;
};

namespace tween {
void LocalScale(NodeRef target, Vec3 to, float seconds);
void LocalPosition(NodeRef target, Vec3 to, float seconds);
void Opacity(Ref<OpacityGroup> target, float to, float seconds);
// A panel's entrance: its form grows from 0.7 to full size while the whole panel fades in from nothing.
void PanelIn(Node& root, NodeRef form, float seconds = 0.25f);
// Its exit: the form shrinks back to 0.7 while the panel fades out.
void PanelOut(Node& root, NodeRef form, float seconds = 0.25f);
// Eases a colour from `from` to `to`, handing every step to `onStep`, while `owner` exists.
void ColorValue(NodeRef owner, Color from, Color to, float seconds, std::function<void(Color)> onStep);
}  // namespace tween

}  // namespace platform
