#include "coloring/lobby/CCLobby.h"

#include <vector>

#include "app/shell/Cmd.h"
#include "app/shell/UIMgr.h"
#include "platform/os/DeviceClock.h"
#include "platform/os/NumberText.h"
#include "platform/resources/Resources.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/Template.h"

using namespace platform;

std::array<int64_t, CCLobby::LOBBY_ITEM_CNT>& CCLobby::Unlocks = PictureLocks::Unlocks;
std::map<int, std::shared_ptr<Texture>>& CCLobby::mapLine = Drawings::mapLine;
std::map<int, std::shared_ptr<Texture>>& CCLobby::mapColor = Drawings::mapColor;
float CCLobby::m_fScrollViewVal = 0;
Ref<CCLobby> CCLobby::m_This;

void CCLobby::ResetClassState() {
    m_This.Reset();
    m_fScrollViewVal = 0;
}

void CCLobby::Fields(FieldBinder& f) {
    f.Node("m_goScrollViewContent", m_goScrollViewContent);
    f.Node("m_goCmdMask", m_goCmdMask);
}

Vec3 CCLobby::ItemPosition(int nPictureIdx) {
    int c = nPictureIdx % 2, r = nPictureIdx / 2;
    return {360.0f * c - 180, 8820.0f - 450.0f * r, 0};
}
void CCLobby::Show(bool bShow) {
    if (!bShow) {
        if (!m_This) return;
        if (Node* content = m_This->m_goScrollViewContent.Get()) m_fScrollViewVal = content->localPosition.y;
        UIMgr::Close(&m_This->GetNode());
        m_This.Reset();
        return;
    }
    if (!m_This) Create();
    UpdateUI();
}

void CCLobby::Create() {
    Node* layer = UIMgr::Canvas_Bot();
    auto tpl = Resources::Load<Template>("00_Prefab/UI/pf_CCLobby");
    if (!layer || !tpl) return;
    Node* root = tpl->Instantiate(*layer);
    if (!root) return;
    m_This = root->GetComponent<CCLobby>();
    if (!m_This) {
        root->Destroy();
        return;
    }
    m_This->aItem = {};
    m_This->CreateItems();
    m_This->RestoreScroll();
    UIMgr::Open(root);
}

void CCLobby::CreateItems() {
    Node* content = m_goScrollViewContent.Get();
    auto tpl = Resources::Load<Template>("00_Prefab/UI/pf_CCLobbyItem");
    if (!content || !tpl) return;
    Drawings::LoadMissingLines();
    for (int i = 0; i < LOBBY_ITEM_CNT; ++i) {
        Node* tile = tpl->Instantiate(*content);
        if (!tile) return;
        tile->SetName(FormatInt(i));
        tile->localScale = Vec3::One();
        CCLobbyItem* item = tile->GetComponent<CCLobbyItem>();
        aItem[i] = item;
        if (item && item->m_Cmd) item->m_Cmd->nVal_0 = i;
        if (item) item->ShowLine(i);
        tile->localPosition = ItemPosition(i);
    }
}

void CCLobby::RestoreScroll() {
    Node* content = m_goScrollViewContent.Get();
    if (!content) return;
    if (m_fScrollViewVal != 0)
        content->localPosition.y = m_fScrollViewVal;
    else
        m_fScrollViewVal = content->localPosition.y;
}

void CCLobby::UpdateUI() {
    CCLobby* lobby = m_This.Get();
    if (!lobby) return;
    if (lobby->m_goCmdMask) lobby->m_goCmdMask->SetActive(false);
    std::vector<int> tiles;
    for (int i = 0; i < LOBBY_ITEM_CNT; ++i)
        if (lobby->aItem[i]) tiles.push_back(i);
    Drawings::DecodeMissing(tiles);
    for (int i = 0; i < LOBBY_ITEM_CNT; ++i) {
        CCLobbyItem* item = lobby->aItem[i].Get();
        if (!item) continue;
        if (Drawings::HasDrawing(i))
            CCLobbyItem::Refresh(item, i, false);
        else if (item->m_goReset)
            item->m_goReset->SetActive(false);
    }
    UpdateUI_Unlock();
}

void CCLobby::UpdateUI_Unlock() {
    int64_t now = LocalTicksNow();
    CCLobby* lobby = m_This.Get();
    if (!lobby) return;
    for (int i = 0; i < LOBBY_ITEM_CNT; ++i) {
        CCLobbyItem* item = lobby->aItem[i].Get();
        if (item && item->m_goUnlock) item->m_goUnlock->SetActive(PictureLocks::IsLocked(Unlocks[i], now));
    }
}

void CCLobby::etShowRewardedAd() {
    if (m_This && m_This->m_goCmdMask) m_This->m_goCmdMask->SetActive(true);
}

void CCLobby::etCloseRewardedAd() {
    if (m_This && m_This->m_goCmdMask) m_This->m_goCmdMask->SetActive(false);
}

void CCLobby::cmdEnterLobby(int, int, const std::string&, Node*) {
    UIMgr::Show(eUI::CrayonColoringLobby);
    UpdateUI();
}

void CCLobby::cmdSelectCanvas(int, int, const std::string&, Node*) {}
