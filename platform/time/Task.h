#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Clock;
class Scheduler;

// A timed sequence: a coroutine that a Scheduler starts, runs at once up to its first co_await and then
// resumes on the frame whose clock reaches its wake time. A sequence that is never started never runs.
class Task {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;  // set when the sequence is started

        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Task() = default;
    explicit Task(std::coroutine_handle<promise_type> h) : m_handle(h) {}
    Task(Task&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Task& operator=(Task&& o) noexcept;
    Task(const Task&) = delete;
    ~Task();

    std::coroutine_handle<promise_type> Release() {
        auto h = m_handle;
        m_handle = {};
        return h;
    }

private:
    std::coroutine_handle<promise_type> m_handle;
};

// Runs timed sequences on a clock: starts them, holds those that wait and resumes those that are due. A
// sequence belongs to a host; when the host is gone its sequences are dropped without being resumed.
class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : m_clock(&clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Takes over a task and runs it at once up to its first wait; `host` is a liveness token of whoever runs
    // it. `hostAlive`, when given, tells sooner than the token that the host is gone (a destroyed component
    // not yet freed).
    void Adopt(Task task, std::weak_ptr<void> host, std::function<bool()> hostAlive = {});
    // Resumes every sequence whose wake time the clock has reached, in the order they went to sleep.
    void ResumeDue();
    size_t Pending() const { return m_sleeping.size(); }
    // The clock time at which the first sleeping sequence is due, if any sleeps.
    std::optional<double> NextWake() const;
    double Now() const;

    // Called from an awaiter: the coroutine `h` sleeps until `wakeTime`.
    void Sleep(std::coroutine_handle<> h, double wakeTime);

private:
    struct Sleeper {
        std::coroutine_handle<> handle;
        double wake;
        uint64_t order;
    };
    struct Owned {
        std::coroutine_handle<> handle;
        std::weak_ptr<void> host;
        bool hasHost;
        std::function<bool()> hostAlive;
    };
    void Finish(std::coroutine_handle<> h);
    Owned* FindOwned(std::coroutine_handle<> h);

    const Clock* m_clock;
    std::vector<Sleeper> m_sleeping;
    std::vector<Owned> m_owned;
    uint64_t m_order = 0;
};

struct WaitAwaiter {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h);
    void await_resume() const noexcept {}
};

// co_await Wait(0.4): resume on the first frame whose clock has reached now + 0.4 s.
inline WaitAwaiter Wait(double seconds) {
    return WaitAwaiter{seconds};
}

}  // namespace platform
