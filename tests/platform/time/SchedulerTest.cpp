#include "platform/time/Task.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/os/Log.h"
#include "platform/time/Clock.h"

namespace platform {
namespace {

// Sets a flag when the coroutine frame holding it is destroyed.
struct FrameGuard {
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

class SchedulerTest : public testing::Test {
protected:
    // One headless frame: the clock steps 1/60 s, then due sequences resume.
    void Frame() {
        clock.AdvanceFixed();
        scheduler.ResumeDue();
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // Notes the frame it resumed on.
    Task WaitAndNote(double seconds, std::vector<uint64_t>* frames) {
        co_await Wait(seconds);
        frames->push_back(clock.Frame());
    }
    Task Named(double seconds, std::string name, std::vector<std::string>* order) {
        co_await Wait(seconds);
        order->push_back(name);
    }

    Clock clock;
    Scheduler scheduler{clock};
};

TEST_F(SchedulerTest, AWaitResumesOnTheFirstFrameThatReachesTheWakeTime) {
    struct Case {
        int startFrame;
        double seconds;
        uint64_t wakeFrame;
    };
    const Case cases[] = {
        {0, 0.4, 24}, {7, 0.1, 13},       {3, 0.5, 33}, {0, 0.41, 25},
        {0, 0.0, 1},  {10, 1.0 / 60, 11}, {0, 2, 120},  {59, 0.7, 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from frame " << c.startFrame << " wait " << c.seconds);
        Clock fresh;
        clock = fresh;
        RunFrames(c.startFrame);
        std::vector<uint64_t> frames;
        scheduler.Adopt(WaitAndNote(c.seconds, &frames), {});
        EXPECT_EQ(scheduler.Pending(), 1u);
        while (frames.empty() && clock.Frame() < c.wakeFrame + 5) Frame();
        EXPECT_EQ(frames, std::vector<uint64_t>{c.wakeFrame});
        EXPECT_EQ(scheduler.Pending(), 0u);
    }
}

TEST_F(SchedulerTest, DueSequencesResumeInTheOrderTheyWentToSleep) {
    std::vector<std::string> order;
    scheduler.Adopt(Named(0.2, "a", &order), {});
    scheduler.Adopt(Named(0.1, "b", &order), {});
    scheduler.Adopt(Named(0.2, "c", &order), {});
    scheduler.Adopt(Named(0.19, "d", &order), {});  // due on the same frame as a and c, but slept last
    RunFrames(6);
    EXPECT_EQ(order, std::vector<std::string>{"b"});
    RunFrames(6);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c", "d"}));
}

TEST_F(SchedulerTest, NextWakeIsTheEarliestSleeperAndGoesWhenItResumes) {
    EXPECT_EQ(scheduler.NextWake(), std::nullopt);
    std::vector<std::string> order;
    RunFrames(6);  // 0.1 s
    scheduler.Adopt(Named(0.5, "late", &order), {});
    scheduler.Adopt(Named(0.2, "early", &order), {});
    EXPECT_DOUBLE_EQ(scheduler.NextWake().value_or(-1), 0.3);
    RunFrames(12);  // 0.3 s: the early one resumes and ends
    EXPECT_EQ(order, std::vector<std::string>{"early"});
    EXPECT_DOUBLE_EQ(scheduler.NextWake().value_or(-1), 0.6);
    RunFrames(18);
    EXPECT_EQ(scheduler.NextWake(), std::nullopt);
}

TEST_F(SchedulerTest, ASequenceWaitsAgainAfterResuming) {
    std::vector<double> times;
    auto steps = [&]() -> Task {
        for (int i = 0; i < 3; ++i) {
            co_await Wait(0.25);
            times.push_back(clock.Now());
        }
    };
    scheduler.Adopt(steps(), {});
    RunFrames(60);
    EXPECT_EQ(times, (std::vector<double>{0.25, 0.5, 0.75}));
}

TEST_F(SchedulerTest, ASequenceWhoseHostIsGoneIsDroppedWithoutResuming) {
    bool resumed = false, frameFreed = false;
    auto host = std::make_shared<int>(0);
    auto sequence = [&]() -> Task {
        FrameGuard guard{&frameFreed};
        co_await Wait(0.5);
        resumed = true;
    };
    std::vector<uint64_t> otherFrames;
    scheduler.Adopt(sequence(), host);
    auto other = std::make_shared<int>(1);
    scheduler.Adopt(WaitAndNote(0.5, &otherFrames), other);
    // A host whose token lives on but whose check says it is gone counts as gone.
    bool checkedHostAlive = true, checkedResumed = false;
    auto checked = [&]() -> Task {
        co_await Wait(0.5);
        checkedResumed = true;
    };
    scheduler.Adopt(checked(), other, [&] { return checkedHostAlive; });
    RunFrames(10);
    host.reset();
    checkedHostAlive = false;
    RunFrames(30);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(checkedResumed);
    EXPECT_TRUE(frameFreed);
    EXPECT_EQ(otherFrames, std::vector<uint64_t>{30});  // a living host keeps its sequence going
    EXPECT_EQ(scheduler.Pending(), 0u);
}

TEST_F(SchedulerTest, AnExceptionInASequenceIsLoggedAndDoesNotEscape) {
    bool after = false;
    auto failing = [&](bool early) -> Task {
        if (early) throw std::runtime_error("broke before waiting");
        co_await Wait(0.1);
        throw std::runtime_error("broke after waiting");
        after = true;
    };
    std::vector<uint64_t> frames;
    ScopedLogCapture capture;
    scheduler.Adopt(failing(true), {});
    EXPECT_TRUE(capture.Contains("timed sequence: broke before waiting"));
    EXPECT_EQ(scheduler.Pending(), 0u);

    scheduler.Adopt(failing(false), {});
    scheduler.Adopt(WaitAndNote(0.1, &frames), {});
    EXPECT_NO_THROW(RunFrames(10));
    EXPECT_TRUE(capture.Contains("timed sequence: broke after waiting"));
    EXPECT_FALSE(after);
    EXPECT_EQ(frames, std::vector<uint64_t>{6});  // the one after it still ran
    EXPECT_EQ(scheduler.Pending(), 0u);
}

TEST_F(SchedulerTest, ASequenceThatNeverWaitsCompletesAtOnce) {
    int runs = 0;
    bool frameFreed = false;
    auto quick = [&]() -> Task {
        FrameGuard guard{&frameFreed};
        ++runs;
        co_return;
    };
    Task task = quick();
    EXPECT_EQ(runs, 0);  // a sequence runs when it is started, not when it is made
    scheduler.Adopt(std::move(task), {});
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(frameFreed);
    EXPECT_EQ(scheduler.Pending(), 0u);
    RunFrames(2);
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A sequence dropped without anyone starting it never runs and leaves nothing behind to resume.
TEST_F(SchedulerTest, ASequenceDroppedUnstartedNeverRuns) {
    std::vector<uint64_t> frames;
    bool ran = false;
    auto sequence = [&]() -> Task {
        ran = true;
        co_await Wait(0.1);
        frames.push_back(clock.Frame());
    };
    {
        Task dropped = sequence();
        Task moved = WaitAndNote(0.1, &frames);
        moved = std::move(dropped);  // the one it held is dropped too
        EXPECT_EQ(scheduler.Pending(), 0u);
    }
    EXPECT_FALSE(ran);
    RunFrames(12);
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(scheduler.Pending(), 0u);
}

// Each sequence waits on the scheduler that started it, whatever scheduler runs next to it.
TEST_F(SchedulerTest, ASequenceWaitsOnTheSchedulerThatStartedIt) {
    Clock otherClock;
    Scheduler other(otherClock);
    std::vector<std::string> order;
    for (int i = 0; i < 30; ++i) otherClock.AdvanceFixed();  // 0.5 s ahead
    other.Adopt(Named(0.2, "other", &order), {});
    scheduler.Adopt(Named(0.2, "mine", &order), {});
    EXPECT_EQ(other.Pending(), 1u);
    EXPECT_EQ(scheduler.Pending(), 1u);

    RunFrames(12);  // 0.2 s on this clock; the other one has not moved
    EXPECT_EQ(order, std::vector<std::string>{"mine"});
    other.ResumeDue();
    EXPECT_EQ(order, std::vector<std::string>{"mine"});
    for (int i = 0; i < 12; ++i) otherClock.AdvanceFixed();
    other.ResumeDue();
    EXPECT_EQ(order, (std::vector<std::string>{"mine", "other"}));
}

// A scheduler that goes away takes its waiting sequences with it, unresumed.
TEST_F(SchedulerTest, ASchedulerFreesTheSequencesStillWaitingWhenItGoes) {
    bool resumed = false, frameFreed = false;
    auto sequence = [&]() -> Task {
        FrameGuard guard{&frameFreed};
        co_await Wait(1);
        resumed = true;
    };
    {
        Scheduler shortLived(clock);
        shortLived.Adopt(sequence(), {});
        EXPECT_FALSE(frameFreed);
    }
    EXPECT_TRUE(frameFreed);
    EXPECT_FALSE(resumed);
}

}  // namespace
}  // namespace platform
