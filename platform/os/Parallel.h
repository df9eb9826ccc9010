#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

// How many threads can run at once for this process: the CPUs its affinity mask allows (which a container,
// taskset or a phone's scheduler may hold well below the machine's count), at most the machine's count,
// at least one.
size_t WorkerCount();

// Runs job(k) once for every k in 0..count-1, on up to WorkerCount() threads of which the caller's is one,
// and returns when all have run: how many threads shared them. Jobs must not throw.
template <class Job>
size_t ParallelFor(size_t count, const Job& job) {
    if (count == 0) return 0;
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k = next++; k < count; k = next++) job(k);
    };
    const size_t helpers = std::min(count, WorkerCount()) - 1;
    std::vector<std::jthread> threads;
    threads.reserve(helpers);
    try {
        for (size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started and this one share the work.
    }
    work();
    return threads.size() + 1;
}

}  // namespace platform
