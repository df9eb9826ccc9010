#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// A timed sequence: a coroutine that runs at once up to its first co_await and is then resumed by the
// Scheduler on the frame whose clock reaches its wake time.
class Task {
public:
    struct promise_type {
        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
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

    bool Done() const { return !m_handle || m_handle.done(); }
    std::coroutine_handle<promise_type> Release() {
        auto h = m_handle;
        m_handle = {};
        return h;
    }

private:
    std::coroutine_handle<promise_type> m_handle;
};

// Holds suspended timed sequences and resumes those that are due. A sequence belongs to a host; when the
// host is gone its sequences are dropped without being resumed.
class Scheduler {
public:
    ~Scheduler();

    // Takes over a started task; `host` is a liveness token of whoever runs it. `hostAlive`, when given,
    // tells sooner than the token that the host is gone (a destroyed component not yet freed).
    void Adopt(Task task, std::weak_ptr<void> host, std::function<bool()> hostAlive = {});
    // Resumes every sequence whose wake time is not later than `now`, in the order they went to sleep.
    void ResumeDue(double now);
    size_t Pending() const { return m_sleeping.size(); }

    // Called from an awaiter: the coroutine `h` sleeps until `wakeTime`.
    void Sleep(std::coroutine_handle<> h, double wakeTime);
    // Drops every trace of a coroutine that is being destroyed without having been adopted.
    void Forget(std::coroutine_handle<> h);

    static Scheduler& Current();
    static void SetCurrent(Scheduler* scheduler);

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

    std::vector<Sleeper> m_sleeping;
    std::vector<Owned> m_owned;
    uint64_t m_order = 0;
};

struct WaitAwaiter {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

// co_await Wait(0.4): resume on the first frame whose app clock has reached now + 0.4 s.
inline WaitAwaiter Wait(double seconds) {
    return WaitAwaiter{seconds};
}

}  // namespace platform
