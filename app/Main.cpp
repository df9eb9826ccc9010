#include "app/Main.h"

#include "app/User.h"
#include "app/shell/Cmd.h"
#include "app/shell/UIMgr.h"
#include "coloring/drawings/CrayonColoringTbl.h"
#include "coloring/lobby/CCLobby.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Template.h"

using namespace platform;

Ref<Main> Main::m_This;
eLanguage Main::m_eLanguage = eLanguage::Korea;

void Main::Awake() {
    if (m_This) return;
    m_This = this;
    m_eLanguage = eLanguage::Korea;
    SetSequenceHost(this);
}

void Main::PreLoad() {
    for (const char* path : {"00_Prefab/UI/pf_Option", "00_Prefab/UI/pf_Information",
                             "00_Prefab/UI/pf_CCLobby", "00_Prefab/UI/pf_CCStage"})
        Resources::Load<Template>(path);
    for (const char* path : {"Sound/bgm_write_practice", "Sound/bgm_space_ship", "Sound/bgm_word_puzzle"})
        Resources::Load<AudioClip>(path);
}

void Main::Start() {
    if (m_This.Get() != this) return;
    PreLoad();
    CrayonColoringTbl::Init();
    Cmd::Init();
    User::LoadData();
    CCLobby::Load();
    UIMgr::Show(eUI::Lobby);
}
