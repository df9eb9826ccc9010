/*
 * Switches between the app's screens, one of which is current. Show records the new screen and the
 * direction of the change, then calls the show handlers of the new and the old screen. Open and
 * Close run the timed part on a screen's root node, and both follow the shared direction flag: a
 * screen entered going forward fades in, one left going back fades out. The state is static, so
 * Awake sets it afresh for each new manager.
 */
#include "app/shell/UIMgr.h"

#include "app/shell/Config.h"
#include "platform/engine/Engine.h"
#include "platform/os/Url.h"
#include "platform/scene/InputGroup.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layers.h"
#include "sound/Sound.h"

using namespace platform;

Ref<UIMgr> UIMgr::m_This;
UIMgr::ShowTable UIMgr::aUIShow{};
UIMgr::ShowTable UIMgr::s_screens{};
ShowUI UIMgr::s_banner = nullptr;
eUI UIMgr::m_CurUI = eUI::CNT;
bool UIMgr::m_bEnter = false;
NodeRef UIMgr::m_goUIOpen;
NodeRef UIMgr::m_goUIClose;

namespace {

// Null when there is no manager or the layer's node is gone; the sequences below then leave the
// screen under its present parent.
Node* LayerOf(NodeRef UIMgr::*layer) {
    UIMgr* mgr = UIMgr::Instance();
    return mgr ? (mgr->*layer).Get() : nullptr;
}

// A screen closes from the moment Close is called until it is destroyed; it takes no input meanwhile.
bool Closing(const Node& screen) {
    auto* group = screen.GetComponent<InputGroup>();
    return group && !group->takesInput;
}
}  // namespace

void UIMgr::Fields(FieldBinder& f) {
    f.Node("m_Canvas_Bot", m_Canvas_Bot);
    f.Node("m_Canvas_Mid", m_Canvas_Mid);
    f.Node("m_Canvas_Top", m_Canvas_Top);
    f.Node("m_Canvas_TopMost", m_Canvas_TopMost);
    f.SpriteArray("Stickers", Stickers);
}

void UIMgr::Awake() {
    m_This = this;
    m_CurUI = eUI::CNT;
    m_bEnter = false;
    m_goUIOpen.Reset();
    m_goUIClose.Reset();
    // The live table is a copy, so a handler replaced through SetShowHandler lasts until the next
    // Awake.
    aUIShow = s_screens;
    Layers::Set(Layer::Bot, m_Canvas_Bot.Get());
    Layers::Set(Layer::Mid, m_Canvas_Mid.Get());
    Layers::Set(Layer::Top, m_Canvas_Top.Get());
    Layers::Set(Layer::TopMost, m_Canvas_TopMost.Get());
}

Node* UIMgr::Canvas_Bot() {
    return LayerOf(&UIMgr::m_Canvas_Bot);
}
Node* UIMgr::Canvas_Mid() {
    return LayerOf(&UIMgr::m_Canvas_Mid);
}
Node* UIMgr::Canvas_Top() {
    return LayerOf(&UIMgr::m_Canvas_Top);
}
Node* UIMgr::Canvas_TopMost() {
    return LayerOf(&UIMgr::m_Canvas_TopMost);
}

void UIMgr::SetScreens(const ShowTable& screens, ShowUI banner) {
    s_screens = screens;
    s_banner = banner;
}

void UIMgr::SetShowHandler(eUI type, ShowUI handler) {
    auto i = static_cast<size_t>(type);
    if (i < aUIShow.size()) aUIShow[i] = handler;
}

void UIMgr::Show(eUI type) {
    auto index = static_cast<int>(type);
    if (!m_This || index < 0 || index >= static_cast<int>(eUI::CNT)) return;
    if (type == m_CurUI) return;
    eUI old = m_CurUI;
    m_CurUI = type;
    // The order of eUI decides the direction: Lobby (0) to CrayonColoringLobby (8) is forward,
    // CrayonColoringStage (12) back to 8 is not. CNT is the largest value, so the first screen
    // after Awake does not count as forward and appears without a fade. This must be set before
    // the handlers run, as Open and Close depend on it.
    m_bEnter = old < type;
    if (s_banner) s_banner(type != eUI::Lobby);
    if (ShowUI show = aUIShow[static_cast<size_t>(type)]) show(true);
    if (old != eUI::CNT) {
        if (ShowUI hide = aUIShow[static_cast<size_t>(old)]) hide(false);
        if (old == eUI::Lobby) return;
    }
    if (type == eUI::Lobby) Sound::PlayBGM("bgm_mr_clown");
}

void UIMgr::Open(Node* go, double ignorePressesFor) {
    if (!go) return;
    InputGroup& input = InputGroupOf(*go);
    input.ignorePressesFor = ignorePressesFor;
    input.Shown();
    m_goUIOpen = go;
    RunSequence(CoOpen(go));
}

void UIMgr::Close(Node* go) {
    if (!go) return;
    InputGroupOf(*go).takesInput = false;
    m_goUIClose = go;
    RunSequence(CoClose(go));
}

// Each sequence acts on its own screen, so a second screen change within 0.5 s neither moves nor destroys
// the newer screen; the shared slot only says which screen is pending. A screen that began to close before
// its opening ended stays where its close put it (above the screen shown since) until it is gone.
Task UIMgr::CoOpen(NodeRef go) {
    if (m_bEnter && go) {
        if (Node* top = Canvas_TopMost()) go->SetParentKeepWorld(*top);
        OpacityGroup& group = OpacityOf(*go);
        group.alpha = 0;
        tween::Opacity(&group, 1, 0.25f);
    }
    co_await Wait(0.5);
    // The node may have been destroyed during the wait, so the reference is tested again.
    if (go && !Closing(*go)) {
        if (Node* bot = Canvas_Bot()) go->SetParentKeepWorld(*bot);
    }
    // The slot is cleared only if it still names this screen or a dead one; a newer screen's entry
    // stays.
    if (m_goUIOpen == go || !m_goUIOpen) m_goUIOpen.Reset();
}

Task UIMgr::CoClose(NodeRef go) {
    // Going forward, the old screen stays where it is, without a fade, until it is destroyed.
    if (go && !m_bEnter) {
        if (Node* top = Canvas_TopMost()) go->SetParentKeepWorld(*top);
        tween::Opacity(&OpacityOf(*go), 0, 0.25f);
    }
    co_await Wait(0.4);
    if (go) go->Destroy();
    if (m_goUIClose == go || !m_goUIClose) m_goUIClose.Reset();
}

void UIMgr::cmdGoToLobby(int, int, const std::string&, Node*) {
    Show(eUI::Lobby);
}

// Zero opens the first link, any other number the second.
void UIMgr::cmdOpenURL(int a, int, const std::string&, Node*) {
    OpenUrl(a == 0 ? Config::Current().sisterAppUrl0 : Config::Current().sisterAppUrl1);
}
