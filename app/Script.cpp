#include "app/Script.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/shell/Cmd.h"
#include "app/shell/UIMgr.h"
#include "coloring/stage/CCStage.h"
#include "coloring/lobby/Information.h"
#include "common/MsgBox.h"
#include "platform/ads/RewardedOverlay.h"
#include "platform/backend/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/input/EventSystem.h"
#include "platform/os/NumberText.h"
#include "platform/render/Png.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/TextLabel.h"
#include "sound/Option.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct Syntax {
    const char* name;
    size_t minArgs, maxArgs;
};
const Syntax kSyntax[] = {{"wait", 1, 1},          {"tap", 2, 2},          {"press", 2, 2},   {"move", 2, 2},
                          {"release", 2, 2},       {"drag", 5, 5},         {"pinch", 6, 6},   {"wheel", 3, 3},
                          {"button", 1, 3},        {"canvas-tap", 2, 2},   {"ad", 1, 1},      {"expect-screen", 1, 1},
                          {"state", 1, 1},         {"screenshot", 1, 1},   {"quit", 0, 0}};

const char* const kScreenNames[] = {"Lobby",          "WritingPracticeLobby", "GameLobby",
                                    "WordCardLobby",  "WritingPracticeStage", "SpaceShipLaunchStage",
                                    "MemoryGameLobby", "PicturePuzzleStage",  "CrayonColoringLobby",
                                    "WordCardStageSelect", "WordCardStage",   "MemoryGameStage",
                                    "CrayonColoringStage"};

std::string ScreenName(eUI ui) {
    auto i = static_cast<size_t>(ui);
    return i < std::size(kScreenNames) ? kScreenNames[i] : "none";
}

std::optional<double> Number(const std::string& s) { return ParseDouble(s); }

PendingInput Input(PointerInput::Kind kind, int pointer, float x, float y, float wheel = 0) {
    return {static_cast<int>(kind), pointer, x, y, wheel};
}

// The top-most active button whose command (and values, when given) match.
Cmd* FindButton(Node& root, eCmd cmd, const std::vector<std::optional<int>>& values) {
    std::vector<Cmd*> buttons;
    root.GetComponentsInChildren(buttons, false);
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        Cmd* b = *it;
        if (b->cmd != cmd || !b->GetNode().ActiveInHierarchy()) continue;
        if (values.size() > 0 && values[0] && b->nVal_0 != *values[0]) continue;
        if (values.size() > 1 && values[1] && b->nVal_1 != *values[1]) continue;
        return b;
    }
    return nullptr;
}

void CollectTexts(Node& node, nlohmann::json& out) {
    if (!node.ActiveSelf() || node.Destroyed()) return;
    if (auto* label = node.GetComponent<TextLabel>(); label && !label->text.empty()) out.push_back(label->text);
    for (auto& child : node.Children()) CollectTexts(*child, out);
}

}  // namespace

std::optional<Script> Script::Parse(const std::string& text, std::string& error) {
    Script script;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        Command c;
        c.line = number;
        if (!(words >> c.name)) continue;
        for (std::string w; words >> w;) c.args.push_back(w);
        const Syntax* syntax = nullptr;
        for (const Syntax& s : kSyntax)
            if (c.name == s.name) syntax = &s;
        if (!syntax) {
            error = "line " + std::to_string(number) + ": unknown command '" + c.name + "'";
            return std::nullopt;
        }
        if (c.args.size() < syntax->minArgs || c.args.size() > syntax->maxArgs) {
            error = "line " + std::to_string(number) + ": wrong number of arguments for '" + c.name + "'";
            return std::nullopt;
        }
        bool numeric = c.name != "button" && c.name != "ad" && c.name != "expect-screen" && c.name != "state" &&
                       c.name != "screenshot";
        if (c.name == "button")
            for (size_t i = 1; i < c.args.size(); ++i) numeric = numeric || !ParseInt32(c.args[i]);
        for (size_t i = 0; numeric && i < c.args.size(); ++i)
            if (!Number(c.args[i]) || (c.name == "button" && !ParseInt32(c.args[i]))) {
                error = "line " + std::to_string(number) + ": '" + c.args[i] + "' is not a number";
                return std::nullopt;
            }
        script.m_commands.push_back(std::move(c));
    }
    return script;
}

std::optional<Script> Script::Load(const fs::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error);
}

bool Script::Fail(const Command& c, const std::string& why) {
    m_error = "line " + std::to_string(c.line) + ": " + c.name + ": " + why;
    return false;
}

Script::Status Script::Tick(Engine& engine, Backend* backend) {
    if (!m_error.empty()) return Status::Failed;
    // The first command sees the app started: the start-up sequence runs in the first frame.
    if (engine.GetClock().Frame() == 0) return Status::Running;
    if (!m_frames.empty()) {
        float height = static_cast<float>(Screen::Height());
        for (const PendingInput& p : m_frames.front()) {
            PointerInput in{static_cast<PointerInput::Kind>(p.kind), p.pointer, {p.x, height - p.y}, p.wheel};
            engine.Events().Queue(in);
        }
        m_frames.erase(m_frames.begin());
        return Status::Running;
    }
    if (m_waitUntil >= 0) {
        if (engine.GetClock().Now() + 1e-9 < m_waitUntil) return Status::Running;
        m_waitUntil = -1;
    }
    // Commands that take no frames run back to back; the first one that needs frames ends this tick.
    while (m_frames.empty() && m_waitUntil < 0) {
        if (m_quit || m_next >= m_commands.size()) return Status::Done;
        const Command& c = m_commands[m_next++];
        if (!Begin(c, engine, backend)) return Status::Failed;
    }
    return Tick(engine, backend);
}

bool Script::Begin(const Command& c, Engine& engine, Backend* backend) {
    auto num = [&](size_t i) { return static_cast<float>(*Number(c.args[i])); };
    using K = PointerInput::Kind;
    if (c.name == "wait") {
        m_waitUntil = engine.GetClock().Now() + num(0);
    } else if (c.name == "tap") {
        m_frames = {{Input(K::Down, 0, num(0), num(1))}, {Input(K::Up, 0, num(0), num(1))}, {}};
    } else if (c.name == "press" || c.name == "move" || c.name == "release") {
        K kind = c.name == "press" ? K::Down : c.name == "move" ? K::Move : K::Up;
        m_frames = {{Input(kind, 0, num(0), num(1))}, {}};
    } else if (c.name == "drag") {
        int frames = std::max(1, static_cast<int>(std::lround(num(4) * 60)));
        m_frames.push_back({Input(K::Down, 0, num(0), num(1))});
        for (int f = 1; f <= frames; ++f) {
            float t = float(f) / frames;
            m_frames.push_back({Input(K::Move, 0, Lerp(num(0), num(2), t), Lerp(num(1), num(3), t))});
        }
        m_frames.push_back({Input(K::Up, 0, num(2), num(3))});
        m_frames.push_back({});
    } else if (c.name == "pinch") {
        Vec2 a{num(0), num(1)}, b{num(2), num(3)};
        Vec2 dir = b - a;
        float len = dir.Length();
        dir = len > 0 ? dir * (1 / len) : Vec2{1, 0};
        int frames = std::max(1, static_cast<int>(std::lround(num(5) * 60)));
        float d = num(4);
        m_frames.push_back({Input(K::Down, 1, a.x, a.y), Input(K::Down, 2, b.x, b.y)});
        for (int f = 1; f <= frames; ++f) {
            float s = d / 2 * f / frames;
            Vec2 pa = a - dir * s, pb = b + dir * s;
            m_frames.push_back({Input(K::Move, 1, pa.x, pa.y), Input(K::Move, 2, pb.x, pb.y)});
        }
        Vec2 ea = a - dir * (d / 2), eb = b + dir * (d / 2);
        m_frames.push_back({Input(K::Up, 1, ea.x, ea.y), Input(K::Up, 2, eb.x, eb.y)});
        m_frames.push_back({});
    } else if (c.name == "wheel") {
        m_frames = {{Input(K::Wheel, 0, num(0), num(1), num(2))}, {}};
    } else if (c.name == "button") {
        eCmd cmd;
        try {
            cmd = Cmd::Parse(c.args[0]);
        } catch (const std::exception& e) {
            return Fail(c, e.what());
        }
        std::vector<std::optional<int>> values;
        for (size_t i = 1; i < c.args.size(); ++i) values.push_back(ParseInt32(c.args[i]));
        Cmd* button = FindButton(engine.GetScene().Root(), cmd, values);
        Camera* camera = Camera::Main();
        if (!button || !camera) return Fail(c, "no active button issues " + c.args[0]);
        if (Node* above = button->GetNode().Parent())
            if (auto* list = above->GetComponentInParents<ScrollList>()) list->ScrollIntoView(button->GetNode());
        Rect r = button->GetNode().WorldRect();
        Vec2 screen = camera->WorldToScreen({r.x + r.w / 2, r.y + r.h / 2});
        float x = screen.x, y = static_cast<float>(Screen::Height()) - screen.y;
        m_frames = {{Input(K::Down, 0, x, y)}, {Input(K::Up, 0, x, y)}, {}};
    } else if (c.name == "canvas-tap") {
        CCStage* stage = CCStage::Instance();
        Camera* camera = Camera::Main();
        if (!stage || !stage->Started() || !stage->m_utDraw || !camera) return Fail(c, "no live colouring stage");
        // The centre of the pixel, in the drawing's local space (its pivot is the centre of the canvas).
        Vec2 local{num(0) + 0.5f - CCStage::m_nTextureWidth / 2.0f, num(1) + 0.5f - CCStage::m_nTextureHeight / 2.0f};
        Vec2 screen = camera->WorldToScreen(stage->m_utDraw->GetNode().LocalToWorld(local));
        float x = screen.x, y = static_cast<float>(Screen::Height()) - screen.y;
        m_frames = {{Input(K::Down, 0, x, y)}, {Input(K::Up, 0, x, y)}, {}};
    } else if (c.name == "ad") {
        Ref<ads::RewardedOverlay> overlay = ads::RewardedOverlay::Showing();
        Camera* camera = Camera::Main();
        if (c.args[0] != "watch" && c.args[0] != "close") return Fail(c, "wants 'watch' or 'close'");
        if (!overlay || !camera) return Fail(c, "no rewarded advert is showing");
        if (c.args[0] == "watch") {
            // Two frames more: the frame that ends the countdown, and the one that hears of the reward.
            m_waitUntil = engine.GetClock().Now() + overlay->SecondsLeft() + 2.0 / 60;
        } else {
            Rect r = overlay->CloseButton()->WorldRect();
            Vec2 screen = camera->WorldToScreen({r.x + r.w / 2, r.y + r.h / 2});
            float x = screen.x, y = static_cast<float>(Screen::Height()) - screen.y;
            m_frames = {{Input(K::Down, 0, x, y)}, {Input(K::Up, 0, x, y)}, {}};
        }
    } else if (c.name == "expect-screen") {
        std::string current = ScreenName(UIMgr::m_CurUI);
        if (current != c.args[0]) return Fail(c, "the current screen is " + current + ", not " + c.args[0]);
    } else if (c.name == "state") {
        nlohmann::json state;
        state["screen"] = ScreenName(UIMgr::m_CurUI);
        state["panels"] = nlohmann::json::array();
        if (Option::m_This) state["panels"].push_back("Option");
        if (Information::m_This) state["panels"].push_back("Information");
        if (MsgBox::m_This) state["panels"].push_back("MsgBox");
        state["m_nCurStageIdx"] = CCStage::m_nCurStageIdx;
        state["tool"] = CCStage::nCurToolIdx;
        state["shade"] = CCStage::nCurToolSubIdx;
        state["stickers"] = nlohmann::json::array();
        if (CCStage* stage = CCStage::Instance(); stage && stage->m_goSticker)
            for (auto& s : stage->m_goSticker->Children())
                state["stickers"].push_back({{"index", s->Name()}, {"x", s->localPosition.x}, {"y", s->localPosition.y}});
        state["texts"] = nlohmann::json::array();
        CollectTexts(engine.GetScene().Root(), state["texts"]);
        std::ofstream out(c.args[0]);
        if (!(out << state.dump(2) << "\n")) return Fail(c, "cannot write " + c.args[0]);
    } else if (c.name == "screenshot") {
        if (!backend) return Fail(c, "no display to capture");
        auto shot = backend->Capture(engine);
        auto png = shot ? EncodePng(*shot) : std::vector<uint8_t>{};
        std::error_code ec;
        if (fs::path parent = fs::path(c.args[0]).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
        std::ofstream out(c.args[0], std::ios::binary);
        if (png.empty() || !out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size())))
            return Fail(c, "cannot write " + c.args[0]);
    } else if (c.name == "quit") {
        m_quit = true;
    }
    return true;
}
