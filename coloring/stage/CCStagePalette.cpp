#include "coloring/fill/Brush.h"
#include "coloring/fill/ColorTable.h"
#include "coloring/stage/CCStage.h"

using namespace platform;

Color CCStage::GetColor(int nIdx, int nSubIdx) {
    return ColorTable::Get(nIdx, nSubIdx);
}

void CCStage::cmdSelectColor(int a, int, const std::string&, Node*) {
    nCurToolIdx = a;
    nCurToolSubIdx = a == 0 ? 0 : 5;
    m_eToolType = a == TOOL_PATTERN_0 || a == TOOL_PATTERN_1 ? eToolType::Pattern
                  : a == TOOL_STICKER                        ? eToolType::Sticker
                                                             : eToolType::Bucket;
    Brush::SetColor(GetColor(nCurToolIdx, nCurToolSubIdx));
    CCStage* stage = m_This.Get();
    if (!stage) return;
    stage->UpdateUI();
    Color c = stage->m_texDraw ? stage->m_texDraw->GetPixel(0, 0) : Color::White();
    if (m_eToolType == eToolType::Sticker) {
        // A grey that stands out from the drawing's corner, so the stickers are easy to see and tap.
        if (stage->m_BG)
            stage->m_BG->color =
                c.r + c.g + c.b > 1.5f ? Color{0.25f, 0.25f, 0.25f, 1} : Color{0.75f, 0.75f, 0.75f, 1};
        stage->SetStickersTappable(true);
    } else {
        stage->ApplyBackgroundRule();
        stage->SetStickersTappable(false);
    }
}

void CCStage::SetStickersTappable(bool tappable) {
    if (!m_goSticker) return;
    std::vector<ImageView*> images;
    m_goSticker->GetComponentsInChildren(images, false);
    for (ImageView* image : images) image->raycastTarget = tappable;
}

void CCStage::cmdSelectSubColor(int a, int, const std::string&, Node*) {
    nCurToolSubIdx = a;
    if (m_eToolType != eToolType::Sticker) Brush::SetColor(GetColor(nCurToolIdx, nCurToolSubIdx));
    if (CCStage* stage = m_This.Get()) stage->UpdateUI();
}

void CCStage::UpdateUI_IconSelect() {
    if (nCurToolIdx >= 0 && nCurToolIdx < TOOL_CNT && ToolIconSelect && nCurToolIdx < int(ToolIcons.size()) &&
        ToolIcons[nCurToolIdx])
        ToolIconSelect->localPosition = ToolIcons[nCurToolIdx]->GetNode().localPosition;
    if (!SubToolIconSelect) return;
    if (m_eToolType == eToolType::Sticker) {
        SubToolIconSelect->SetActive(false);
        return;
    }
    SubToolIconSelect->SetActive(true);
    if (nCurToolSubIdx >= 0 && nCurToolSubIdx < SUB_TOOL_CNT && nCurToolSubIdx < int(SubToolIcons.size()) &&
        SubToolIcons[nCurToolSubIdx])
        SubToolIconSelect->localPosition = SubToolIcons[nCurToolSubIdx]->GetNode().localPosition;
}

void CCStage::UpdateUI_Tool() {
    for (int i = 0; i < ColorTable::kFamilies && i < int(ToolIcons.size()); ++i)
        if (ToolIcons[i]) ToolIcons[i]->color = i == 0 ? GetColor(0, 0) : GetColor(i, 5);
}

void CCStage::UpdateUI_SubTool() {
    if (m_eToolType == eToolType::Sticker) {
        if (m_goSubTool) m_goSubTool->SetActive(false);
        if (m_goStickerTool) m_goStickerTool->SetActive(true);
        return;
    }
    if (m_goSubTool) m_goSubTool->SetActive(true);
    if (m_goStickerTool) m_goStickerTool->SetActive(false);
    auto icon = [this](size_t i) { return i < IconSprites.size() ? IconSprites[i] : Sprite{}; };
    for (int k = 0; k < SUB_TOOL_CNT && k < int(SubToolIcons.size()); ++k) {
        ImageView* view = SubToolIcons[k].Get();
        if (!view) continue;
        if (nCurToolIdx == TOOL_PATTERN_0 || nCurToolIdx == TOOL_PATTERN_1) {
            // IconSprites[0] is the plain swatch; the icons of the two pattern sets follow it.
            view->sprite = icon(1 + k + (nCurToolIdx == TOOL_PATTERN_1 ? PATTERN_OFFSET_1 : 0));
            view->color = Color::White();
        } else {
            view->sprite = icon(0);
            view->color = GetColor(nCurToolIdx, k);
        }
    }
}
