#include "platform/os/Log.h"

#include <cstdio>

namespace platform {

namespace {

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& CurrentSink() {
    static LogSink sink;
    return sink;
}

void WriteToStderr(LogLevel level, std::string_view line) {
    const char* tag = level == LogLevel::Error ? "[error] " : "[info] ";
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
}

}  // namespace

void Log(LogLevel level, std::string_view line) {
    std::lock_guard lock(LogMutex());
    if (CurrentSink()) {
        CurrentSink()(level, line);
    } else {
        WriteToStderr(level, line);
    }
}

void LogInfo(std::string_view line) {
    Log(LogLevel::Info, line);
}

void LogError(std::string_view line) {
    Log(LogLevel::Error, line);
}

LogSink SetLogSink(LogSink sink) {
    std::lock_guard lock(LogMutex());
    return std::exchange(CurrentSink(), std::move(sink));
}

ScopedLogCapture::ScopedLogCapture()
    : m_previous(SetLogSink([this](LogLevel level, std::string_view line) {
          m_lines.emplace_back(level, std::string(line));
      })) {}

ScopedLogCapture::~ScopedLogCapture() {
    SetLogSink(std::move(m_previous));
}

bool ScopedLogCapture::Contains(std::string_view text) const {
    for (const auto& [level, line] : m_lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace platform
