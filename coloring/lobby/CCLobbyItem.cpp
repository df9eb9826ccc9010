#include "coloring/lobby/CCLobbyItem.h"

#include "coloring/stage/StickerText.h"

#include <string>

#include "app/Cmd.h"
#include "app/UIMgr.h"
#include "coloring/lobby/CCLobby.h"
#include "coloring/stage/CCStage.h"
#include "platform/os/NumberText.h"
#include "platform/resources/Resources.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/Template.h"

using namespace platform;

namespace {
std::string StickerKey(int n) {
    return "COLORING_STICKER_" + FormatInt(n);
}

// A view without a texture would draw its rectangle in its colour; "shows nothing" hides it instead.
void ShowTexture(ImageView* view, const std::shared_ptr<Texture>& texture) {
    if (!view) return;
    view->SetTexture(texture);
    view->GetNode().SetActive(texture != nullptr);
}

// A coordinate of a sticker: a finite number that fits a float, since narrowing anything else is undefined.
}  // namespace

void CCLobbyItem::Fields(FieldBinder& f) {
    f.Ref("m_Cmd", m_Cmd);
    f.Ref("m_utLine", m_utLine);
    f.Ref("m_utDraw", m_utDraw);
    f.Node("m_goReset", m_goReset);
    f.Node("m_goUnlock", m_goUnlock);
    f.Ref("m_ResetCmd", m_ResetCmd);
    f.Ref("m_utResetLine", m_utResetLine);
}

void CCLobbyItem::UpdateUI(CCLobbyItem* item, int nPictureIdx) {
    Refresh(item, nPictureIdx, true);
}

void CCLobbyItem::Refresh(CCLobbyItem* item, int nPictureIdx, bool bDecode) {
    if (!item || !item->Alive()) return;
    item->ShowLine(nPictureIdx);
    item->ShowDrawing(nPictureIdx, bDecode);
    item->ShowStickers(nPictureIdx);
}

void CCLobbyItem::ShowLine(int nPictureIdx) {
    auto it = CCLobby::mapLine.find(nPictureIdx);
    if (it == CCLobby::mapLine.end())
        it = CCLobby::mapLine.emplace(nPictureIdx, Resources::Load<Texture>(CCLobby::LinePath(nPictureIdx)))
                 .first;
    ShowTexture(m_utLine.Get(), it->second);
}

void CCLobbyItem::ShowDrawing(int nPictureIdx, bool bDecode) {
    PrefStore& store = PrefStore::Current();
    if (!store.HasKey(CCLobby::DrawingKey(nPictureIdx))) {
        if (m_goReset) m_goReset->SetActive(false);
        return;
    }
    auto cached = CCLobby::mapColor.find(nPictureIdx);
    if (cached != CCLobby::mapColor.end()) {
        if (m_utDraw) m_utDraw->SetTexture(cached->second);
    } else if (bDecode) {
        if (auto texture = CCLobby::DecodeDrawing(store.GetString(CCLobby::DrawingKey(nPictureIdx)))) {
            if (m_utDraw) m_utDraw->SetTexture(texture);
            CCLobby::mapColor[nPictureIdx] = std::move(texture);
        }
    }
    if (m_goReset) m_goReset->SetActive(true);
    ShowTexture(m_utResetLine.Get(), m_utLine ? m_utLine->GetTexture() : nullptr);
    if (m_ResetCmd) m_ResetCmd->nVal_0 = nPictureIdx;
}

std::vector<CCLobbyItem::Sticker> CCLobbyItem::ParseStickers(std::string_view text) {
    return ParseStickerText(text);
}

void CCLobbyItem::ClearStickers() {
    for (NodeRef& sticker : m_stickers)
        if (sticker) sticker->Destroy();
    m_stickers.clear();
}

// Clears first, also when the list is now empty, so that a sticker removed on the stage leaves the tile.
void CCLobbyItem::ShowStickers(int nPictureIdx) {
    ClearStickers();
    std::vector<Sticker> records = ParseStickers(PrefStore::Current().GetString(StickerKey(nPictureIdx)));
    if (!m_utDraw) return;
    // A number outside the sticker list ends what is drawn.
    for (const Sticker& s : records) {
        Node* sticker = CCStage::CreateSticker(m_utDraw->GetNode(), s.nIdx, s.fX, s.fY);
        if (!sticker) return;
        m_stickers.push_back(sticker);
    }
}
