#pragma once

// The colouring stage in the whole app: the fixture and helpers its tests share.

#include "coloring/stage/CCStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/UIMgr.h"
#include "coloring/drawings/CrayonColoringTbl.h"
#include "coloring/fill/Brush.h"
#include "coloring/lobby/CCLobby.h"
#include "common/MsgBox.h"
#include "platform/input/InputState.h"
#include "platform/os/Base64.h"
#include "platform/os/DeviceClock.h"
#include "platform/os/Log.h"
#include "platform/render/Png.h"
#include "platform/resources/Resources.h"
#include "tests/support/AppFixture.h"

namespace stagetest {

using namespace platform;

constexpr int W = 720, H = 864;
inline const Color kWhite{1, 1, 1, 1};
inline const Color kNone{0, 0, 0, 0};

// A colour as the canvas keeps it, in 8 bits per channel.
inline Color AsStored(Color c) {
    auto q = [](float v) { return Texture::ToFloat(Texture::ToByte(v)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

inline std::string Drawing(const Texture& texture) {
    return Base64Encode(EncodePng(texture));
}
inline std::string FilledDrawing(Color color, int width = W, int height = H) {
    Texture texture(width, height);
    texture.Fill(color);
    return Drawing(texture);
}

class CCStageTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Drawings::ResetClassState();
        CCStage::ResetClassState();
        Brush::ResetClassState();
    }

    // Enters picture `a` (resetting it when b = 1) and runs the screen change to its end.
    void Enter(int a, int b = 0) {
        if (!m_app) StartApp();
        CCStage::cmdEnterStage(a, b, "", nullptr);
        m_app->RunFor(0.6);
    }
    void Leave() {
        ASSERT_TRUE(CCStage::m_This) << "no stage to leave";
        CCLobby::cmdEnterLobby(0, 0, "", nullptr);
        m_app->RunFor(0.6);
        ASSERT_FALSE(CCStage::m_This);
    }
    CCStage& Stage() { return *CCStage::Instance(); }
    Node& Root() { return *Stage().m_goCanvasRoot; }
    Texture& Canvas() { return *CCStage::m_texDraw; }
    // Stickers 40 x 30 pixels, so the border cases have round numbers.
    void GiveStickers(size_t count) {
        UIMgr::Instance()->Stickers.assign(count, Sprite::Whole(std::make_shared<Texture>(40, 30)));
    }

    Vec2 ScreenOf(const Node& node, Vec2 local) {
        return Camera::Main()->WorldToScreen(node.LocalToWorld(local));
    }
    Vec2 ScreenOfPixel(int x, int y) {
        return ScreenOf(Stage().m_utDraw->GetNode(), {x + 0.5f - W / 2.0f, y + 0.5f - H / 2.0f});
    }
    void Queue(PointerInput::Kind kind, Vec2 screen, int pointer = 0) {
        m_app->GetEngine().Events().Queue({kind, pointer, screen});
    }
    void Press(Vec2 screen) {
        Queue(PointerInput::Kind::Down, screen);
        m_app->Step();
    }
    void Release(Vec2 screen) {
        Queue(PointerInput::Kind::Up, screen);
        m_app->Step();
    }
    void TapAt(Vec2 screen) {
        Press(screen);
        Release(screen);
    }

    int Effects() {
        int n = 0;
        for (auto& child : Root().Children()) n += child->Name() == "pf_effect000";
        return n;
    }
    int TapSounds() {
        int n = 0;
        for (auto& name : Effect().OneShots()) n += name.find("snd_col_001") != std::string::npos;
        return n;
    }
    struct Placed {
        std::string name;
        float x, y;
        bool operator==(const Placed&) const = default;
    };
    std::vector<Placed> Stickers() {
        std::vector<Placed> out;
        for (auto& child : Stage().m_goSticker->Children())
            out.push_back({child->Name(), child->localPosition.x, child->localPosition.y});
        return out;
    }
};

}  // namespace stagetest
