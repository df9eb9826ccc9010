// The colouring stage as a screen that comes and goes: the taps it ignores in its first 0.3 s, the taps that
// go through it to the grid while it fades out, and the press made before the grid was there.

#include <algorithm>
#include <cstdint>

#include "app/shell/Cmd.h"
#include "tests/coloring/stage/CCStageFixture.h"

namespace stagetest {
namespace {

// A pixel inside the butterfly's body (picture 0), which lies between the grid's first two tiles on screen.
constexpr int kBodyX = 360, kBodyY = 432;

class ScreenInputTest : public CCStageTest {
protected:
    void SetUp() override {
        CCStageTest::SetUp();
        StartApp();
        CCLobby::cmdEnterLobby(0, 0, "", nullptr);
        m_app->RunFor(1);
        m_tile1 = Centre(CCLobby::m_This->aItem[1]->GetNode());
    }
    static Vec2 Centre(const Node& node) {
        Rect r = node.WorldRect();
        return Camera::Main()->WorldToScreen({r.x + r.w / 2, r.y + r.h / 2});
    }
    // Picture 0 entered from the grid and settled, reset to white, with the red crayon.
    void EnterPicture0() {
        Enter(0, 1);
        CCStage::cmdSelectColor(1, 0, "", nullptr);
        ASSERT_EQ(Canvas().GetPixel(kBodyX, kBodyY), kWhite);
    }
    bool Painted(const Texture& canvas) const { return canvas.GetPixel(kBodyX, kBodyY) != kWhite; }

    Vec2 m_tile1;  // where the grid shows picture 1's tile
};

// The second tap of a slow double tap on a tile lands on the stage that tile opened, a few frames old.
TEST_F(ScreenInputTest, StageIgnoresPressesInItsFirst03Seconds) {
    for (int lateFrames : {-1, 0, 1}) {
        SCOPED_TRACE(testing::Message() << "pressed " << lateFrames << " frames from 0.3 s");
        CCStage::cmdSelectColor(1, 0, "", nullptr);
        double t0 = Now();
        CCStage::cmdEnterStage(0, 1, "", nullptr);
        Frames(1);
        ASSERT_TRUE(CCStage::m_This && Stage().Started());
        Vec2 body = ScreenOfPixel(kBodyX, kBodyY);
        int sounds = TapSounds();
        RunUntil(t0 + 0.3 + (lateFrames - 1) * kFrame);
        TapAt(body);  // pressed on the frame of 0.3 s + lateFrames
        EXPECT_EQ(Painted(Canvas()), lateFrames >= 0);
        EXPECT_EQ(TapSounds() - sounds, lateFrames >= 0 ? 1 : 0);
        Leave();
    }
}

// The stage fades out above the grid for 0.4 s after the child went back; a tap on the grid then is the
// grid's, not the hidden stage's, whose canvas is still the picture's drawing as the tiles are made from it.
TEST_F(ScreenInputTest, TapOnTheGrid03SecondsAfterLeavingLeavesTheHiddenDrawingAlone) {
    EnterPicture0();
    Vec2 body = ScreenOfPixel(kBodyX, kBodyY);
    std::shared_ptr<Texture> canvas = CCStage::m_texDraw;
    int sounds = TapSounds();
    double t0 = Now();
    CCLobby::cmdEnterLobby(0, 0, "", nullptr);
    RunUntil(t0 + 0.3 - kFrame);
    TapAt(body);
    m_app->RunFor(1);
    EXPECT_FALSE(Painted(*canvas));
    ASSERT_EQ(Drawings::Drawing(0, false), canvas) << "the drawing the grid's tile images are made from";
    EXPECT_EQ(TapSounds(), sounds);
    EXPECT_EQ(UIMgr::m_CurUI, eUI::CrayonColoringLobby);

    // The same 0.3 s later on a tile: it opens its picture.
    EnterPicture0();
    t0 = Now();
    CCLobby::cmdEnterLobby(0, 0, "", nullptr);
    RunUntil(t0 + 0.3 - kFrame);
    TapAt(m_tile1);
    m_app->RunFor(1);
    EXPECT_EQ(UIMgr::m_CurUI, eUI::CrayonColoringStage);
    EXPECT_EQ(CCStage::m_nCurStageIdx, 1);
}

// The back button's click shows the grid in the middle of the frame's input; a press queued after it in the
// same frame (a quick second tap) was made before the grid was there and is a tap on nothing.
TEST_F(ScreenInputTest, PressInTheFrameTheGridAppearedIsNotATapOnIt) {
    EnterPicture0();
    Node* back = Stage().GetNode().Find("TopBar/Back");
    ASSERT_TRUE(back && back->GetComponent<Cmd>() && back->GetComponent<Cmd>()->cmd == eCmd::CC_EnterLobby);
    std::shared_ptr<Texture> canvas = CCStage::m_texDraw;
    Vec2 backAt = Centre(*back);
    Queue(PointerInput::Kind::Down, backAt);
    m_app->Step();
    Queue(PointerInput::Kind::Up, backAt);
    Queue(PointerInput::Kind::Down, m_tile1);
    m_app->Step();
    ASSERT_EQ(UIMgr::m_CurUI, eUI::CrayonColoringLobby) << "the back button acted";
    Queue(PointerInput::Kind::Up, m_tile1);
    m_app->Step();
    m_app->RunFor(1);
    EXPECT_EQ(UIMgr::m_CurUI, eUI::CrayonColoringLobby) << "the tile took no tap";
    EXPECT_FALSE(CCStage::m_This);
    EXPECT_TRUE(std::all_of(canvas->Bytes().begin(), canvas->Bytes().end(), [](uint8_t b) {
        return b == 255;
    })) << "the stage that was leaving took no tap either";
}

}  // namespace
}  // namespace stagetest
