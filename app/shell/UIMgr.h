#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/time/Task.h"
#include "platform/ui/Sprite.h"

enum class eUI {
    Lobby = 0,
    WritingPracticeLobby,
    GameLobby,
    WordCardLobby,
    WritingPracticeStage,
    SpaceShipLaunchStage,
    MemoryGameLobby,
    PicturePuzzleStage,
    CrayonColoringLobby,
    WordCardStageSelect,
    WordCardStage,
    MemoryGameStage,
    CrayonColoringStage,
    CNT
};

using ShowUI = void (*)(bool bShow);

// The screen manager: the four UI layers, the show table, the current screen and its transitions.
class UIMgr : public platform::Component {
public:
    using ShowTable = std::array<ShowUI, static_cast<size_t>(eUI::CNT)>;

    platform::NodeRef m_Canvas_Bot;
    platform::NodeRef m_Canvas_Mid;
    platform::NodeRef m_Canvas_Top;
    platform::NodeRef m_Canvas_TopMost;
    std::vector<platform::Sprite> Stickers;

    static platform::Ref<UIMgr> m_This;
    static ShowTable aUIShow;
    static eUI m_CurUI;
    static bool m_bEnter;
    static platform::NodeRef m_goUIOpen;
    static platform::NodeRef m_goUIClose;

    // The screens and the banner advert live above this class; the app hands in each screen's show
    // handler (Awake makes them the show table) and the banner's show (true) and hide (false) once, before
    // the scene is made.
    static void SetScreens(const ShowTable& screens, ShowUI banner);

    static UIMgr* Instance() { return m_This.Get(); }
    static platform::Node* Canvas_Bot();
    static platform::Node* Canvas_Mid();
    static platform::Node* Canvas_Top();
    static platform::Node* Canvas_TopMost();

    static void Show(eUI type);
    // Runs the opening of a screen's root: it takes presses from the next frame on, or once
    // `ignorePressesFor` seconds have passed, and (going forward) fades in above the others.
    static void Open(platform::Node* go, double ignorePressesFor = 0);
    // Runs the closing of a screen's root: from now on it takes no input (a tap goes to the screen below),
    // and (going back) it fades out above the others until it is destroyed 0.4 s later.
    static void Close(platform::Node* go);
    // Replaces one screen's show handler in the live table.
    static void SetShowHandler(eUI type, ShowUI handler);

    static void cmdGoToLobby(int a, int b, const std::string& str, platform::Node* go);
    static void cmdOpenURL(int a, int b, const std::string& str, platform::Node* go);

    void Fields(platform::FieldBinder& f) override;
    void Awake() override;

private:
    static ShowTable s_screens;
    static ShowUI s_banner;
    static platform::Task CoOpen(platform::NodeRef go);
    static platform::Task CoClose(platform::NodeRef go);
};
