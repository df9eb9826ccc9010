#include "coloring/lobby/Information.h"

#include "coloring/drawings/CrayonColoringTbl.h"
#include "coloring/drawings/Drawings.h"
#include "platform/engine/Engine.h"
#include "platform/resources/Resources.h"
#include "platform/tween/Tween.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layers.h"
#include "platform/ui/Template.h"

using namespace platform;

Ref<Information> Information::m_This;

namespace {
constexpr float kTweenSeconds = 0.25f;
constexpr double kCloseSeconds = 0.4;

}  // namespace

void Information::Fields(FieldBinder& f) {
    f.Node("goUIForm", goUIForm);
    f.Ref("title", title);
    f.Ref("subject", subject);
    f.Ref("description", description);
}

void Information::Show(bool bShow) {
    if (!bShow) {
        if (m_This) RunSequence(CoClose());
        return;
    }
    if (!m_This) Create();
    if (m_This) m_This->UpdateUI();
}

void Information::Create() {
    Node* layer = Layers::Get(Layer::TopMost);
    auto tpl = Resources::Load<Template>("00_Prefab/UI/pf_Information");
    if (!layer || !tpl) return;
    Node* root = tpl->Instantiate(*layer);
    if (!root) return;
    m_This = root->GetComponent<Information>();
    if (!m_This) return;
    tween::PanelIn(*root, m_This->goUIForm, kTweenSeconds);
}

Task Information::CoClose() {
    if (Ref<Information> panel = m_This) {
        tween::PanelOut(panel->GetNode(), panel->goUIForm, kTweenSeconds);
    }
    co_await Wait(kCloseSeconds);
    if (m_This) {
        m_This->GetNode().Destroy();
        m_This.Reset();
    }
}

void Information::UpdateUI() {
    const CCData* data = CrayonColoringTbl::GetData(Drawings::m_nCurrent);
    if (!data) return;
    if (title) title->SetText(data->strName);
    if (subject)
        subject->SetText(data->strNickname + "\n" + data->strTaste + "\n" + data->strHeight + "\n" +
                         data->strWeight);
    if (description) description->SetText(data->strDescription);
}

void Information::cmdOpenInformation(int, int, const std::string&, Node*) {
    Show(true);
}
void Information::cmdCloseInformation(int, int, const std::string&, Node*) {
    Show(false);
}
