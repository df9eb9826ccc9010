#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/time/Task.h"

enum class eCmd {
    GoToLobby,
    CC_EnterLobby,
    CC_SelectCanvas,
    CC_EnterStage,
    CC_SelectColor,
    CC_SelectSubColor,
    CC_DeleteSticker,
    IF_OpenInformation,
    IF_CloseInformation,
    OP_OpenOption,
    OP_CloseOption,
    OP_ToggleMasterSound,
    OP_ToggleVoiceSound,
    OP_ToggleEffectSound,
    OP_ToggleBGMSound,
    OP_OpenURL,
    MB_OpenMsgBox,
    MB_CloseMsgBox,
    MB_OK,
    CNT
};

// The form of a command handler.
using CmdEvent = void (*)(int a, int b, const std::string& str, platform::Node* go);

// A command button: a press plays its click sound, optionally its press animation, and calls the handler
// that the command table holds for its command. After the press animation the handler is called only if the
// button's screen still takes input (it is not leaving).
class Cmd : public platform::Component {
public:
    std::string strCmd;
    eCmd cmd = eCmd::CNT;
    int32_t nVal_0 = 0;
    int32_t nVal_1 = 0;
    std::string strValue;
    std::string strClickSound;
    bool ButtonAnimation = false;
    float m_fScale = 1;
    // App-clock time before which presses are ignored; a double like the clock, so that the guard ends on
    // the frame of exactly 0.2 s whenever it started.
    double mLastEventTime = 0;

    using Table = std::array<CmdEvent, static_cast<size_t>(eCmd::CNT)>;
    static Table aCmdEvent;

    // The handlers of the app's commands live in the screens above this class; the app hands them in once,
    // before the scene is made.
    static void SetHandlers(const Table& handlers);
    // Builds the command table from those handlers.
    static void Init();
    // The command named `name` exactly; throws std::invalid_argument naming the text otherwise.
    static eCmd Parse(std::string_view name);
    static std::string_view Name(eCmd cmd);

    void OnClick();
    void OnPointerUp();

    void Fields(platform::FieldBinder& f) override;
    void Awake() override;
    bool HandlesPointer(platform::PointerEventType type) const override;
    void OnPointer(platform::PointerEventType type, const platform::PointerEventData& data) override;

private:
    static Table s_handlers;
    // The press guard and the table lookup shared by every entry; false when the press is ignored.
    bool Accept();
    void Run();
    static platform::Task PressAnimation(platform::Ref<Cmd> button);
};
