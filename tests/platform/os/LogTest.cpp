#include "platform/os/Log.h"

#include <gtest/gtest.h>

#include <thread>

namespace platform {
namespace {

TEST(LogTest, CaptureCollectsLinesWithTheirLevel) {
    ScopedLogCapture capture;
    LogInfo("ready");
    LogError("store is gone");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0], std::make_pair(LogLevel::Info, std::string("ready")));
    EXPECT_EQ(capture.Lines()[1], std::make_pair(LogLevel::Error, std::string("store is gone")));
    EXPECT_TRUE(capture.Contains("is gone"));
    EXPECT_FALSE(capture.Contains("ready!"));
}

TEST(LogTest, NestedCaptureRestoresTheOuterOne) {
    ScopedLogCapture outer;
    {
        ScopedLogCapture inner;
        LogInfo("inner line");
        EXPECT_TRUE(inner.Contains("inner line"));
    }
    LogInfo("outer line");
    ASSERT_EQ(outer.Lines().size(), 1u);
    EXPECT_EQ(outer.Lines()[0].second, "outer line");
}

TEST(LogTest, SinkReceivesLinesUntilReplaced) {
    std::vector<std::string> seen;
    const LogSink previous =
        SetLogSink([&seen](LogLevel, std::string_view line) { seen.emplace_back(line); });
    LogError("one");
    SetLogSink(previous);
    ScopedLogCapture capture;
    LogError("two");
    EXPECT_EQ(seen, std::vector<std::string>{"one"});
    EXPECT_TRUE(capture.Contains("two"));
}

TEST(LogTest, DefaultSinkWritesTaggedLinesToStderr) {
    testing::internal::CaptureStderr();
    LogInfo("hello");
    LogError("broken");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[info] hello\n[error] broken\n");
}

TEST(LogTest, LinesFromManyThreadsAreAllKept) {
    ScopedLogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i) LogInfo("line");
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(capture.Lines().size(), 400u);
}

}  // namespace
}  // namespace platform
