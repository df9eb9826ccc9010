#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/time/Clock.h"
#include "platform/ui/Graphic.h"

namespace platform {

namespace {
Color LerpColor(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
}  // namespace

float EaseInOutQuad(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t < 0.5f) return 2 * t * t;
    float u = -2 * t + 2;
    return 1 - u * u / 2;
}

void TweenRunner::Add(Tween tween) {
    m_tweens.push_back(std::move(tween));
}

void TweenRunner::Start(std::function<bool()> alive, std::function<void(float)> apply, float seconds) {
    Add({std::move(alive), std::move(apply), m_clock->Now(), seconds});
}

void TweenRunner::Advance() {
    const double now = m_clock->Now();
    // Tweens started by a step run from the next frame on.
    auto running = std::move(m_tweens);
    m_tweens.clear();
    std::vector<Tween> kept;
    for (auto& t : running) {
        if (!t.alive()) continue;
        double progress = t.duration > 0 ? (now - t.start) / t.duration : 1.0;
        // Durations are floats (0.1f is a little over 0.1 s): forgive their rounding so a tween of whole
        // frames ends on its last frame instead of lingering one more.
        bool done = progress >= 1.0 - 1e-6;
        t.apply(EaseInOutQuad(done ? 1.0f : static_cast<float>(progress)));
        if (!done) kept.push_back(std::move(t));
    }
    kept.insert(kept.end(), std::make_move_iterator(m_tweens.begin()),
                std::make_move_iterator(m_tweens.end()));
    m_tweens = std::move(kept);
}

void TweenRunner::LocalScale(NodeRef target, Vec3 to, float seconds) {
    if (!target) return;
    Vec3 from = target->localScale;
    Start([target] { return bool(target); },
          [target, from, to](float t) { target->localScale = Lerp(from, to, t); }, seconds);
}

void TweenRunner::LocalPosition(NodeRef target, Vec3 to, float seconds) {
    if (!target) return;
    Vec3 from = target->localPosition;
    Start([target] { return bool(target); },
          [target, from, to](float t) { target->localPosition = Lerp(from, to, t); }, seconds);
}

void TweenRunner::Opacity(Ref<OpacityGroup> target, float to, float seconds) {
    if (!target) return;
    float from = target->alpha;
    Start([target] { return bool(target); },
          [target, from, to](float t) { target->alpha = Lerp(from, to, t); }, seconds);
}

void TweenRunner::ColorValue(NodeRef owner, Color from, Color to, float seconds,
                             std::function<void(Color)> onStep) {
    if (!owner || !onStep) return;
    Start([owner] { return bool(owner); },
          [from, to, onStep = std::move(onStep)](float t) { onStep(LerpColor(from, to, t)); }, seconds);
}

}  // namespace platform
