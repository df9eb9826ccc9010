#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Backend;
class Engine;
}  // namespace platform

// One pointer change that a script sends in a frame.
struct PendingInput {
    int kind;  // platform::PointerInput::Kind
    int pointer;
    float x, y;  // window pixels, top-left origin
    float wheel;
};

// A script that drives the app through its real input path, one command a line ('#' starts a comment).
// Coordinates are window pixels from the top-left corner, as in a screenshot.
class Script {
public:
    struct Command {
        int line = 0;
        std::string name;
        std::vector<std::string> args;
    };
    enum class Status { Running, Done, Failed };

    // Parses a script; std::nullopt with `error` ("line N: why") when it cannot be parsed.
    static std::optional<Script> Parse(const std::string& text, std::string& error);
    static std::optional<Script> Load(const std::filesystem::path& file, std::string& error);

    // Runs the script's share of one frame, before the engine runs the frame. `backend` may be null
    // (then screenshots fail).
    Status Tick(platform::Engine& engine, platform::Backend* backend);
    // Why the script failed, with the line number.
    const std::string& Error() const { return m_error; }

private:
    bool Begin(const Command& c, platform::Engine& engine, platform::Backend* backend);
    bool Fail(const Command& c, const std::string& why);

    std::vector<Command> m_commands;
    size_t m_next = 0;
    // A command that spans frames: the input still to send, one list per frame.
    std::vector<std::vector<PendingInput>> m_frames;
    double m_waitUntil = -1;
    bool m_quit = false;
    std::string m_error;
};
