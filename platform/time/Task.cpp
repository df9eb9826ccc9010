#include "platform/time/Task.h"

#include <algorithm>
#include <string>

#include "platform/os/Log.h"
#include "platform/time/Clock.h"

namespace platform {

namespace {
// Wake times are sums of doubles; forgive the last bits so a wait of 0.4 s wakes on frame 24 of 60 Hz.
constexpr double kWakeSlack = 1e-9;
}  // namespace

void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        LogError(std::string("timed sequence: ") + e.what());
    } catch (...) {
        LogError("timed sequence: unknown exception");
    }
}

Task& Task::operator=(Task&& o) noexcept {
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = {};
    }
    return *this;
}

Task::~Task() {
    if (m_handle) m_handle.destroy();
}

Scheduler::~Scheduler() {
    for (auto& o : m_owned) o.handle.destroy();
}

double Scheduler::Now() const {
    return m_clock->Now();
}

void Scheduler::Adopt(Task task, std::weak_ptr<void> host, std::function<bool()> hostAlive) {
    auto h = task.Release();
    if (!h) return;
    h.promise().scheduler = this;
    bool hasHost = host.owner_before(std::weak_ptr<void>{}) || std::weak_ptr<void>{}.owner_before(host);
    m_owned.push_back({h, std::move(host), hasHost, std::move(hostAlive)});
    h.resume();
    if (h.done()) Finish(h);
}

void Scheduler::Sleep(std::coroutine_handle<> h, double wakeTime) {
    m_sleeping.push_back({h, wakeTime, m_order++});
}

Scheduler::Owned* Scheduler::FindOwned(std::coroutine_handle<> h) {
    for (auto& o : m_owned)
        if (o.handle == h) return &o;
    return nullptr;
}

void Scheduler::Finish(std::coroutine_handle<> h) {
    auto it = std::find_if(m_owned.begin(), m_owned.end(), [h](auto& o) { return o.handle == h; });
    if (it != m_owned.end()) m_owned.erase(it);
    h.destroy();
}

std::optional<double> Scheduler::NextWake() const {
    std::optional<double> first;
    for (const Sleeper& s : m_sleeping)
        if (!first || s.wake < *first) first = s.wake;
    return first;
}

void Scheduler::ResumeDue() {
    const double now = m_clock->Now();
    std::vector<Sleeper> due;
    for (auto it = m_sleeping.begin(); it != m_sleeping.end();) {
        if (it->wake <= now + kWakeSlack) {
            due.push_back(*it);
            it = m_sleeping.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.order < b.order; });
    for (auto& s : due) {
        Owned* owner = FindOwned(s.handle);
        bool hostGone =
            owner && ((owner->hasHost && owner->host.expired()) || (owner->hostAlive && !owner->hostAlive()));
        if (hostGone) {
            Finish(s.handle);
            continue;
        }
        s.handle.resume();
        if (s.handle.done()) Finish(s.handle);
    }
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Task::promise_type> h) {
    Scheduler& scheduler = *h.promise().scheduler;
    scheduler.Sleep(h, scheduler.Now() + seconds);
}

}  // namespace platform
