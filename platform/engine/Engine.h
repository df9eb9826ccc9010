#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/input/EventSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"
#include "platform/time/Task.h"
#include "platform/tween/Tween.h"

namespace platform {

class OpacityGroup;

// Owns the scene and the services of one run, and runs frames in a fixed order:
// (1) input state, (2) Start of new components, (3) pointer events, (4) Update, (5) due timed sequences and
// tweens, (6) work posted from other threads, (7) freeing destroyed nodes. Drawing is separate (Draw).
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine (the one made last, while it exists), or nullptr.
    static Engine* Current();

    Scene& GetScene() { return m_scene; }
    Clock& GetClock() { return m_clock; }
    Scheduler& GetScheduler() { return m_scheduler; }
    TweenRunner& Tweens() { return m_tweens; }
    EventSystem& Events() { return m_events; }
    InputState& Input() { return m_events.Input(); }

    // Starts a timed sequence hosted by `host`: it runs at once up to its first wait and ends with its host.
    void StartSequence(Component& host, Task task);
    // The component that hosts the app's timed sequences for the whole run.
    void SetSequenceHost(Component* host);
    // Starts a timed sequence on the sequence host (or unhosted when there is none).
    void RunSequence(Task task);

    // Runs `work` on the main loop at the next frame, in arrival order; safe from any thread.
    void Post(std::function<void()> work);

    // One frame: `seconds` of real time, or a fixed 1/60 s step when negative.
    void Frame(double seconds = -1);
    // Draws the scene through the UI camera.
    void Draw(Renderer& renderer);

private:
    void RunPosted();

    Clock m_clock;
    Scheduler m_scheduler{m_clock};
    TweenRunner m_tweens{m_clock};
    EventSystem m_events;
    std::weak_ptr<Component> m_sequenceHost;
    std::mutex m_postMutex;
    std::vector<std::function<void()>> m_posted;
    Scene m_scene{m_clock};  // last: its components are freed while the services above still exist
};

// The running engine as app code reaches it. Without one, a call logs once and does nothing, or answers
// a neutral value.
double AppTime();
// This frame's pointing devices (no touches, nothing pressed without an engine).
const InputState& AppInput();
// The pointer event being delivered, or nullptr outside dispatch.
const PointerEventData* CurrentPointerEvent();
void StartSequence(Component& host, Task task);
void SetSequenceHost(Component* host);
void RunSequence(Task task);

namespace tween {
void LocalScale(NodeRef target, Vec3 to, float seconds);
void LocalPosition(NodeRef target, Vec3 to, float seconds);
void Opacity(Ref<OpacityGroup> target, float to, float seconds);
// Eases a colour from `from` to `to`, handing every step to `onStep`, while `owner` exists.
void ColorValue(NodeRef owner, Color from, Color to, float seconds, std::function<void(Color)> onStep);
}  // namespace tween

}  // namespace platform
