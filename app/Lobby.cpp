#include "app/Lobby.h"

#include "app/shell/Build.h"
#include "app/shell/UIMgr.h"
#include "platform/engine/Engine.h"
#include "platform/resources/Resources.h"
#include "platform/scene/InputGroup.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/Template.h"
#include "sound/Sound.h"

using namespace platform;

Ref<Lobby> Lobby::m_This;
unsigned Lobby::s_generation = 0;

void Lobby::Fields(FieldBinder& f) {
    f.Ref("m_imgToggleSound", m_imgToggleSound);
    f.Ref("m_Effect", m_Effect);
    f.Node("m_goAD", m_goAD);
}

void Lobby::Awake() {
    if (!m_Effect) return;
    m_Effect->Simulate(5);
    m_Effect->Play();
}

void Lobby::Show(bool bShow) {
    if (!bShow) {
        if (!m_This) return;
        // Leaving, the menu takes no input from now on, as a screen closed by UIMgr does.
        m_This->SetTakesInput(false);
        RunSequence(CoRemove(s_generation));
        return;
    }
    ++s_generation;
    if (!m_This) {
        Node* top = UIMgr::Canvas_Top();
        Node* bot = UIMgr::Canvas_Bot();
        auto upper = Resources::Load<Template>("00_Prefab/UI/pf_Lobby_Top");
        auto lower = Resources::Load<Template>("00_Prefab/UI/pf_Lobby_Bottom");
        if (!top || !bot || !upper || !lower) return;
        Node* root = upper->Instantiate(*top);
        if (!root) return;
        m_This = root->GetComponent<Lobby>();
        if (!m_This) return;
        m_This->m_goBottom = lower->Instantiate(*bot);
    }
    m_This->SetTakesInput(true);
    UpdateUI();
}

void Lobby::SetTakesInput(bool takes) {
    for (Node* part : {&GetNode(), m_goBottom.Get()}) {
        if (!part) continue;
        InputGroup& input = InputGroupOf(*part);
        if (takes)
            input.Shown();
        else
            input.takesInput = false;
    }
}

Task Lobby::CoRemove(unsigned generation) {
    co_await Wait(0.4);
    if (generation != s_generation || !m_This) co_return;
    if (m_This->m_goBottom) m_This->m_goBottom->Destroy();
    m_This->GetNode().Destroy();
    m_This.Reset();
}

void Lobby::UpdateUI() {
    Lobby* menu = m_This.Get();
    if (!menu) return;
    if (menu->m_imgToggleSound)
        menu->m_imgToggleSound->color =
            Sound::Volume_BGM() != 0 ? Color{1, 1, 1, 1} : Color{0.8f, 0.8f, 0.8f, 1};
    if (menu->m_goAD) menu->m_goAD->SetActive(Build::Platform != ePlatform::iOS);
}
