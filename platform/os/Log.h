#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class LogLevel { Info, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

void Log(LogLevel level, std::string_view line);
void LogInfo(std::string_view line);
void LogError(std::string_view line);

// Routes every line to `sink` (empty: "[info] ..." / "[error] ..." on stderr) and returns the sink it
// replaces. The sink runs under the log's lock, so it must not log itself.
LogSink SetLogSink(LogSink sink);

// While alive, collects every log line instead of printing it; tests use it to mute the errors they expect.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return m_lines; }
    bool Contains(std::string_view text) const;

private:
    std::vector<std::pair<LogLevel, std::string>> m_lines;
    LogSink m_previous;
};

}  // namespace platform
