#include "app/AppTypes.h"

#include "app/Lobby.h"
#include "app/Main.h"
#include "app/shell/Cmd.h"
#include "app/shell/UIMgr.h"
#include "coloring/lobby/CCLobby.h"
#include "coloring/lobby/CCLobbyItem.h"
#include "coloring/lobby/Information.h"
#include "coloring/stage/CCStage.h"
#include "common/AdMob.h"
#include "common/CpCameraResolution.h"
#include "common/CpDelete.h"
#include "common/MsgBox.h"
#include "platform/engine/EngineTypes.h"
#include "platform/ui/Registry.h"
#include "sound/Option.h"
#include "sound/Sound.h"

using platform::Registry;

void RegisterAppTypes() {
    platform::RegisterEngineTypes();
    Registry::Register<Main>("Main");
    Registry::Register<UIMgr>("UIMgr");
    Registry::Register<Cmd>("Cmd").Bind("OnClick", &Cmd::OnClick).Bind("OnPointerUp", &Cmd::OnPointerUp);
    Registry::Register<Lobby>("Lobby");
    Registry::Register<Sound>("Sound");
    Registry::Register<Option>("Option")
        .Bind("OnDrage_Master", &Option::OnDrage_Master)
        .Bind("OnDrage_Voice", &Option::OnDrage_Voice)
        .Bind("OnDrage_Effect", &Option::OnDrage_Effect)
        .Bind("OnDrage_BGM", &Option::OnDrage_BGM);
    Registry::Register<Information>("Information");
    Registry::Register<CCLobby>("CCLobby");
    Registry::Register<CCLobbyItem>("CCLobbyItem");
    Registry::Register<CCStage>("CCStage")
        .Bind("etOnPointerDown", &CCStage::etOnPointerDown)
        .Bind("etOnPointerUp", &CCStage::etOnPointerUp)
        .Bind("etBeginDrag", &CCStage::etBeginDrag)
        .Bind("etDrag", &CCStage::etDrag)
        .Bind("etEndDrag", &CCStage::etEndDrag)
        .Bind("etScroll", &CCStage::etScroll);
    Registry::Register<AdMob>("AdMob");
    Registry::Register<MsgBox>("MsgBox");
    Registry::Register<CpCameraResolution>("CpCameraResolution");
    Registry::Register<CpDelete>("CpDelete");
}
