#include "platform/engine/Engine.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/os/Log.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Graphic.h"

namespace platform {

namespace {
Engine* g_engine = nullptr;
bool g_reportedMissing = false;

// The event system sees the scene as the UI draws it: through the UI camera, down to its raycast targets.
PointerHitTest UiHitTest() {
    return {[](Vec2 screen) {
                Camera* camera = Camera::Main();
                return camera ? camera->ScreenToWorld(screen) : screen;
            },
            Raycast};
}

// The running engine; without one, says so the first time since the last engine came or went.
Engine* Running(const char* what) {
    if (g_engine) return g_engine;
    if (!std::exchange(g_reportedMissing, true)) LogError(std::string(what) + " without a running engine");
    return nullptr;
}
}  // namespace

Engine::Engine() : m_events(UiHitTest()) {
    g_engine = this;
    g_reportedMissing = false;
}

Engine::~Engine() {
    m_scene.Root().Destroy();
    m_scene.FreeDestroyed();
    if (g_engine == this) g_engine = nullptr;
    g_reportedMissing = false;
}

Engine* Engine::Current() {
    return g_engine;
}

void Engine::StartSequence(Component& host, Task task) {
    // A destroyed host is gone at once, though it is freed only at the end of the frame.
    std::weak_ptr<Component> weak = host.weak_from_this();
    m_scheduler.Adopt(std::move(task), weak, [weak] {
        auto c = weak.lock();
        return c && c->Alive();
    });
}

void Engine::SetSequenceHost(Component* host) {
    m_sequenceHost = host ? host->weak_from_this() : std::weak_ptr<Component>{};
}

void Engine::RunSequence(Task task) {
    if (auto host = m_sequenceHost.lock())
        StartSequence(*host, std::move(task));
    else
        m_scheduler.Adopt(std::move(task), {});
}

void Engine::Post(std::function<void()> work) {
    std::lock_guard lock(m_postMutex);
    m_posted.push_back(std::move(work));
}

void Engine::RunPosted() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(m_postMutex);
        work.swap(m_posted);
    }
    for (auto& w : work) {
        try {
            w();
        } catch (const std::exception& e) {
            LogError(std::string("posted work: ") + e.what());
        }
    }
}

void Engine::Frame(double seconds) {
    if (seconds < 0)
        m_clock.AdvanceFixed();
    else
        m_clock.Advance(seconds);
    m_events.UpdateInputState();
    for (auto& weak : m_scene.ActiveComponents()) {
        auto c = weak.lock();
        if (!c || !c->Alive()) continue;
        try {
            c->EnsureStarted();
        } catch (const std::exception& e) {
            LogError(std::string("Start: ") + e.what());
        }
    }
    m_events.Dispatch(m_scene.Root());
    m_scene.UpdateComponents();
    m_scheduler.ResumeDue();
    m_tweens.Advance();
    RunPosted();
    m_scene.FreeDestroyed();
}

void Engine::Draw(Renderer& renderer) {
    Camera* camera = Camera::Main();
    if (!camera) return;
    for (auto& c : camera->GetNode().Components()) c->OnPreRender(renderer);
    renderer.BeginCamera(camera->PixelViewport(), camera->PixelsPerUnit(), camera->clearColor);
    DrawTree(m_scene.Root(), renderer);
}

double AppTime() {
    Engine* engine = Running("AppTime");
    return engine ? engine->GetClock().Now() : 0;
}

const InputState& AppInput() {
    static const InputState kNone;
    Engine* engine = Running("AppInput");
    return engine ? engine->Input() : kNone;
}

const PointerEventData* CurrentPointerEvent() {
    Engine* engine = Running("CurrentPointerEvent");
    return engine ? engine->Events().CurrentEvent() : nullptr;
}

void StartSequence(Component& host, Task task) {
    if (Engine* engine = Running("StartSequence")) engine->StartSequence(host, std::move(task));
}

void SetSequenceHost(Component* host) {
    if (Engine* engine = Running("SetSequenceHost")) engine->SetSequenceHost(host);
}

void RunSequence(Task task) {
    if (Engine* engine = Running("RunSequence")) engine->RunSequence(std::move(task));
}

namespace tween {

void LocalScale(NodeRef target, Vec3 to, float seconds) {
    if (Engine* engine = Running("a tween")) engine->Tweens().LocalScale(std::move(target), to, seconds);
}

void LocalPosition(NodeRef target, Vec3 to, float seconds) {
    if (Engine* engine = Running("a tween")) engine->Tweens().LocalPosition(std::move(target), to, seconds);
}

void Opacity(Ref<OpacityGroup> target, float to, float seconds) {
    if (Engine* engine = Running("a tween")) engine->Tweens().Opacity(std::move(target), to, seconds);
}

void ColorValue(NodeRef owner, Color from, Color to, float seconds, std::function<void(Color)> onStep) {
    if (Engine* engine = Running("a tween"))
        engine->Tweens().ColorValue(std::move(owner), from, to, seconds, std::move(onStep));
}

}  // namespace tween

}  // namespace platform
