#include "app/shell/UIMgr.h"
#include "coloring/stage/CCStage.h"
#include "platform/engine/Engine.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Template.h"
#include "sound/Sound.h"

using namespace platform;

namespace {
constexpr float kTapDistance = 10;
constexpr float kNoTap = 9.9999994e-11f;

// The primary pointer's screen position: the event being delivered, else the mouse.
Vec2 PointerScreen() {
    if (const PointerEventData* e = CurrentPointerEvent()) return e->screenPosition;
    return AppInput().mousePosition;
}
}  // namespace

Vec2 CCStage::TextureCoordinates(Vec2 screen) const {
    if (!m_utDraw) return {-1, -1};
    Vec2 local = ScreenToLocal(m_utDraw->GetNode(), screen);
    return {local.x + m_nTextureWidth / 2.0f, local.y + m_nTextureHeight / 2.0f};
}

void CCStage::etOnPointerDown() {
    pickpos = {0, 0};
    Vec2 screen = PointerScreen();
    Vec2 t = TextureCoordinates(screen);
    if (t.x < 0 || t.x > m_nTextureWidth || t.y < 0 || t.y > m_nTextureHeight || !m_goCanvasRoot) return;
    pickpos = ScreenToLocal(*m_goCanvasRoot, screen);
}

void CCStage::etOnPointerUp() {
    if (pickpos.SqrLength() < kNoTap || !m_goCanvasRoot) return;
    Vec2 screen = PointerScreen();
    Vec2 t = TextureCoordinates(screen);
    if (t.x < 0 || t.x > m_nTextureWidth || t.y < 0 || t.y > m_nTextureHeight) return;
    Vec2 r = ScreenToLocal(*m_goCanvasRoot, screen);
    if ((r - pickpos).Length() > kTapDistance) return;
    if (m_eToolType == eToolType::Sticker) {
        UIMgr* mgr = UIMgr::Instance();
        int k = nCurToolSubIdx;
        if (mgr && m_goSticker && k >= 0 && k < static_cast<int>(mgr->Stickers.size())) {
            Vec2 s = ScreenToLocal(*m_goSticker, screen);
            Vec2 size = mgr->Stickers[k].Size();
            float halfW = m_nTextureWidth / 2.0f, halfH = m_nTextureHeight / 2.0f;
            if (s.x - size.x / 2 < -halfW || s.x + size.x / 2 > halfW || s.y - size.y / 2 < -halfH ||
                s.y + size.y / 2 > halfH)
                return;
            AddSticker(k, s.x, s.y);
        }
    } else {
        // A fill that trips the queue guard throws; the rest of this tap is skipped and the stage goes on.
        PaintBucket(static_cast<int>(t.x), static_cast<int>(t.y));
    }
    pickpos = {0, 0};
    SpawnEffect({r.x, r.y, 0});
    Sound::PlayEffect("snd_col_001");
}

void CCStage::SpawnEffect(Vec3 localPosition) {
    auto tpl = Resources::Load<Template>("00_Prefab/effect/pf_effect000");
    if (!tpl || !m_goCanvasRoot) return;
    if (Node* effect = tpl->Instantiate(*m_goCanvasRoot)) effect->localPosition = localPosition;
}

void CCStage::cmdDeleteSticker(int, int, const std::string&, Node* go) {
    CCStage* stage = m_This.Get();
    if (!stage || !go) return;
    // The effect lives in the canvas root, which zoom and pan leave in place: it goes where the sticker is
    // seen, not at the sticker's position in the moving layer.
    if (stage->m_goCanvasRoot) {
        Vec2 at = stage->m_goCanvasRoot->WorldToLocal(go->LocalToWorld({0, 0}));
        stage->SpawnEffect({at.x, at.y, 0});
    }
    Sound::PlayEffect("snd_col_001");
    go->Destroy();
}
