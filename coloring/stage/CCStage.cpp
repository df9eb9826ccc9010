#include "coloring/stage/CCStage.h"

#include "app/shell/UIMgr.h"
#include "coloring/drawings/CrayonColoringTbl.h"
#include "coloring/drawings/PictureLocks.h"
#include "coloring/fill/Brush.h"
#include "common/MsgBox.h"
#include "platform/os/NumberText.h"
#include "platform/resources/Resources.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/Template.h"

using namespace platform;

CCStage::eToolType CCStage::m_eToolType = CCStage::eToolType::Bucket;
int& CCStage::m_nCurStageIdx = Drawings::m_nCurrent;
Ref<CCStage> CCStage::m_This;
int CCStage::m_nTextureWidth = 720;
int CCStage::m_nTextureHeight = 864;
std::shared_ptr<Texture> CCStage::m_texLine;
std::shared_ptr<Texture> CCStage::m_texDraw;
Vec2 CCStage::pickpos;
int CCStage::nCurToolIdx = 0;
int CCStage::nCurToolSubIdx = 0;

void CCStage::ResetClassState() {
    m_This.Reset();
    m_eToolType = eToolType::Bucket;
    nCurToolIdx = 0;
    nCurToolSubIdx = 0;
    pickpos = {0, 0};
    m_texLine.reset();
    m_texDraw.reset();
}

void CCStage::Fields(FieldBinder& f) {
    f.Ref("m_utLine", m_utLine);
    f.Ref("m_utDraw", m_utDraw);
    f.Ref("m_BG", m_BG);
    f.Node("m_goCanvas", m_goCanvas);
    f.Node("m_goSticker", m_goSticker);
    f.Node("m_goCanvasRoot", m_goCanvasRoot);
    f.Node("m_goSubTool", m_goSubTool);
    f.Node("m_goStickerTool", m_goStickerTool);
    f.Ref("title", title);
    f.RefArray("ToolIcons", ToolIcons);
    f.RefArray("SubToolIcons", SubToolIcons);
    f.Node("ToolIconSelect", ToolIconSelect);
    f.Node("SubToolIconSelect", SubToolIconSelect);
    f.SpriteArray("IconSprites", IconSprites);
    f.TextureArray("patterns", patterns);
}

void CCStage::cmdEnterStage(int a, int b, const std::string&, Node*) {
    // A tile whose press animation ends after the unlock box opened is behind the box: it neither opens a
    // picture nor changes the current one, so the box's advert unlocks the picture it shows.
    if (MsgBox::m_This) return;
    int n = a >= 0 && a < Drawings::COUNT ? a : 0;
    m_nCurStageIdx = n;
    if (PictureLocks::IsLocked(n)) {
        MsgBox::Open(eMsgBox::MT_UnlockPicture, n);
        return;
    }
    if (b == 1) Drawings::Delete(n);
    UIMgr::Show(eUI::CrayonColoringStage);
    Brush::SetColor(GetColor(nCurToolIdx, nCurToolSubIdx));
}

void CCStage::Show(bool bShow) {
    if (!bShow) {
        CCStage* stage = m_This.Get();
        if (!stage) return;
        stage->SaveCanvas();
        UIMgr::Close(&stage->GetNode());
        m_This.Reset();
        // The canvas and page stay for the next visit, but nothing draws them until then.
        for (const auto& texture : {m_texDraw, m_texLine})
            if (texture) texture->SetGpu(nullptr);
        return;
    }
    if (!m_This) {
        Node* layer = UIMgr::Canvas_Bot();
        auto tpl = Resources::Load<Template>("00_Prefab/UI/pf_CCStage");
        if (!layer || !tpl) return;
        Node* root = tpl->Instantiate(*layer);
        if (!root) return;
        m_This = root->GetComponent<CCStage>();
        if (!m_This) return;
        Brush::SetColor(Color::Black());
        UIMgr::Open(root, kIgnoreTapsSeconds);
    }
    m_This->UpdateUI();
}

void CCStage::SaveOpenDrawing() {
    if (CCStage* stage = m_This.Get(); stage && stage->Started()) stage->SaveCanvas();
}

void CCStage::UpdateUI() {
    // The page of the last visit goes first, so that two full-size pages are never held at once.
    if (m_utLine) m_utLine->SetTexture(nullptr);
    m_texLine.reset();
    m_texLine = Drawings::Line(m_nCurStageIdx);
    if (m_utLine) m_utLine->SetTexture(m_texLine);
    if (title) {
        const CCData* data = CrayonColoringTbl::GetData(m_nCurStageIdx);
        title->GetNode().SetActive(data != nullptr);
        if (data) title->text = data->strName;
    }
    UpdateUI_IconSelect();
    UpdateUI_Tool();
    UpdateUI_SubTool();
}

void CCStage::Start() {
    if (!m_utDraw) return;
    m_nTextureWidth = static_cast<int>(m_utDraw->GetNode().size.x);
    m_nTextureHeight = static_cast<int>(m_utDraw->GetNode().size.y);
    // The canvas of the last visit goes first, so that two full-size canvases are never held at once.
    m_texDraw.reset();
    LoadCanvas();
    if (!m_texDraw) {
        m_texDraw = std::make_shared<Texture>(m_nTextureWidth, m_nTextureHeight);
        m_texDraw->SetMipmaps(true);
        m_texDraw->SetFilter(Texture::Filter::Point);
        m_texDraw->Fill(Color::White());
        m_texDraw->Apply();
        m_utDraw->SetTexture(m_texDraw);
    }
    ApplyBackgroundRule();
}

void CCStage::ApplyBackgroundRule() {
    if (!m_BG || !m_texDraw) return;
    Color c = m_texDraw->GetPixel(0, 0);
    m_BG->color = {c.r, c.g, c.b, 1};
}

// A drawing of another size than the canvas (the draw view changed between save and load) is scaled to
// the canvas, nearest pixel, so the child's work is kept and the fill's arrays still match.
static std::shared_ptr<Texture> FitToCanvas(std::shared_ptr<Texture> drawing, int w, int h) {
    if (!drawing || (drawing->Width() == w && drawing->Height() == h) || drawing->Width() == 0 ||
        drawing->Height() == 0)
        return drawing;
    auto fitted = std::make_shared<Texture>(w, h);
    auto src = drawing->Bytes();
    auto dst = fitted->Bytes();
    for (int y = 0; y < h; ++y) {
        int sy = y * drawing->Height() / h;
        for (int x = 0; x < w; ++x) {
            int sx = x * drawing->Width() / w;
            std::copy_n(&src[(static_cast<size_t>(sy) * drawing->Width() + sx) * 4], 4,
                        &dst[(static_cast<size_t>(y) * w + x) * 4]);
        }
    }
    fitted->Apply();
    return fitted;
}

void CCStage::LoadCanvas() {
    int n = m_nCurStageIdx;
    if (!Drawings::HasDrawing(n)) return;
    if (auto drawing = FitToCanvas(Drawings::Drawing(n), m_nTextureWidth, m_nTextureHeight)) {
        m_texDraw = drawing;
        m_utDraw->SetTexture(m_texDraw);
    }
    for (const STICKER& s : Drawings::Stickers(n)) {
        if (!Drawings::IsSticker(s.nIdx)) break;
        AddSticker(s.nIdx, s.fX, s.fY);
    }
}

// A new or restored sticker takes the current tool's setting: under the sticker tool a tap removes it,
// under the others it lets the tap through to the drawing.
void CCStage::AddSticker(int index, float x, float y) {
    if (!m_goSticker) return;
    Node* sticker = Drawings::CreateSticker(*m_goSticker, index, x, y);
    if (!sticker) return;
    if (auto* image = sticker->GetComponent<ImageView>())
        image->raycastTarget = m_eToolType == eToolType::Sticker;
}

void CCStage::SaveCanvas() {
    if (!m_utDraw || !m_utDraw->GetTexture()) return;
    std::string text;
    if (m_goSticker) {
        for (auto& child : m_goSticker->Children()) {
            auto* image = child->GetComponent<ImageView>();
            if (!image || !child->ActiveInHierarchy()) continue;
            if (!text.empty()) text += ',';
            text += child->Name() + ',' + FormatFloat(child->localPosition.x) + ',' +
                    FormatFloat(child->localPosition.y);
        }
    }
    Drawings::Save(m_nCurStageIdx, m_utDraw->GetTexture(), text);
}
