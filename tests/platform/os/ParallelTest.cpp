#include "platform/os/Parallel.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace platform {
namespace {

// The CPUs the calling thread may run on.
std::vector<int> AllowedCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    return cpus;
}

// Runs `body` on a thread of its own that may use only the first `n` of the allowed CPUs; threads it starts
// inherit that.
template <class Body>
void OnCpus(size_t n, const Body& body) {
    std::vector<int> cpus = AllowedCpus();
    ASSERT_LE(n, cpus.size());
    std::thread([&] {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (size_t i = 0; i < n; ++i) CPU_SET(cpus[i], &set);
        ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
        body();
    }).join();
}

TEST(Parallel, WorkerCountIsTheCpusTheAffinityAllows) {
    const size_t allowed = AllowedCpus().size();
    const size_t machine = std::max(1u, std::thread::hardware_concurrency());
    EXPECT_EQ(WorkerCount(), std::min(allowed, machine));
    for (size_t n : {size_t{1}, size_t{2}, allowed - 1}) {
        if (n < 1 || n > allowed) continue;
        SCOPED_TRACE(testing::Message() << n << " of " << allowed << " CPUs");
        size_t seen = 0;
        OnCpus(n, [&] { seen = WorkerCount(); });
        EXPECT_EQ(seen, std::min(n, machine));
    }
}

TEST(Parallel, EveryIndexRunsExactlyOnce) {
    for (size_t count : {0, 1, 2, 7, 1000}) {
        SCOPED_TRACE(testing::Message() << count << " jobs");
        std::vector<std::atomic<int>> runs(count);
        ParallelFor(count, [&](size_t k) { runs[k]++; });
        for (size_t k = 0; k < count; ++k) EXPECT_EQ(runs[k].load(), 1) << "job " << k;
    }
}

TEST(Parallel, ThreadsAreStartedForTheCpusTheAffinityAllowsAndNoMore) {
    const size_t allowed = AllowedCpus().size();
    struct Case {
        size_t cpus, jobs, threads;
    };
    const Case cases[] = {{1, 100, 1},
                          {2, 100, 2},
                          {2, 1, 1},
                          {allowed, 3, std::min<size_t>(3, WorkerCount())},
                          {allowed, 0, 0}};
    for (const Case& c : cases) {
        if (c.cpus > allowed) continue;
        SCOPED_TRACE(testing::Message() << c.jobs << " jobs on " << c.cpus << " CPUs");
        std::atomic<size_t> runs{0};
        std::set<std::thread::id> workers;
        std::mutex mutex;
        std::thread::id caller;
        size_t threads = 99;
        OnCpus(c.cpus, [&] {
            caller = std::this_thread::get_id();
            threads = ParallelFor(c.jobs, [&](size_t) {
                runs++;
                std::lock_guard lock(mutex);
                workers.insert(std::this_thread::get_id());
            });
        });
        EXPECT_EQ(threads, c.threads);
        EXPECT_EQ(runs.load(), c.jobs);
        EXPECT_LE(workers.size(), c.threads);
        if (c.threads == 1) {
            EXPECT_EQ(workers, std::set<std::thread::id>{caller});
        }
    }
}

}  // namespace
}  // namespace platform
