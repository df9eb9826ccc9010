#include "app/shell/Cmd.h"

#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/scene/InputGroup.h"
#include "platform/ui/FieldBinder.h"
#include "sound/Sound.h"

using namespace platform;

Cmd::Table Cmd::aCmdEvent{};
Cmd::Table Cmd::s_handlers{};

namespace {
constexpr std::string_view kNames[] = {"GoToLobby",
                                       "CC_EnterLobby",
                                       "CC_SelectCanvas",
                                       "CC_EnterStage",
                                       "CC_SelectColor",
                                       "CC_SelectSubColor",
                                       "CC_DeleteSticker",
                                       "IF_OpenInformation",
                                       "IF_CloseInformation",
                                       "OP_OpenOption",
                                       "OP_CloseOption",
                                       "OP_ToggleMasterSound",
                                       "OP_ToggleVoiceSound",
                                       "OP_ToggleEffectSound",
                                       "OP_ToggleBGMSound",
                                       "OP_OpenURL",
                                       "MB_OpenMsgBox",
                                       "MB_CloseMsgBox",
                                       "MB_OK"};
static_assert(std::size(kNames) == static_cast<size_t>(eCmd::CNT));

constexpr double kGuardSeconds = 0.2;
// Clock times are sums of doubles; forgive the last bits so a press exactly 0.2 s later is accepted.
constexpr double kGuardSlack = 1e-9;
}  // namespace

void Cmd::SetHandlers(const Table& handlers) {
    s_handlers = handlers;
}

void Cmd::Init() {
    aCmdEvent = s_handlers;
}

eCmd Cmd::Parse(std::string_view name) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i] == name) return static_cast<eCmd>(i);
    throw std::invalid_argument("'" + std::string(name) + "' is not a command name");
}

std::string_view Cmd::Name(eCmd cmd) {
    auto i = static_cast<size_t>(cmd);
    return i < std::size(kNames) ? kNames[i] : "CNT";
}

void Cmd::Fields(FieldBinder& f) {
    f.String("strCmd", strCmd);
    f.Int("nVal_0", nVal_0);
    f.Int("nVal_1", nVal_1);
    f.String("strValue", strValue);
    f.String("strClickSound", strClickSound);
    f.Bool("ButtonAnimation", ButtonAnimation);
}

void Cmd::Awake() {
    cmd = Parse(strCmd);
    m_fScale = GetNode().localScale.x;
}

bool Cmd::Accept() {
    if (mLastEventTime > AppTime() + kGuardSlack) return false;
    mLastEventTime = AppTime() + kGuardSeconds;
    auto i = static_cast<size_t>(cmd);
    return i < aCmdEvent.size() && aCmdEvent[i] != nullptr;
}

void Cmd::Run() {
    CmdEvent handler = aCmdEvent[static_cast<size_t>(cmd)];
    if (handler) handler(nVal_0, nVal_1, strValue, &GetNode());
}

void Cmd::OnClick() {
    if (!Accept()) return;
    if (!strClickSound.empty()) Sound::PlayEffect(strClickSound);
    Run();
}

void Cmd::OnPointerUp() {
    OnClick();
}

// A button takes the press and release over it as well, so they do not reach what lies behind it (a tap on
// a sticker's button is not also a tap on the drawing under it).
bool Cmd::HandlesPointer(PointerEventType type) const {
    return type == PointerEventType::Click || type == PointerEventType::Down || type == PointerEventType::Up;
}

void Cmd::OnPointer(PointerEventType type, const PointerEventData&) {
    if (type != PointerEventType::Click || !Accept()) return;
    if (ButtonAnimation) {
        RunSequence(PressAnimation(this));
        return;
    }
    if (!strClickSound.empty()) Sound::PlayEffect(strClickSound);
    Run();
}

Task Cmd::PressAnimation(Ref<Cmd> button) {
    if (!button->strClickSound.empty()) Sound::PlayEffect(button->strClickSound);
    tween::LocalScale(&button->GetNode(), Vec3::Uniform(1.1f * button->m_fScale), 0.2f);
    co_await Wait(0.2);
    if (!button) co_return;
    // The grow tween takes its last step after this resumption; the shrink starts from the full size.
    button->GetNode().localScale = Vec3::Uniform(1.1f * button->m_fScale);
    tween::LocalScale(&button->GetNode(), Vec3::Uniform(button->m_fScale), 0.2f);
    co_await Wait(0.2);
    // A button whose screen began to leave during the animation no longer acts: its command would land on
    // the screen shown since (a tile tapped, then the home button: the tile's picture opens first).
    if (!button || !TakesInput(button->GetNode())) co_return;
    button->Run();
}
