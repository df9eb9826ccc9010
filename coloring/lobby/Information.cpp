#include "coloring/lobby/Information.h"

#include "coloring/drawings/CrayonColoringTbl.h"
#include "coloring/drawings/Drawings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Panel.h"
#include "platform/resources/Resources.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Template.h"

using namespace platform;

Ref<Information> Information::m_This;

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
    m_This = OpenPanel(Resources::Load<Template>("00_Prefab/UI/pf_Information"), &Information::goUIForm);
}

Task Information::CoClose() {
    return ClosePanel(m_This, &Information::goUIForm);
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
