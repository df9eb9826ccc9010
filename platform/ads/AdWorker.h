#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <utility>

namespace platform {
class Engine;
}

namespace platform::ads {

// The simulated SDK's own thread. Jobs wait for a time on the SDK's clock, which the main loop advances
// every frame, and run on the worker in the order of that time and then of their arrival.
class AdWorker {
public:
    explicit AdWorker(uint64_t seed);
    ~AdWorker();
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    // Any thread: runs `job` on the worker once the clock has reached `due`.
    void Schedule(double due, std::function<void()> job);
    // Any thread: runs `job` on the worker as soon as it can, after the jobs already due.
    void RunSoon(std::function<void()> job);
    double Now() const;
    // Main loop: the clock moves on and the jobs that became due are released.
    void SetNow(double now);

    // The engine that main-loop work of the SDK goes to; none drops it.
    void SetEngine(Engine* engine);
    // Worker: hands `work` to the engine's main loop.
    void ToMainLoop(std::function<void()> work);
    // Worker: whether a load fills, true with probability `fillRate`.
    bool DrawFill(double fillRate);

    // Any thread but the worker: waits, up to `limit`, until no job is running or due.
    void WaitIdle(std::chrono::milliseconds limit);

    // Drops the waiting jobs and ends the thread once a running job has finished; nothing runs afterwards.
    void Stop();

private:
    void Run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    bool m_running = false;
    std::multimap<std::pair<double, uint64_t>, std::function<void()>> m_jobs;
    uint64_t m_order = 0;
    double m_now = 0;
    bool m_stop = false;
    Engine* m_engine = nullptr;
    std::mt19937_64 m_random;  // worker only
    std::thread m_thread;      // last: it starts once the rest exists
};

}  // namespace platform::ads
