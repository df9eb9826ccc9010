/*
 * Runs a scrolling two-column grid of picture tiles in which only the tiles near the visible part
 * are bound to their pictures. Show creates the screen when there is none, then UpdateUI unbinds
 * the tiles and lets FollowView bind those in view afresh. Each Update refreshes bound tiles whose
 * pictures were prefetched and runs FollowView again, so binding keeps up with scrolling. The live
 * instance is held in m_This, which may be empty, while the scroll offset is static and outlasts
 * it.
 */
#include "coloring/lobby/CCLobby.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/shell/Cmd.h"
#include "app/shell/UIMgr.h"
#include "platform/os/DeviceClock.h"
#include "platform/os/NumberText.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Camera.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/Template.h"

using namespace platform;

std::array<int64_t, CCLobby::LOBBY_ITEM_CNT>& CCLobby::Unlocks = PictureLocks::Unlocks;
TextureCache& CCLobby::mapLine = Drawings::mapLine;
TextureCache& CCLobby::mapColor = Drawings::mapColor;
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
    // Tile 5 is column 1 of row 2, so it stands at x = 180 and y = 8820 - 900 = 7920.
    int c = nPictureIdx % 2, r = nPictureIdx / 2;
    return {360.0f * c - 180, 8820.0f - 450.0f * r, 0};
}
void CCLobby::Show(bool bShow) {
    if (!bShow) {
        if (!m_This) return;
        // The offset is read while the instance is still at hand; RestoreScroll hands it to the
        // next one.
        if (Node* content = m_This->m_goScrollViewContent.Get()) m_fScrollViewVal = content->localPosition.y;
        UIMgr::Close(&m_This->GetNode());
        m_This.Reset();
        return;
    }
    if (!m_This) Create();
    // Create may have failed and left m_This empty, in which case UpdateUI returns without doing
    // anything.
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
    // The scroll place is restored before Show calls UpdateUI, so the first FollowView measures
    // the tiles where they will be seen.
    m_This->RestoreScroll();
    UIMgr::Open(root);
}

void CCLobby::CreateItems() {
    Node* content = m_goScrollViewContent.Get();
    auto tpl = Resources::Load<Template>("00_Prefab/UI/pf_CCLobbyItem");
    if (!content || !tpl) return;
    for (int i = 0; i < LOBBY_ITEM_CNT; ++i) {
        Node* tile = tpl->Instantiate(*content);
        if (!tile) return;
        tile->SetName(FormatInt(i));
        tile->localScale = Vec3::One();
        CCLobbyItem* item = tile->GetComponent<CCLobbyItem>();
        aItem[i] = item;
        if (item && item->m_Cmd) item->m_Cmd->nVal_0 = i;
        tile->localPosition = ItemPosition(i);
    }
    // This needs the tiles in place to measure one, and it sets the size before FollowView first
    // loads thumbnails.
    ChooseThumbSize();
}

// Tile images at the pixel size the tile's picture covers on this screen.
void CCLobby::ChooseThumbSize() {
    CCLobbyItem* item = aItem[0].Get();
    Camera* camera = Camera::Main();
    if (!item || !item->m_utLine || !camera) return;
    Rect shown = item->m_utLine->GetNode().WorldRect();
    float ppu = camera->PixelsPerUnit();
    // At 1.5 pixels per unit, a tile 300 units wide asks for 450 pixels, and one 600 wide is held
    // to 720 instead of 900.
    Drawings::SetThumbSize(static_cast<int>(std::lround(std::min(shown.w * ppu, 720.0f))),
                           static_cast<int>(std::lround(std::min(shown.h * ppu, 864.0f))));
}

std::array<float, CCLobby::LOBBY_ITEM_CNT> CCLobby::RowsAway() const {
    std::array<float, LOBBY_ITEM_CNT> away;
    // Infinity keeps a tile out of every finite distance, so tiles that are missing or off to the
    // side are neither bound nor prefetched.
    away.fill(std::numeric_limits<float>::infinity());
    Node* content = m_goScrollViewContent.Get();
    Node* view = content ? content->Parent() : nullptr;
    if (!view) return away;
    Rect v = view->WorldRect();
    // A row's height on screen, from two tiles' places (the content may be scaled).
    float row = std::fabs(content->LocalToWorld({0, 450}).y - content->LocalToWorld({0, 0}).y);
    for (int i = 0; i < LOBBY_ITEM_CNT; ++i) {
        CCLobbyItem* item = aItem[i].Get();
        if (!item) continue;
        Rect r = item->GetNode().WorldRect();
        if (r.x + r.w < v.x || r.x > v.x + v.w) continue;
        // Both differences are zero or less when the tile touches or overlaps the view, which
        // makes the gap 0. With a row height of 450, a tile 90 past the edge is 0.2 rows away.
        float gap = std::max({0.0f, v.y - (r.y + r.h), r.y - (v.y + v.h)});
        away[i] = gap == 0 ? 0 : row > 0 ? gap / row : std::numeric_limits<float>::infinity();
    }
    return away;
}

std::vector<int> CCLobby::TilesNear(float rows) const {
    return Within(RowsAway(), rows);
}

std::vector<int> CCLobby::Within(const std::array<float, LOBBY_ITEM_CNT>& away, float rows) {
    std::vector<int> near;
    for (int i = 0; i < LOBBY_ITEM_CNT; ++i)
        if (away[i] <= rows) near.push_back(i);
    return near;
}

void CCLobby::Update() {
    // Unbound tiles are passed over here, since FollowView refreshes them when it binds them.
    for (int i : Drawings::TakePrefetched())
        if (CCLobbyItem* item = aItem[i].Get(); item && item->Bound()) CCLobbyItem::Refresh(item, i, false);
    FollowView();
}

void CCLobby::FollowView() {
    // One measurement serves the binding, the unbinding and the prefetching, so all three work
    // from the same distances.
    const auto away = RowsAway();
    // A quarter row ahead: the list may move further this frame after this runs.
    std::vector<int> unbound;
    for (int i : Within(away, 0.25f))
        if (CCLobbyItem* item = aItem[i].Get(); item && !item->Bound()) unbound.push_back(i);
    if (!unbound.empty()) {
        // The thumbnails are loaded in one call for the whole group before the tiles that show
        // them are refreshed.
        Drawings::LoadThumbs(unbound);
        for (int i : unbound) CCLobbyItem::Refresh(aItem[i].Get(), i, false);
    }
    // Binding starts at 0.25 rows but ends only past 1.25, so a tile at 0.8 keeps the state it
    // has. Small scrolls back and forth therefore don't bind and unbind the same tile repeatedly.
    for (int i = 0; i < LOBBY_ITEM_CNT; ++i)
        if (CCLobbyItem* item = aItem[i].Get(); item && item->Bound() && away[i] > 1.25f) item->Unbind();
    // Prefetching reaches a full row out, past the binding distance, to give pictures a head start
    // before their tiles are bound.
    Drawings::Prefetch(Within(away, 1));
}

void CCLobby::RestoreScroll() {
    Node* content = m_goScrollViewContent.Get();
    if (!content) return;
    // Zero means that no offset is saved; the content then keeps its own place, which becomes the
    // saved one.
    if (m_fScrollViewVal != 0)
        content->localPosition.y = m_fScrollViewVal;
    else
        m_fScrollViewVal = content->localPosition.y;
}

void CCLobby::UpdateUI() {
    CCLobby* lobby = m_This.Get();
    if (!lobby) return;
    if (lobby->m_goCmdMask) lobby->m_goCmdMask->SetActive(false);
    // Every tile is refreshed when it next shows; the reset controls are set now for all.
    for (int i = 0; i < LOBBY_ITEM_CNT; ++i) {
        CCLobbyItem* item = lobby->aItem[i].Get();
        if (!item) continue;
        // Unbinding first makes FollowView below treat the visible tiles as new, so they are
        // refreshed even if they were already showing.
        item->Unbind();
        if (item->m_goReset) item->m_goReset->SetActive(Drawings::HasDrawing(i));
        if (item->m_ResetCmd) item->m_ResetCmd->nVal_0 = i;
    }
    lobby->FollowView();
    UpdateUI_Unlock();
}

void CCLobby::UpdateUI_Unlock() {
    // One clock reading serves all tiles, so locks with equal times can't show different states in
    // one pass.
    int64_t now = LocalTicksNow();
    CCLobby* lobby = m_This.Get();
    if (!lobby) return;
    for (int i = 0; i < LOBBY_ITEM_CNT; ++i) {
        CCLobbyItem* item = lobby->aItem[i].Get();
        if (item && item->m_goUnlock) item->m_goUnlock->SetActive(PictureLocks::IsLocked(Unlocks[i], now));
    }
}

// The mask stays up until etCloseRewardedAd, or until UpdateUI, which also switches it off.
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
