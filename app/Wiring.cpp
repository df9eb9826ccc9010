#include "app/Wiring.h"

#include "app/Lobby.h"
#include "app/shell/Cmd.h"
#include "app/shell/UIMgr.h"
#include "coloring/drawings/PictureLocks.h"
#include "coloring/lobby/CCLobby.h"
#include "coloring/lobby/CCLobbyItem.h"
#include "coloring/lobby/Information.h"
#include "coloring/stage/CCStage.h"
#include "common/AdMob.h"
#include "common/MsgBox.h"
#include "sound/Option.h"

using platform::Node;

namespace {

Cmd::Table Commands() {
    Cmd::Table table{};
    auto set = [&table](eCmd c, CmdEvent e) { table[static_cast<size_t>(c)] = e; };
    set(eCmd::GoToLobby, UIMgr::cmdGoToLobby);
    set(eCmd::CC_EnterLobby, CCLobby::cmdEnterLobby);
    set(eCmd::CC_SelectCanvas, CCLobby::cmdSelectCanvas);
    set(eCmd::CC_EnterStage, CCStage::cmdEnterStage);
    set(eCmd::CC_SelectColor, CCStage::cmdSelectColor);
    set(eCmd::CC_SelectSubColor, CCStage::cmdSelectSubColor);
    set(eCmd::CC_DeleteSticker, CCStage::cmdDeleteSticker);
    set(eCmd::IF_OpenInformation, Information::cmdOpenInformation);
    set(eCmd::IF_CloseInformation, Information::cmdCloseInformation);
    set(eCmd::OP_OpenOption, Option::cmdOpenOption);
    set(eCmd::OP_CloseOption, Option::cmdCloseOption);
    set(eCmd::OP_ToggleMasterSound, Option::cmdToggleMasterSound);
    set(eCmd::OP_ToggleVoiceSound, Option::cmdToggleVoiceSound);
    set(eCmd::OP_ToggleEffectSound, Option::cmdToggleEffectSound);
    set(eCmd::OP_ToggleBGMSound, Option::cmdToggleBGMSound);
    set(eCmd::OP_OpenURL, UIMgr::cmdOpenURL);
    set(eCmd::MB_OpenMsgBox, MsgBox::cmdOpenMsgBox);
    set(eCmd::MB_CloseMsgBox, MsgBox::cmdCloseMsgBox);
    set(eCmd::MB_OK, MsgBox::cmdOK);
    return table;
}

UIMgr::ShowTable Screens() {
    UIMgr::ShowTable table{};
    table[static_cast<size_t>(eUI::Lobby)] = Lobby::Show;
    table[static_cast<size_t>(eUI::CrayonColoringLobby)] = CCLobby::Show;
    table[static_cast<size_t>(eUI::CrayonColoringStage)] = CCStage::Show;
    return table;
}

void ShowBanner(bool show) {
    if (show)
        AdMob::ShowBanner();
    else
        AdMob::HideBanner();
}

void ShowPictureOnTile(Node* tile, int nPictureIdx) {
    CCLobbyItem::UpdateUI(tile ? tile->GetComponent<CCLobbyItem>() : nullptr, nPictureIdx);
}

}  // namespace

void WireApp() {
    Cmd::SetHandlers(Commands());
    UIMgr::SetScreens(Screens(), ShowBanner);
    AdMob::hooks = {CCLobby::etShowRewardedAd, CCLobby::etCloseRewardedAd, CCStage::ADReward};
    MsgBox::ShowPicture = ShowPictureOnTile;
    PictureLocks::SetChangeHandler(CCLobby::UpdateUI_Unlock);
}
