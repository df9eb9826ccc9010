#include "common/MsgBox.h"

#include "common/AdMob.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Panel.h"
#include "platform/resources/Resources.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Template.h"

using namespace platform;

eMsgBox MsgBox::m_eType = eMsgBox::CNT;
int MsgBox::m_nVal_0 = -1;
Ref<MsgBox> MsgBox::m_This;
void (*MsgBox::ShowPicture)(Node* tile, int nPictureIdx) = nullptr;

void MsgBox::ResetClassState() {
    m_eType = eMsgBox::CNT;
    m_nVal_0 = -1;
    m_This.Reset();
}

void MsgBox::Fields(FieldBinder& f) {
    f.Node("goUIForm", goUIForm);
    f.Node("m_CCLobbyItem", m_CCLobbyItem);
}

void MsgBox::Open(eMsgBox type, int nVal_0) {
    if (m_This) return;
    m_eType = type;
    m_nVal_0 = nVal_0;
    Show(true);
}

void MsgBox::Show(bool bShow) {
    if (!bShow) {
        if (m_This) RunSequence(CoClose());
        return;
    }
    if (!m_This) Create();
    if (m_This) m_This->UpdateUI();
}

void MsgBox::Create() {
    m_This = OpenPanel(Resources::Load<Template>("00_Prefab/UI/pf_MsgBox"), &MsgBox::goUIForm);
}

Task MsgBox::CoClose() {
    return ClosePanel(m_This, &MsgBox::goUIForm);
}

void MsgBox::UpdateUI() {
    if (m_eType == eMsgBox::MT_UnlockPicture && ShowPicture) ShowPicture(m_CCLobbyItem.Get(), m_nVal_0);
}

void MsgBox::cmdOpenMsgBox(int, int, const std::string&, Node*) {
    Show(true);
}

void MsgBox::cmdCloseMsgBox(int, int, const std::string&, Node*) {
    Show(false);
}

void MsgBox::cmdOK(int, int, const std::string&, Node*) {
    if (m_eType == eMsgBox::MT_UnlockPicture) AdMob::ShowRewardedAd();
}
