#include "platform/os/Url.h"

#include <gtest/gtest.h>

#include "platform/os/Log.h"

namespace platform {
namespace {

class UrlTest : public testing::Test {
protected:
    void TearDown() override { SetUrlOpener({}); }
};

TEST_F(UrlTest, ForwardsToTheOpener) {
    std::vector<std::string> opened;
    SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ScopedLogCapture capture;
    OpenUrl("https://example.org/app?id=7");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/app?id=7"});
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(UrlTest, WithoutOpenerLogsWhatItWouldOpen) {
    ScopedLogCapture capture;
    OpenUrl("https://example.org/a");
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].first, LogLevel::Info);
    EXPECT_TRUE(capture.Contains("https://example.org/a"));
}

TEST_F(UrlTest, RefusedUrlIsLoggedAsError) {
    SetUrlOpener([](const std::string&) { return false; });
    ScopedLogCapture capture;
    OpenUrl("https://example.org/b");
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].first, LogLevel::Error);
    EXPECT_TRUE(capture.Contains("https://example.org/b"));
}

TEST_F(UrlTest, EmptyUrlNeverReachesTheOpener) {
    int calls = 0;
    SetUrlOpener([&calls](const std::string&) { return ++calls > 0; });
    ScopedLogCapture capture;
    OpenUrl("");
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].first, LogLevel::Error);
}

}  // namespace
}  // namespace platform
