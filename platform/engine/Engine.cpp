#include "platform/engine/Engine.h"

#include <exception>
#include <string>

#include "platform/os/Log.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Graphic.h"

namespace platform {

namespace {
Engine* g_engine = nullptr;
std::weak_ptr<Component> g_host;
}

Engine::Engine() {
    g_engine = this;
    Clock::SetCurrent(&m_clock);
    Scheduler::SetCurrent(&m_scheduler);
    TweenRunner::SetCurrent(&m_tweens);
    EventSystem::SetInstance(&m_events);
    InputState::Current() = {};
}

Engine::~Engine() {
    m_scene.Root().Destroy();
    m_scene.FreeDestroyed();
    if (g_engine == this) g_engine = nullptr;
    Clock::SetCurrent(nullptr);
    Scheduler::SetCurrent(nullptr);
    TweenRunner::SetCurrent(nullptr);
    EventSystem::SetInstance(nullptr);
}

Engine* Engine::Current() { return g_engine; }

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
    m_events.UpdateInputState(InputState::Current());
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
    m_scheduler.ResumeDue(m_clock.Now());
    m_tweens.Advance(m_clock.Now());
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

void StartSequence(Component& host, Task task) {
    // A destroyed host is gone at once, though it is freed only at the end of the frame.
    std::weak_ptr<Component> weak = host.weak_from_this();
    Scheduler::Current().Adopt(std::move(task), weak, [weak] {
        auto c = weak.lock();
        return c && c->Alive();
    });
}

}  // namespace platform

namespace platform {

void SetSequenceHost(Component* host) { g_host = host ? host->weak_from_this() : std::weak_ptr<Component>{}; }

void RunSequence(Task task) {
    if (auto host = g_host.lock())
        StartSequence(*host, std::move(task));
    else
        Scheduler::Current().Adopt(std::move(task), {});
}

}  // namespace platform
