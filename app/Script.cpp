#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/shell/Cmd.h"
#include "app/shell/UIMgr.h"
#include "coloring/lobby/CCLobby.h"
#include "coloring/lobby/Information.h"
#include "coloring/stage/CCStage.h"
#include "common/MsgBox.h"
#include "platform/ads/RewardedOverlay.h"
#include "platform/backend/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/input/EventSystem.h"
#include "platform/os/NumberText.h"
#include "platform/render/Png.h"
#include "platform/render/Renderer.h"
#include "platform/scene/InputGroup.h"
#include "platform/ui/Camera.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/TextLabel.h"
#include "sound/Option.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

using Kind = PointerInput::Kind;
using Frames = std::vector<std::vector<PendingInput>>;

const char* const kScreenNames[] = {"Lobby",
                                    "WritingPracticeLobby",
                                    "GameLobby",
                                    "WordCardLobby",
                                    "WritingPracticeStage",
                                    "SpaceShipLaunchStage",
                                    "MemoryGameLobby",
                                    "PicturePuzzleStage",
                                    "CrayonColoringLobby",
                                    "WordCardStageSelect",
                                    "WordCardStage",
                                    "MemoryGameStage",
                                    "CrayonColoringStage"};

std::string ScreenName(eUI ui) {
    auto i = static_cast<size_t>(ui);
    return i < std::size(kScreenNames) ? kScreenNames[i] : "none";
}

// ---- Argument kinds: what the parser accepts, and how its message completes "should be ...".

struct ArgKind {
    const char* what;
    bool (*accepts)(const std::string& text);
};

bool IsNumber(const std::string& s) {
    std::optional<double> v = ParseDouble(s);
    return v && std::isfinite(*v);
}
bool IsWholeNumber(const std::string& s) {
    return ParseInt32(s).has_value();
}
bool IsCommandName(const std::string& s) {
    try {
        Cmd::Parse(s);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}
bool IsAdAction(const std::string& s) {
    return s == "watch" || s == "close";
}
// Any name ScreenName gives, "none" (no screen yet) included.
bool IsScreenName(const std::string& s) {
    for (size_t i = 0; i <= static_cast<size_t>(eUI::CNT); ++i)
        if (ScreenName(static_cast<eUI>(i)) == s) return true;
    return false;
}
bool IsPath(const std::string&) {
    return true;
}

const ArgKind kNumber{"a number", IsNumber};
const ArgKind kWholeNumber{"a whole number", IsWholeNumber};
const ArgKind kCommandName{"a button command such as CC_EnterStage", IsCommandName};
const ArgKind kAdAction{"'watch' or 'close'", IsAdAction};
const ArgKind kScreenName{"a screen name such as Lobby", IsScreenName};
const ArgKind kPath{"a file path", IsPath};

// ---- What a command's handler gets and gives back.

// A command's arguments, already checked against its parameters, and the app it runs against.
struct Call {
    const std::vector<std::string>& args;
    Engine& engine;
    Backend* backend;

    // As a float, like every coordinate and duration the app uses.
    float Number(size_t i) const { return static_cast<float>(*ParseDouble(args[i])); }
};

// What a command leaves for the coming frames, or why it failed.
struct Outcome {
    Frames frames;               // input to send, one list a frame
    std::optional<double> wait;  // app seconds to let pass
    bool quit = false;
    std::string failure;  // empty when the command ran
};

Outcome Ran() {
    return {};
}
Outcome Failed(std::string why) {
    Outcome o;
    o.failure = std::move(why);
    return o;
}
Outcome Send(Frames frames) {
    Outcome o;
    o.frames = std::move(frames);
    return o;
}
Outcome Wait(double seconds) {
    Outcome o;
    o.wait = seconds;
    return o;
}
Outcome Quit() {
    Outcome o;
    o.quit = true;
    return o;
}

PendingInput Input(Kind kind, int pointer, Vec2 at, float wheel = 0) {
    return {static_cast<int>(kind), pointer, at.x, at.y, wheel};
}

// A press and a release at a window point, then a frame for the app to answer the release.
Frames PressAndRelease(Vec2 at) {
    return {{Input(Kind::Down, 0, at)}, {Input(Kind::Up, 0, at)}, {}};
}

// Where a world point shows in window pixels from the top-left corner, as scripts give points.
Vec2 ToWindow(const Camera& camera, Vec2 world) {
    Vec2 screen = camera.WorldToScreen(world);
    return {screen.x, static_cast<float>(Screen::Height()) - screen.y};
}

Vec2 Centre(const Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

int FramesFor(float seconds) {
    return std::max(1, static_cast<int>(std::lround(seconds * 60)));
}

// The top-most active button whose command (and values, when given) match, on a screen that takes input.
Cmd* FindButton(Node& root, eCmd cmd, const std::vector<int32_t>& values) {
    std::vector<Cmd*> buttons;
    root.GetComponentsInChildren(buttons, false);
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        Cmd* b = *it;
        if (b->cmd != cmd || !b->GetNode().ActiveInHierarchy() || !TakesInput(b->GetNode())) continue;
        if (values.size() > 0 && b->nVal_0 != values[0]) continue;
        if (values.size() > 1 && b->nVal_1 != values[1]) continue;
        return b;
    }
    return nullptr;
}

void CollectTexts(Node& node, nlohmann::json& out) {
    if (!node.ActiveSelf() || node.Destroyed()) return;
    if (auto* label = node.GetComponent<TextLabel>(); label && !label->text.empty())
        out.push_back(label->text);
    for (auto& child : node.Children()) CollectTexts(*child, out);
}

nlohmann::json Snapshot(Engine& engine) {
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
            state["stickers"].push_back(
                {{"index", s->Name()}, {"x", s->localPosition.x}, {"y", s->localPosition.y}});
    state["texts"] = nlohmann::json::array();
    CollectTexts(engine.GetScene().Root(), state["texts"]);
    // Where pictures are on the window, as screenshots see them: the stage's canvas, the grid's viewport and
    // its tiles in view (their pictures), each as [left, top, width, height] in window pixels.
    Camera* camera = Camera::Main();
    auto windowRect = [&](const Node& node) {
        Rect r = node.WorldRect();
        Vec2 a = ToWindow(*camera, {r.x, r.y + r.h}), b = ToWindow(*camera, {r.x + r.w, r.y});
        return nlohmann::json::array({a.x, a.y, b.x - a.x, b.y - a.y});
    };
    if (CCStage* stage = CCStage::Instance(); camera && stage && stage->m_utDraw)
        state["canvas"] = windowRect(stage->m_utDraw->GetNode());
    state["tiles"] = nlohmann::json::array();
    if (CCLobby* lobby = CCLobby::m_This.Get();
        camera && lobby && lobby->m_goScrollViewContent && lobby->m_goScrollViewContent->Parent())
        state["grid"] = windowRect(*lobby->m_goScrollViewContent->Parent());
    if (CCLobby* lobby = CCLobby::m_This.Get(); camera && lobby)
        for (int i : lobby->TilesNear(0))
            if (CCLobbyItem* item = lobby->aItem[i].Get(); item && item->m_utDraw)
                state["tiles"].push_back({{"picture", i}, {"rect", windowRect(item->m_utDraw->GetNode())}});
    return state;
}

// ---- The handlers, one a command.

Outcome RunWait(const Call& c) {
    return Wait(c.Number(0));
}

Outcome RunTap(const Call& c) {
    return Send(PressAndRelease({c.Number(0), c.Number(1)}));
}

template <Kind kKind>
Outcome RunPointer(const Call& c) {
    return Send({{Input(kKind, 0, {c.Number(0), c.Number(1)})}, {}});
}

Outcome RunDrag(const Call& c) {
    Vec2 from{c.Number(0), c.Number(1)}, to{c.Number(2), c.Number(3)};
    int frames = FramesFor(c.Number(4));
    Frames out{{Input(Kind::Down, 0, from)}};
    for (int f = 1; f <= frames; ++f)
        out.push_back({Input(Kind::Move, 0, Lerp(from, to, float(f) / frames))});
    out.push_back({Input(Kind::Up, 0, to)});
    out.push_back({});
    return Send(std::move(out));
}

// Touches 1 and 2 move apart along the line through them, each by half the distance.
Outcome RunPinch(const Call& c) {
    Vec2 a{c.Number(0), c.Number(1)}, b{c.Number(2), c.Number(3)};
    Vec2 dir = b - a;
    float len = dir.Length();
    dir = len > 0 ? dir * (1 / len) : Vec2{1, 0};
    float d = c.Number(4);
    int frames = FramesFor(c.Number(5));
    Frames out{{Input(Kind::Down, 1, a), Input(Kind::Down, 2, b)}};
    for (int f = 1; f <= frames; ++f) {
        float s = d / 2 * f / frames;
        out.push_back({Input(Kind::Move, 1, a - dir * s), Input(Kind::Move, 2, b + dir * s)});
    }
    out.push_back({Input(Kind::Up, 1, a - dir * (d / 2)), Input(Kind::Up, 2, b + dir * (d / 2))});
    out.push_back({});
    return Send(std::move(out));
}

Outcome RunWheel(const Call& c) {
    return Send({{Input(Kind::Wheel, 0, {c.Number(0), c.Number(1)}, c.Number(2))}, {}});
}

Outcome RunButton(const Call& c) {
    std::vector<int32_t> values;
    for (size_t i = 1; i < c.args.size(); ++i) values.push_back(*ParseInt32(c.args[i]));
    Cmd* button = FindButton(c.engine.GetScene().Root(), Cmd::Parse(c.args[0]), values);
    Camera* camera = Camera::Main();
    if (!button || !camera) return Failed("no active button issues " + c.args[0]);
    if (Node* above = button->GetNode().Parent())
        if (auto* list = above->GetComponentInParents<ScrollList>()) list->ScrollIntoView(button->GetNode());
    return Send(PressAndRelease(ToWindow(*camera, Centre(button->GetNode().WorldRect()))));
}

Outcome RunCanvasTap(const Call& c) {
    CCStage* stage = CCStage::Instance();
    Camera* camera = Camera::Main();
    if (!stage || !stage->Started() || !stage->m_utDraw || !camera) return Failed("no live colouring stage");
    // The centre of the pixel, in the drawing's local space (its pivot is the centre of the canvas).
    Vec2 local{c.Number(0) + 0.5f - CCStage::m_nTextureWidth / 2.0f,
               c.Number(1) + 0.5f - CCStage::m_nTextureHeight / 2.0f};
    return Send(PressAndRelease(ToWindow(*camera, stage->m_utDraw->GetNode().LocalToWorld(local))));
}

Outcome RunAd(const Call& c) {
    Ref<ads::RewardedOverlay> overlay = ads::RewardedOverlay::Showing();
    Camera* camera = Camera::Main();
    if (!overlay || !camera) return Failed("no rewarded advert is showing");
    // Two frames more: the frame that ends the countdown, and the one that hears of the reward.
    if (c.args[0] == "watch") return Wait(overlay->SecondsLeft() + 2.0 / 60);
    return Send(PressAndRelease(ToWindow(*camera, Centre(overlay->CloseButton()->WorldRect()))));
}

Outcome RunExpectScreen(const Call& c) {
    std::string current = ScreenName(UIMgr::m_CurUI);
    if (current != c.args[0]) return Failed("the current screen is " + current + ", not " + c.args[0]);
    return Ran();
}

Outcome RunState(const Call& c) {
    std::ofstream out(c.args[0]);
    if (!(out << Snapshot(c.engine).dump(2) << "\n")) return Failed("cannot write " + c.args[0]);
    return Ran();
}

Outcome RunScreenshot(const Call& c) {
    if (!c.backend) return Failed("no display to capture");
    auto shot = c.backend->Capture(c.engine);
    auto png = shot ? EncodePng(*shot) : std::vector<uint8_t>{};
    std::error_code ec;
    if (fs::path parent = fs::path(c.args[0]).parent_path(); !parent.empty())
        fs::create_directories(parent, ec);
    std::ofstream out(c.args[0], std::ios::binary);
    if (png.empty() || !out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size())))
        return Failed("cannot write " + c.args[0]);
    return Ran();
}

Outcome RunQuit(const Call&) {
    return Quit();
}

Outcome RunBackground(const Call& c) {
    if (!c.backend) return Failed("no backend to send to the background");
    c.backend->SendToBackground();
    return Ran();
}

// The end of an app that the OS stops in the background: at once, with nothing run on the way out, so
// only what was stored before lasts.
Outcome RunKill(const Call&) {
    std::fflush(nullptr);
    std::_Exit(0);
}

// ---- The commands: what the parser checks and what runs.

struct Param {
    const char* name;
    const ArgKind* kind;
};
Param Num(const char* name) {
    return {name, &kNumber};
}

struct CommandDef {
    std::string_view name;
    size_t minArgs;
    std::vector<Param> params;  // as many as the command takes at most
    Outcome (*run)(const Call&);
};

const CommandDef kCommands[] = {
    {"wait", 1, {Num("S")}, RunWait},
    {"tap", 2, {Num("X"), Num("Y")}, RunTap},
    {"press", 2, {Num("X"), Num("Y")}, RunPointer<Kind::Down>},
    {"move", 2, {Num("X"), Num("Y")}, RunPointer<Kind::Move>},
    {"release", 2, {Num("X"), Num("Y")}, RunPointer<Kind::Up>},
    {"drag", 5, {Num("X1"), Num("Y1"), Num("X2"), Num("Y2"), Num("S")}, RunDrag},
    {"pinch", 6, {Num("X1"), Num("Y1"), Num("X2"), Num("Y2"), Num("D"), Num("S")}, RunPinch},
    {"wheel", 3, {Num("X"), Num("Y"), Num("N")}, RunWheel},
    {"button", 1, {{"CMD", &kCommandName}, {"A", &kWholeNumber}, {"B", &kWholeNumber}}, RunButton},
    {"canvas-tap", 2, {Num("PX"), Num("PY")}, RunCanvasTap},
    {"ad", 1, {{"watch|close", &kAdAction}}, RunAd},
    {"expect-screen", 1, {{"NAME", &kScreenName}}, RunExpectScreen},
    {"state", 1, {{"FILE", &kPath}}, RunState},
    {"screenshot", 1, {{"FILE", &kPath}}, RunScreenshot},
    {"quit", 0, {}, RunQuit},
    {"background", 0, {}, RunBackground},
    {"kill", 0, {}, RunKill},
};

const CommandDef* FindCommand(std::string_view name) {
    for (const CommandDef& def : kCommands)
        if (def.name == name) return &def;
    return nullptr;
}

// "button CMD [A [B]]"
std::string Usage(const CommandDef& def) {
    std::string usage(def.name), closing;
    for (size_t i = 0; i < def.params.size(); ++i) {
        usage += i < def.minArgs ? " " : " [";
        usage += def.params[i].name;
        if (i >= def.minArgs) closing += "]";
    }
    return usage + closing;
}

std::string CountError(const CommandDef& def, size_t count) {
    size_t max = def.params.size();
    std::string name(def.name), got = ", not " + std::to_string(count);
    if (max == 0) return name + " takes no arguments" + got;
    std::string takes =
        def.minArgs == max ? std::to_string(max) : std::to_string(def.minArgs) + " to " + std::to_string(max);
    return name + " takes " + takes + (max == 1 ? " argument" : " arguments") + " (" + Usage(def) + ")" + got;
}

std::string Ordinal(size_t n) {
    const char* suffix = n == 1 ? "st" : n == 2 ? "nd" : n == 3 ? "rd" : "th";
    return std::to_string(n) + suffix;
}

// Why a command line's words do not make a command; empty when they do.
std::string CheckWords(const std::vector<std::string>& words) {
    const CommandDef* def = FindCommand(words[0]);
    if (!def) return "unknown command '" + words[0] + "'";
    size_t count = words.size() - 1;
    if (count < def->minArgs || count > def->params.size()) return CountError(*def, count);
    for (size_t i = 0; i < count; ++i) {
        const std::string& arg = words[i + 1];
        if (!def->params[i].kind->accepts(arg))
            return "'" + arg + "', the " + Ordinal(i + 1) + " argument of " + words[0] + ", should be " +
                   def->params[i].kind->what;
    }
    return {};
}

std::vector<std::string> Words(std::string line) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

}  // namespace

std::optional<Script> Script::Parse(const std::string& text, std::string& error) {
    Script script;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        if (std::string why = CheckWords(words); !why.empty()) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        script.m_commands.push_back({number, words[0], {words.begin() + 1, words.end()}});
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
    Outcome out = FindCommand(c.name)->run({c.args, engine, backend});
    if (!out.failure.empty()) return Fail(c, out.failure);
    m_frames = std::move(out.frames);
    if (out.wait) m_waitUntil = engine.GetClock().Now() + *out.wait;
    if (out.quit) m_quit = true;
    return true;
}
