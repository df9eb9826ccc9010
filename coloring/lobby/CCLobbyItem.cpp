#include "coloring/lobby/CCLobbyItem.h"

#include "app/shell/Cmd.h"
#include "coloring/drawings/Drawings.h"
#include "coloring/fill/StickerText.h"
#include "platform/ui/FieldBinder.h"

using namespace platform;

namespace {
// A view without a texture would draw its rectangle in its colour; "shows nothing" hides it instead.
void ShowTexture(ImageView* view, const std::shared_ptr<Texture>& texture) {
    if (!view) return;
    view->SetTexture(texture);
    view->GetNode().SetActive(texture != nullptr);
}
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
    item->m_bound = true;
}

void CCLobbyItem::Unbind() {
    ShowTexture(m_utLine.Get(), nullptr);
    if (m_utDraw) m_utDraw->SetTexture(nullptr);
    ShowTexture(m_utResetLine.Get(), nullptr);
    ClearStickers();
    m_bound = false;
}

void CCLobbyItem::ShowLine(int nPictureIdx) {
    ShowTexture(m_utLine.Get(), Drawings::LineThumb(nPictureIdx));
}

void CCLobbyItem::ShowDrawing(int nPictureIdx, bool bDecode) {
    if (!Drawings::HasDrawing(nPictureIdx)) {
        if (m_goReset) m_goReset->SetActive(false);
        if (m_utDraw) m_utDraw->SetTexture(nullptr);
        return;
    }
    // A drawing that does not decode leaves the white page under the lines.
    if (m_utDraw) m_utDraw->SetTexture(Drawings::DrawingThumb(nPictureIdx, bDecode));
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
    std::vector<Sticker> records = Drawings::Stickers(nPictureIdx);
    if (!m_utDraw) return;
    // A number outside the sticker list ends what is drawn.
    for (const Sticker& s : records) {
        Node* sticker = Drawings::CreateSticker(m_utDraw->GetNode(), s.nIdx, s.fX, s.fY);
        if (!sticker) return;
        m_stickers.push_back(sticker);
    }
}
