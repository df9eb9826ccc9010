#include "platform/ads/AdWorker.h"

#include <exception>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/os/Log.h"

namespace platform::ads {

AdWorker::AdWorker(uint64_t seed) : m_random(seed), m_thread([this] { Run(); }) {}

AdWorker::~AdWorker() {
    Stop();
}

void AdWorker::Schedule(double due, std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        if (m_stop) return;
        m_jobs.emplace(std::make_pair(due, m_order++), std::move(job));
    }
    m_wake.notify_one();
}

void AdWorker::RunSoon(std::function<void()> job) {
    std::unique_lock lock(m_mutex);
    double now = m_now;
    lock.unlock();
    Schedule(now, std::move(job));
}

double AdWorker::Now() const {
    std::lock_guard lock(m_mutex);
    return m_now;
}

void AdWorker::SetNow(double now) {
    {
        std::lock_guard lock(m_mutex);
        if (now <= m_now) return;
        m_now = now;
    }
    m_wake.notify_one();
}

void AdWorker::SetEngine(Engine* engine) {
    std::lock_guard lock(m_mutex);
    m_engine = engine;
}

void AdWorker::ToMainLoop(std::function<void()> work) {
    Engine* engine;
    {
        std::lock_guard lock(m_mutex);
        engine = m_engine;
    }
    if (engine) engine->Post(std::move(work));
}

bool AdWorker::DrawFill(double fillRate) {
    return std::uniform_real_distribution<double>(0, 1)(m_random) < fillRate;
}

void AdWorker::WaitIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    m_idle.wait_for(lock, limit, [this] {
        return m_stop || (!m_running && (m_jobs.empty() || m_jobs.begin()->first.first > m_now));
    });
}

void AdWorker::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_jobs.clear();
        m_engine = nullptr;
    }
    m_wake.notify_one();
    m_idle.notify_all();
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

void AdWorker::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock,
                    [this] { return m_stop || (!m_jobs.empty() && m_jobs.begin()->first.first <= m_now); });
        if (m_stop) return;
        auto job = std::move(m_jobs.begin()->second);
        m_jobs.erase(m_jobs.begin());
        m_running = true;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            LogError(std::string("ads SDK: ") + e.what());
        }
        lock.lock();
        m_running = false;
        m_idle.notify_all();
    }
}

}  // namespace platform::ads
