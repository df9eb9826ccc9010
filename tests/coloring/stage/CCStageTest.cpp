// The colouring stage in the whole app: entering a picture, the tools and the drawing colour, the rows,
// pinch, wheel and pan, taps and stickers, and the saved drawing with its stickers.

#include "coloring/stage/CCStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/UIMgr.h"
#include "coloring/lobby/CCLobby.h"
#include "coloring/lobby/CrayonColoringTbl.h"
#include "coloring/stage/Brush.h"
#include "common/MsgBox.h"
#include "platform/input/InputState.h"
#include "platform/os/Base64.h"
#include "platform/os/DeviceClock.h"
#include "platform/os/Log.h"
#include "platform/render/Png.h"
#include "platform/resources/Resources.h"
#include "tests/app/AppFixture.h"

using namespace platform;

namespace {

constexpr int W = 720, H = 864;
const Color kWhite{1, 1, 1, 1};
const Color kNone{0, 0, 0, 0};

// A colour as the canvas keeps it, in 8 bits per channel.
Color AsStored(Color c) {
    auto q = [](float v) { return Texture::ToFloat(Texture::ToByte(v)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

std::string Drawing(const Texture& texture) {
    return Base64Encode(EncodePng(texture));
}
std::string FilledDrawing(Color color, int width = W, int height = H) {
    Texture texture(width, height);
    texture.Fill(color);
    return Drawing(texture);
}

class CCStageTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        CCLobby::mapColor.clear();
        CCStage::nCurToolIdx = 0;
        CCStage::nCurToolSubIdx = 0;
        CCStage::m_eToolType = CCStage::eToolType::Bucket;
        CCStage::pickpos = {0, 0};
        Brush::nDrawColorIdx = 0;
        InputState::Current() = {};
    }
    void TearDown() override {
        InputState::Current() = {};
        AppFixture::TearDown();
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

// --- The colour table ---------------------------------------------------------------------------------

// The 108 shades as the description lists them: a row per shade, "r g b" for each of the nine families.
const char* const kShadeTable = R"(
| 0 | 0.99 0.99 0.99 | 1 0.93 0.93 | 1 0.96 0.91 | 1 0.99 0.9 | 0.91 1 0.9 | 0.9 0.93 1 | 0.91 0.99 1 | 0.99 0.91 1 | 1 0.91 0.96 |
| 1 | 0.9 0.9 0.9 | 1 0.86 0.86 | 1 0.91 0.8 | 1 0.98 0.8 | 0.87 1 0.85 | 0.85 0.91 1 | 0.79 0.98 1 | 0.99 0.84 1 | 1 0.86 0.93 |
| 2 | 0.81 0.81 0.81 | 1 0.77 0.77 | 1 0.87 0.68 | 1 0.98 0.63 | 0.75 1 0.73 | 0.72 0.82 1 | 0.63 0.97 1 | 0.98 0.7 1 | 1 0.79 0.89 |
| 3 | 0.72 0.72 0.72 | 1 0.58 0.58 | 1 0.77 0.45 | 1 0.96 0.42 | 0.54 1 0.5 | 0.47 0.67 1 | 0.48 0.96 1 | 0.98 0.45 1 | 1 0.58 0.79 |
| 4 | 0.63 0.63 0.63 | 1 0.32 0.32 | 1 0.67 0.22 | 1 0.96 0.29 | 0.36 1 0.3 | 0.2 0.5 1 | 0.31 0.96 1 | 0.97 0.25 1 | 1 0.3 0.66 |
| 5 | 0.54 0.54 0.54 | 1 0 0 | 1 0.58 0 | 1 0.94 0 | 0.07 1 0 | 0 0.37 1 | 0 0.94 1 | 0.96 0 1 | 1 0 0.51 |
| 6 | 0.45 0.45 0.45 | 0.85 0 0 | 0.87 0.51 0 | 0.86 0.81 0 | 0.05 0.82 0 | 0 0.31 0.83 | 0 0.8 0.85 | 0.8 0 0.83 | 0.84 0 0.43 |
| 7 | 0.36 0.36 0.36 | 0.69 0 0 | 0.7 0.41 0 | 0.76 0.71 0 | 0.05 0.7 0 | 0 0.24 0.65 | 0 0.65 0.69 | 0.66 0 0.69 | 0.69 0 0.36 |
| 8 | 0.27 0.27 0.27 | 0.5 0 0 | 0.54 0.32 0 | 0.54 0.51 0 | 0.03 0.54 0 | 0 0.19 0.5 | 0 0.49 0.52 | 0.52 0 0.54 | 0.5 0 0.26 |
| 9 | 0.18 0.18 0.18 | 0.33 0 0 | 0.4 0.23 0 | 0.36 0.34 0 | 0.02 0.32 0 | 0 0.14 0.38 | 0 0.3 0.32 | 0.36 0 0.38 | 0.36 0 0.18 |
| 10 | 0.09 0.09 0.09 | 0.26 0 0 | 0.3 0.18 0 | 0.22 0.21 0 | 0.01 0.2 0 | 0 0.11 0.29 | 0 0.21 0.23 | 0.28 0 0.29 | 0.27 0 0.14 |
| 11 | 0 0 0 | 0.12 0 0 | 0.15 0.09 0 | 0.1 0.1 0 | 0 0.12 0 | 0 0.05 0.14 | 0 0.14 0.15 | 0.17 0 0.18 | 0.16 0 0.08 |
)";

TEST(ColorTableTest, All108ShadesMatchTheTableAndOtherPairsAreClear) {
    std::istringstream lines(kShadeTable);
    std::string line;
    int rows = 0;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        std::vector<std::string> cells;
        std::istringstream cellStream(line.substr(1));
        for (std::string cell; std::getline(cellStream, cell, '|');)
            if (cell.find_first_not_of(' ') != std::string::npos) cells.push_back(cell);
        ASSERT_EQ(cells.size(), 10u) << line;
        int shade = std::stoi(cells[0]);
        EXPECT_EQ(shade, rows);
        for (int family = 0; family < 9; ++family) {
            std::istringstream rgb(cells[family + 1]);
            std::string r, g, b;
            rgb >> r >> g >> b;
            Color want{std::stof(r), std::stof(g), std::stof(b), 1};
            EXPECT_EQ(CCStage::GetColor(family, shade), want) << "family " << family << ", shade " << shade;
        }
        ++rows;
    }
    EXPECT_EQ(rows, 12);
    for (auto [family, shade] : {std::pair{9, 0}, {0, 12}, {-1, 3}, {0, -1}, {8, 12}, {100, 100}})
        EXPECT_EQ(CCStage::GetColor(family, shade), kNone) << family << ", " << shade;
}

TEST(BrushTest, PaletteColoursUntilSetColorThenTheFreeColour) {
    const Color palette[] = {Brush::m_Color_0, Brush::m_Color_1, Brush::m_Color_2, Brush::m_Color_3,
                             Brush::m_Color_4, Brush::m_Color_5, Brush::m_Color_6};
    const int bytes[7][3] = {{255, 70, 70},  {255, 160, 40}, {255, 230, 30}, {50, 210, 100},
                             {40, 150, 255}, {90, 100, 255}, {230, 80, 230}};
    for (int i = 0; i < 7; ++i) {
        Brush::nDrawColorIdx = i;
        EXPECT_EQ(Brush::DrawColor(), palette[i]);
        EXPECT_EQ(Brush::DrawColor(),
                  (Color{bytes[i][0] / 255.0f, bytes[i][1] / 255.0f, bytes[i][2] / 255.0f, 1}));
    }
    Brush::SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(Brush::nDrawColorIdx, -1);
    EXPECT_EQ(Brush::DrawColor(), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
}

// --- Tools, the drawing colour and the rows -------------------------------------------------------------

struct ToolCase {
    const char* name;
    int tool;
    int sub;
    CCStage::eToolType kind;
    Color color;
};

class ToolRuleTest : public CCStageTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(ToolRuleTest, ChoosingAToolSetsShadeKindColourMarksAndRows) {
    const ToolCase& c = GetParam();
    Enter(0);
    CCStage::cmdSelectColor(3, 0, "", nullptr);  // the marks start somewhere else than the case's place
    Vec3 toolMarkBefore = Stage().ToolIconSelect->localPosition;
    CCStage::cmdSelectColor(c.tool, 0, "", nullptr);
    EXPECT_EQ(CCStage::nCurToolIdx, c.tool);
    EXPECT_EQ(CCStage::nCurToolSubIdx, c.sub);
    EXPECT_EQ(CCStage::m_eToolType, c.kind);
    EXPECT_EQ(Brush::DrawColor(), c.color);

    CCStage& s = Stage();
    if (c.tool >= 0 && c.tool < 12)
        EXPECT_EQ(s.ToolIconSelect->localPosition, s.ToolIcons[c.tool]->GetNode().localPosition);
    else
        EXPECT_EQ(s.ToolIconSelect->localPosition, toolMarkBefore) << "the tool mark stays";
    bool sticker = c.kind == CCStage::eToolType::Sticker;
    EXPECT_EQ(s.SubToolIconSelect->ActiveSelf(), !sticker);
    EXPECT_EQ(s.m_goSubTool->ActiveSelf(), !sticker);
    EXPECT_EQ(s.m_goStickerTool->ActiveSelf(), sticker);
    if (sticker) return;
    EXPECT_EQ(s.SubToolIconSelect->localPosition, s.SubToolIcons[c.sub]->GetNode().localPosition);
    for (int k = 0; k < 12; ++k) {
        const ImageView& icon = *s.SubToolIcons[k];
        if (c.tool == 9 || c.tool == 10) {
            EXPECT_EQ(icon.sprite, s.IconSprites[k + (c.tool == 9 ? 1 : 13)]) << k;
            EXPECT_EQ(icon.color, kWhite) << k;
        } else {
            EXPECT_EQ(icon.sprite, s.IconSprites[0]) << k;
            EXPECT_EQ(icon.color, CCStage::GetColor(c.tool, k)) << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolRuleTest,
    ::testing::Values(ToolCase{"Greys", 0, 0, CCStage::eToolType::Bucket, {0.99f, 0.99f, 0.99f, 1}},
                      ToolCase{"Reds", 1, 5, CCStage::eToolType::Bucket, {1, 0, 0, 1}},
                      ToolCase{"Greens", 4, 5, CCStage::eToolType::Bucket, {0.07f, 1, 0, 1}},
                      ToolCase{"Pinks", 8, 5, CCStage::eToolType::Bucket, {1, 0, 0.51f, 1}},
                      ToolCase{"FirstPatterns", 9, 5, CCStage::eToolType::Pattern, kNone},
                      ToolCase{"SecondPatterns", 10, 5, CCStage::eToolType::Pattern, kNone},
                      ToolCase{"Stickers", 11, 5, CCStage::eToolType::Sticker, kNone},
                      ToolCase{"Twelve", 12, 5, CCStage::eToolType::Bucket, kNone},
                      ToolCase{"MinusOne", -1, 5, CCStage::eToolType::Bucket, kNone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CCStageTest, ToolRowShowsEachFamilysHueAndLeavesTheOtherToolsAlone) {
    Enter(0);
    CCStage& s = Stage();
    std::vector<Color> templateLook;
    for (int i = 9; i < 12; ++i) templateLook.push_back(s.ToolIcons[i]->color);
    CCStage::cmdSelectColor(6, 0, "", nullptr);
    EXPECT_EQ(s.ToolIcons[0]->color, CCStage::GetColor(0, 0));
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(s.ToolIcons[i]->color, CCStage::GetColor(i, 5)) << i;
    for (int i = 9; i < 12; ++i) EXPECT_EQ(s.ToolIcons[i]->color, templateLook[i - 9]) << i;
}

TEST_F(CCStageTest, ChoosingAShadeSetsTheColourAndMovesTheMarkOnlyWithinTheRow) {
    Enter(0);
    EXPECT_EQ(Brush::DrawColor(), (Color{0.99f, 0.99f, 0.99f, 1})) << "entering takes tool 0, shade 0";
    CCStage::cmdSelectColor(5, 0, "", nullptr);
    CCStage::cmdSelectSubColor(8, 0, "", nullptr);
    EXPECT_EQ(CCStage::nCurToolSubIdx, 8);
    EXPECT_EQ(Brush::DrawColor(), (Color{0, 0.19f, 0.5f, 1}));
    Vec3 mark = Stage().SubToolIconSelect->localPosition;
    EXPECT_EQ(mark, Stage().SubToolIcons[8]->GetNode().localPosition);

    CCStage::cmdSelectSubColor(12, 0, "", nullptr);
    EXPECT_EQ(Brush::DrawColor(), kNone);
    EXPECT_EQ(Stage().SubToolIconSelect->localPosition, mark);

    // Under the sticker tool a sticker number changes the sub index only.
    CCStage::cmdSelectColor(2, 0, "", nullptr);
    CCStage::cmdSelectColor(11, 0, "", nullptr);
    Brush::SetColor({0.3f, 0.4f, 0.5f, 1});
    CCStage::cmdSelectSubColor(17, 0, "", nullptr);
    EXPECT_EQ(CCStage::nCurToolSubIdx, 17);
    EXPECT_EQ(Brush::DrawColor(), (Color{0.3f, 0.4f, 0.5f, 1}));

    // The next visit starts with the last choice.
    CCStage::cmdSelectColor(7, 0, "", nullptr);
    CCStage::cmdSelectSubColor(2, 0, "", nullptr);
    Leave();
    Enter(1);
    EXPECT_EQ(Brush::DrawColor(), CCStage::GetColor(7, 2));
    EXPECT_EQ(Stage().SubToolIconSelect->localPosition, Stage().SubToolIcons[2]->GetNode().localPosition);
}

TEST_F(CCStageTest, StickerToolGreysTheBackgroundAgainstTheCornerAndMakesStickersTappable) {
    struct Case {
        Color corner;
        Color grey;
    };
    for (const Case& c :
         {Case{kWhite, {0.25f, 0.25f, 0.25f, 1}}, Case{{0.4f, 0.4f, 0.4f, 1}, {0.75f, 0.75f, 0.75f, 1}},
          Case{{0.6f, 0.6f, 0.6f, 1}, {0.25f, 0.25f, 0.25f, 1}}}) {
        SCOPED_TRACE(c.corner.r);
        Prefs().SetString("COLORING_0", FilledDrawing(c.corner));
        Prefs().SetString("COLORING_STICKER_0", "0,10,20,1,-30,40");
        CCLobby::mapColor.clear();
        Enter(0);
        Color corner = Canvas().GetPixel(0, 0);
        EXPECT_EQ(Stage().m_BG->color, (Color{corner.r, corner.g, corner.b, 1})) << "set-up";
        auto tappable = [&] {
            int n = 0;
            for (auto& child : Stage().m_goSticker->Children())
                n += child->GetComponent<ImageView>()->raycastTarget;
            return n;
        };
        ASSERT_EQ(Stage().m_goSticker->Children().size(), 2u);
        EXPECT_EQ(tappable(), 0);

        CCStage::cmdSelectColor(11, 0, "", nullptr);
        EXPECT_EQ(Stage().m_BG->color, c.grey);
        EXPECT_EQ(tappable(), 2);
        CCStage::cmdSelectSubColor(3, 0, "", nullptr);
        EXPECT_EQ(Stage().m_BG->color, c.grey) << "a sticker choice keeps the background";

        CCStage::cmdSelectColor(4, 0, "", nullptr);
        EXPECT_EQ(Stage().m_BG->color, (Color{corner.r, corner.g, corner.b, 1}));
        EXPECT_EQ(tappable(), 0);
        Leave();
    }
}

struct PatternCase {
    int tool, sub, pattern;  // pattern -1: none, nothing changes
};

TEST_F(CCStageTest, PatternToolsFillWithTheirSetsPatternAndTheBackgroundFollows) {
    Enter(0);
    for (PatternCase c : {PatternCase{9, 3, 3}, PatternCase{10, 3, 15}, PatternCase{10, 5, 17},
                          PatternCase{9, 0, 0}, PatternCase{10, 12, -1}, PatternCase{9, -1, -1}}) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << ", button " << c.sub);
        CCStage::cmdSelectColor(1, 0, "", nullptr);
        Stage().PaintBucket(5, 5);  // red first, so any pattern shows
        CCStage::cmdSelectColor(c.tool, 0, "", nullptr);
        CCStage::cmdSelectSubColor(c.sub, 0, "", nullptr);
        Stage().PaintBucket(5, 5);
        if (c.pattern < 0) {
            EXPECT_EQ(Canvas().GetPixel(5, 5), (Color{1, 0, 0, 1}));
            continue;
        }
        const Texture& pattern = *Stage().patterns[c.pattern];
        for (auto [x, y] : {std::pair{5, 5}, {0, 0}, {W - 1, 2}, {3, H - 1}})
            EXPECT_EQ(Canvas().GetPixel(x, y), pattern.GetPixel(x % pattern.Width(), y % pattern.Height()))
                << x << ", " << y;
        Color corner = pattern.GetPixel(0, 0);
        EXPECT_EQ(Stage().m_BG->color, (Color{corner.r, corner.g, corner.b, 1}));
    }
}

// --- Entering a picture ---------------------------------------------------------------------------------

TEST_F(CCStageTest, IndexOutsideThePicturesEntersPictureZeroWithItsLineImageAndTitle) {
    struct Case {
        int a;
        int picture;
        const char* line;
    };
    for (const Case& c : {Case{80, 0, "Texture/Coloring/cc000_00"}, Case{200, 0, "Texture/Coloring/cc000_00"},
                          Case{-1, 0, "Texture/Coloring/cc000_00"}, Case{5, 5, "Texture/Coloring/cc000_05"},
                          Case{42, 42, "Texture/Coloring/cc000_42"}}) {
        SCOPED_TRACE(c.a);
        CCLobby::Unlocks[c.picture] = -1;
        Enter(c.a);
        ASSERT_TRUE(CCStage::m_This);
        EXPECT_EQ(CCStage::m_nCurStageIdx, c.picture);
        EXPECT_EQ(UIMgr::m_CurUI, eUI::CrayonColoringStage);
        auto line = Resources::Load<Texture>(c.line);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(CCStage::m_texLine, line);
        EXPECT_EQ(Stage().m_utLine->GetTexture(), line);
        EXPECT_EQ(Stage().title->text, CrayonColoringTbl::GetData(c.picture)->strName);
        EXPECT_TRUE(Stage().title->GetNode().ActiveSelf());
        Leave();
    }
}

TEST_F(CCStageTest, LockedPictureOffersTheUnlockShowsNoStageAndDeletesNothingEvenWithReset) {
    constexpr int64_t kNow = 638000000000000000;
    ScopedTicksSource clock([] { return kNow; });
    StartApp();
    struct Case {
        int64_t unlock;
        bool opens;
    };
    for (const Case& c :
         {Case{0, false}, Case{kNow - 1, false}, Case{kNow, true}, Case{kNow + 1, true}, Case{-1, true}}) {
        SCOPED_TRACE(c.unlock);
        CCLobby::Unlocks[20] = c.unlock;
        Prefs().SetString("COLORING_20", FilledDrawing({0, 0, 1, 1}));
        Prefs().SetString("COLORING_STICKER_20", "0,0,0");
        CCStage::m_nCurStageIdx = 3;
        Enter(20, c.opens ? 0 : 1);
        EXPECT_EQ(CCStage::m_nCurStageIdx, 20);
        EXPECT_EQ(bool(CCStage::m_This), c.opens);
        EXPECT_EQ(UIMgr::m_CurUI == eUI::CrayonColoringStage, c.opens);
        EXPECT_TRUE(Prefs().HasKey("COLORING_20"));
        EXPECT_TRUE(Prefs().HasKey("COLORING_STICKER_20"));
        EXPECT_EQ(bool(MsgBox::m_This), !c.opens) << "the unlock offer";
        if (c.opens) {
            Leave();
            continue;
        }
        EXPECT_EQ(MsgBox::m_eType, eMsgBox::MT_UnlockPicture);
        EXPECT_EQ(MsgBox::m_nVal_0, 20);
        MsgBox::cmdCloseMsgBox(0, 0, "", nullptr);
        m_app->RunFor(0.6);
        ASSERT_FALSE(MsgBox::m_This);
    }
}

TEST_F(CCStageTest, ResetShowsAWhiteCanvasWithoutStickersThoughTheOldDrawingIsCached) {
    Enter(2);
    GiveStickers(3);
    CCStage::cmdSelectColor(1, 0, "", nullptr);
    Stage().PaintBucket(10, 10);
    CCStage::cmdSelectColor(11, 0, "", nullptr);
    CCStage::cmdSelectSubColor(2, 0, "", nullptr);
    TapAt(ScreenOfPixel(360, 432));
    ASSERT_EQ(Stickers().size(), 1u);
    Leave();
    ASSERT_EQ(CCLobby::mapColor.count(2), 1u);
    std::shared_ptr<Texture> cached = CCLobby::mapColor[2];

    Enter(2, 1);
    EXPECT_NE(CCStage::m_texDraw, cached);
    EXPECT_EQ(Canvas().GetPixel(10, 10), kWhite);
    EXPECT_TRUE(Stickers().empty());
    EXPECT_FALSE(Prefs().HasKey("COLORING_2"));
    EXPECT_FALSE(Prefs().HasKey("COLORING_STICKER_2"));
}

// --- Gestures -----------------------------------------------------------------------------------------

class GestureTest : public CCStageTest {
protected:
    void SetUp() override {
        CCStageTest::SetUp();
        Enter(0);
    }
    Node& Movable() { return *Stage().m_goCanvas; }
    float Scale() { return Movable().localScale.x; }
    void SetScale(float s) { Movable().localScale = Vec3::Uniform(s); }
    // Touches at screen positions with their movement of this frame.
    void Touches(std::vector<std::pair<Vec2, Vec2>> touches) {
        InputState& in = InputState::Current();
        in.touches.clear();
        int id = 1;
        for (auto [position, delta] : touches) in.touches.push_back({id++, position, delta});
    }
};

TEST_F(GestureTest, PinchChangesTheScaleByTheDistanceWithinOneToFifteen) {
    struct Case {
        float from;
        float spread;  // change of the distance between the fingers, in pixels
        float to;
    };
    for (const Case& c : {Case{1, 100, 1.5f}, Case{2, -100, 1.5f}, Case{15, 40, 15}, Case{1, -40, 1},
                          Case{14.9f, 100, 15}, Case{1.2f, -100, 1}, Case{3, 0, 3}}) {
        SCOPED_TRACE(testing::Message() << c.from << " spread " << c.spread);
        SetScale(c.from);
        Touches({{{300 - c.spread / 2, 600}, {-c.spread / 2, 0}},
                 {{420 + c.spread / 2, 600}, {c.spread / 2, 0}}});
        Stage().etDrag();
        EXPECT_FLOAT_EQ(Scale(), c.to);
        EXPECT_EQ(Movable().localScale, Vec3::Uniform(Scale()));
    }
    // Both fingers move the same way: the distance stays, the scale is untouched to the last bit.
    SetScale(2.345678f);
    Touches({{{310, 620}, {10, 20}}, {{430, 620}, {10, 20}}});
    Stage().etDrag();
    EXPECT_EQ(Scale(), 2.345678f);
}

TEST_F(GestureTest, DragKeepsTheGrabPointUnderTouchZeroAndThreeTouchesDoNotZoom) {
    Touches({{{360, 700}, {}}});
    Stage().etBeginDrag();
    Vec2 grab = Stage().offset;
    SetScale(3);
    Touches({{{420, 760}, {60, 60}}, {{100, 100}, {0, 0}}, {{600, 200}, {-80, 0}}});
    Stage().etDrag();
    EXPECT_EQ(Scale(), 3) << "three touches";
    Vec2 l = ScreenToLocal(Root(), {420, 760});
    EXPECT_FLOAT_EQ(Movable().localPosition.x, l.x - 3 * grab.x);
    EXPECT_FLOAT_EQ(Movable().localPosition.y, l.y - 3 * grab.y);
    EXPECT_EQ(Movable().localPosition.z, 0);
    // The grabbed drawing point is where the finger is.
    Vec2 under = ScreenToLocal(Movable(), {420, 760});
    EXPECT_NEAR(under.x, grab.x, 1e-3);
    EXPECT_NEAR(under.y, grab.y, 1e-3);
}

TEST_F(GestureTest, PanFiguresAtScaleTwo) {
    Vec2 at = ScreenOf(Root(), {300, 0});
    for (auto [grab, x] : {std::pair{Vec2{50, 0}, 200.0f}, {Vec2{0, 0}, 300.0f}}) {
        SetScale(2);
        Stage().offset = grab;
        InputState::Current().mouseButton = true;
        InputState::Current().mousePosition = at;
        Stage().etDrag();
        EXPECT_NEAR(Movable().localPosition.x, x, 1e-3);
        EXPECT_NEAR(Movable().localPosition.y, 0, 1e-3);
        EXPECT_EQ(Movable().localPosition.z, 0);
    }
}

TEST_F(GestureTest, PinchMovesThroughThePanStepWhileTheWheelZoomsAboutThePivot) {
    Movable().localPosition = {20, -30, 0};
    Stage().offset = {10, 5};
    Touches({{{250, 600}, {-50, 0}}, {{450, 600}, {50, 0}}});
    Stage().etDrag();
    EXPECT_FLOAT_EQ(Scale(), 1.5f);
    Vec2 l = ScreenToLocal(Root(), {250, 600});
    EXPECT_FLOAT_EQ(Movable().localPosition.x, l.x - 1.5f * 10);
    EXPECT_FLOAT_EQ(Movable().localPosition.y, l.y - 1.5f * 5);

    Vec3 before = Movable().localPosition;
    InputState::Current().touches.clear();
    for (auto [from, wheel, to] : {std::tuple{1.0f, 1.0f, 1.2f},
                                   {2.0f, -1.0f, 1.8f},
                                   {14.9f, 1.0f, 15.0f},
                                   {1.1f, -1.0f, 1.0f},
                                   {5.0f, 3.0f, 5.6f}}) {
        SetScale(from);
        InputState::Current().wheel = wheel;
        Stage().etScroll();
        EXPECT_FLOAT_EQ(Scale(), to) << from << " wheel " << wheel;
        EXPECT_EQ(Movable().localPosition, before);
    }
}

TEST_F(GestureTest, WithoutATouchOrTheMouseButtonNothingChanges) {
    Stage().offset = {7, 8};
    SetScale(2);
    Movable().localPosition = {1, 2, 0};
    InputState::Current().mousePosition = {100, 100};
    Stage().etBeginDrag();
    Stage().etDrag();
    EXPECT_EQ(Stage().offset, (Vec2{7, 8}));
    EXPECT_EQ(Movable().localPosition, (Vec3{1, 2, 0}));
    EXPECT_EQ(Scale(), 2);
}

TEST_F(GestureTest, RealTwoFingerSpreadZoomsOncePerFingersDragEvent) {
    Vec2 a = ScreenOf(Root(), {-60, 0}), b = ScreenOf(Root(), {60, 0});
    Queue(PointerInput::Kind::Down, a, 1);
    Queue(PointerInput::Kind::Down, b, 2);
    m_app->Step();
    // Each finger moves 30 pixels outwards: the distance grows by 60 and each finger's drag applies 0.3.
    Queue(PointerInput::Kind::Move, a - Vec2{30, 0}, 1);
    Queue(PointerInput::Kind::Move, b + Vec2{30, 0}, 2);
    m_app->Step();
    EXPECT_NEAR(Scale(), 1.6f, 1e-5);
    Vec2 under = ScreenToLocal(Movable(), a - Vec2{30, 0});
    // The drag began with the finger already moved, at scale 1 with no pan, where root and canvas agree.
    Vec2 grabbed = ScreenToLocal(Root(), a - Vec2{30, 0});
    EXPECT_NEAR(under.x, grabbed.x, 1e-2) << "the point under the first finger stays under it";
    EXPECT_NEAR(under.y, grabbed.y, 1e-2);
    Queue(PointerInput::Kind::Up, a - Vec2{30, 0}, 1);
    Queue(PointerInput::Kind::Up, b + Vec2{30, 0}, 2);
    m_app->Step();
    EXPECT_TRUE(InputState::Current().touches.empty());
}

TEST_F(GestureTest, RealWheelOverTheDrawingZooms) {
    m_app->GetEngine().Events().Queue({PointerInput::Kind::Wheel, 0, ScreenOf(Root(), {0, 0}), 2});
    m_app->Step();
    EXPECT_FLOAT_EQ(Scale(), 1.4f);
}

// --- Taps ---------------------------------------------------------------------------------------------

// A screen coordinate near `estimate` whose local coordinate in `node` (axis 0: x, 1: y) is exactly
// `target` after the conversion's rounding, so that a border case lands on the border itself.
std::optional<float> ExactScreen(const Node& node, int axis, float target, Vec2 estimate) {
    for (float direction : {1.0f, -1.0f}) {
        Vec2 screen = estimate;
        float& v = axis == 0 ? screen.x : screen.y;
        for (int k = 0; k < 64; ++k, v = std::nextafter(v, direction * 1e9f)) {
            Vec2 local = ScreenToLocal(node, screen);
            if ((axis == 0 ? local.x : local.y) == target) return v;
        }
    }
    return std::nullopt;
}

class TapTest : public CCStageTest {
protected:
    void SetUp() override {
        CCStageTest::SetUp();
        Enter(0);
        // The tap rules are in the root's own units, whatever its place on screen; at scale 1 and centred, the
        // screen-to-root conversion is exact, so border cases are hit to the last bit.
        Root().localScale = Vec3::One();
        Root().localPosition = {0, 0, 0};
        CCStage::cmdSelectColor(1, 0, "", nullptr);  // red, which no pixel of the white canvas has
        m_sounds = TapSounds();
    }
    Color Red() { return {1, 0, 0, 1}; }
    int NewSounds() { return TapSounds() - m_sounds; }
    // A press and a release on one row of the screen whose local x in the canvas root are exactly `distance`
    // apart.
    std::pair<Vec2, Vec2> ExactlyApart(float distance) {
        Vec2 press = ScreenOf(Root(), {100, 100});
        for (int k = 0; k < 256; ++k, press.x = std::nextafter(press.x, 1e9f)) {
            float p = ScreenToLocal(Root(), press).x;
            if (p + distance - p != distance) continue;
            if (auto x = ExactScreen(Root(), 0, p + distance, ScreenOf(Root(), {p + distance, 100})))
                return {press, {*x, press.y}};
        }
        ADD_FAILURE() << "no two screen points exactly " << distance << " apart";
        return {press, press};
    }
    // Zooms the drawing a little and pans it so that `target`, a local position in `node` (a node inside the
    // drawing), lies well inside the root, until some screen point has exactly that local position; gives
    // that point. The conversion rounds, so a border is otherwise missed by a few millionths.
    std::optional<Vec2> ExactPoint(const Node& node, Vec2 target) {
        Node& movable = *Stage().m_goCanvas;
        // First a pan that puts `target` on world (90, 300): screen pixels (450, 940) convert without rounding.
        movable.localScale = Vec3::One();
        movable.localPosition = {90 - target.x, 300 - target.y, 0};
        if (ScreenToLocal(node, {450, 940}) == target) return Vec2{450, 940};
        for (int k = 0; k < 64; ++k) {
            float s = 1 + k * 0.0137f;
            movable.localScale = Vec3::Uniform(s);
            movable.localPosition = {target.x * (0.8f - s), target.y * (0.8f - s), 0};
            Vec2 estimate = ScreenOf(node, target);
            auto x = ExactScreen(node, 0, target.x, estimate);
            auto y = ExactScreen(node, 1, target.y, estimate);
            if (x && y) return Vec2{*x, *y};
        }
        return std::nullopt;
    }
    int m_sounds = 0;
};

TEST_F(TapTest, ReleaseTenUnitsAwayIsATapAndTenAndAHalfIsNot) {
    auto [press, release] = ExactlyApart(10);
    ASSERT_EQ(ScreenToLocal(Root(), release).x - ScreenToLocal(Root(), press).x, 10.0f);
    Press(press);
    Release(release);
    Vec2 t = Stage().TextureCoordinates(release);
    EXPECT_EQ(Canvas().GetPixel(int(t.x), int(t.y)), Red());
    EXPECT_EQ(Effects(), 1);
    EXPECT_EQ(NewSounds(), 1);
    EXPECT_LT(CCStage::pickpos.SqrLength(), 1e-10f) << "a completed tap clears the pending tap";

    Stage().PaintBucket(int(t.x), int(t.y));  // the same region, now green
    CCStage::cmdSelectColor(4, 0, "", nullptr);
    Stage().PaintBucket(int(t.x), int(t.y));
    Vec2 far = ScreenOf(Root(), ScreenToLocal(Root(), press) + Vec2{10.5f, 0});
    Press(press);
    Vec2 pending = CCStage::pickpos;
    Release(far);
    EXPECT_EQ(Canvas().GetPixel(int(t.x), int(t.y)), AsStored({0.07f, 1, 0, 1}));
    EXPECT_EQ(Effects(), 1);
    EXPECT_EQ(NewSounds(), 1);
    EXPECT_EQ(CCStage::pickpos, pending) << "the pending tap stays";
    // The next press starts afresh: a tap at the far point itself.
    TapAt(far);
    EXPECT_EQ(Effects(), 2);
}

TEST_F(TapTest, PressOffTheDrawingOrReleaseOffItTapsNothing) {
    // The drawing moved right: the root's left part shows no drawing (tx < 0 there).
    Stage().m_goCanvas->localPosition = {400, 0, 0};
    Vec2 off = ScreenOf(Root(), {35, 0}), on = ScreenOf(Root(), {42, 0});
    ASSERT_LT(Stage().TextureCoordinates(off).x, 0);
    ASSERT_GE(Stage().TextureCoordinates(on).x, 0);
    std::vector<uint8_t> before(Canvas().Bytes().begin(), Canvas().Bytes().end());

    Press(off);
    EXPECT_EQ(CCStage::pickpos, (Vec2{0, 0}));
    Release(on);
    Press(on);
    Vec2 pending = CCStage::pickpos;
    EXPECT_NE(pending, (Vec2{0, 0}));
    Release(off);
    EXPECT_EQ(CCStage::pickpos, pending);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Canvas().Bytes().begin()));
    EXPECT_EQ(Effects(), 0);
    EXPECT_EQ(NewSounds(), 0);
}

TEST_F(TapTest, EndOfADragClearsThePendingTap) {
    Vec2 at = ScreenOf(Root(), {30, 40});
    Press(at);
    EXPECT_NE(CCStage::pickpos, (Vec2{0, 0}));
    Stage().etEndDrag();
    EXPECT_EQ(CCStage::pickpos, (Vec2{0, 0}));
    Release(at);
    EXPECT_EQ(Effects(), 0);

    // A drag that comes back: the platform reports the release before the end of the drag, so the release
    // decides by distance and it is a tap.
    Press(at);
    Queue(PointerInput::Kind::Move, at + Vec2{30, 0});
    m_app->Step();
    Queue(PointerInput::Kind::Move, at);
    m_app->Step();
    Release(at);
    EXPECT_EQ(Effects(), 1);
    EXPECT_EQ(CCStage::pickpos, (Vec2{0, 0}));
}

TEST_F(TapTest, ReleaseOnTheRightEdgeFillsNothingButShowsTheEffect) {
    std::vector<uint8_t> before(Canvas().Bytes().begin(), Canvas().Bytes().end());
    auto at = ExactPoint(Stage().m_utDraw->GetNode(), {W / 2.0f, 20});
    ASSERT_TRUE(at);
    ASSERT_EQ(Stage().TextureCoordinates(*at).x, float(W));
    TapAt(*at);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Canvas().Bytes().begin()));
    EXPECT_EQ(Effects(), 1);
    EXPECT_EQ(NewSounds(), 1);
}

// --- Stickers -------------------------------------------------------------------------------------------

struct BorderCase {
    const char* name;
    int axis;
    float local;  // the sticker's centre on that axis, in the sticker layer
    bool placed;
};

class StickerBorderTest : public TapTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(StickerBorderTest, StickerMustLieWhollyOnTheDrawing) {
    const BorderCase& c = GetParam();
    GiveStickers(4);
    CCStage::cmdSelectColor(11, 0, "", nullptr);
    CCStage::cmdSelectSubColor(3, 0, "", nullptr);
    Node& layer = *Stage().m_goSticker;
    auto exact = ExactPoint(layer, c.axis == 0 ? Vec2{c.local, 20} : Vec2{30, c.local});
    ASSERT_TRUE(exact) << "no screen point lands on the border exactly";
    Vec2 at = *exact;
    Press(at);
    Vec2 pending = CCStage::pickpos;
    Release(at);
    EXPECT_EQ(Stickers().size(), c.placed ? 1u : 0u);
    EXPECT_EQ(Effects(), c.placed);
    EXPECT_EQ(NewSounds(), c.placed);
    if (!c.placed) {
        EXPECT_EQ(CCStage::pickpos, pending);
        return;
    }
    Vec2 local = ScreenToLocal(layer, at);
    EXPECT_EQ(Stickers()[0], (Placed{"3", local.x, local.y}));
    Node& sticker = *layer.Children()[0];
    EXPECT_EQ(sticker.GetComponent<ImageView>()->sprite, UIMgr::Instance()->Stickers[3]);
    EXPECT_EQ(sticker.size, (Vec2{40, 30}));
    EXPECT_EQ(sticker.localPosition.z, 0);
}

// The drawing spans -360..360 by -432..432 in the sticker layer; the test stickers are 40 x 30.
INSTANTIATE_TEST_SUITE_P(
    Borders, StickerBorderTest,
    ::testing::Values(BorderCase{"RightTouching", 0, 340, true}, BorderCase{"RightPast", 0, 340.5f, false},
                      BorderCase{"LeftTouching", 0, -340, true}, BorderCase{"LeftPast", 0, -340.5f, false},
                      BorderCase{"TopTouching", 1, 417, true}, BorderCase{"TopPast", 1, 417.5f, false},
                      BorderCase{"BottomTouching", 1, -417, true},
                      BorderCase{"BottomPast", 1, -417.5f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TapTest, StickerNumberOutsideTheListPlacesNothingButCompletesTheTap) {
    GiveStickers(4);
    CCStage::cmdSelectColor(11, 0, "", nullptr);
    for (int k : {4, -1}) {
        CCStage::cmdSelectSubColor(k, 0, "", nullptr);
        TapAt(ScreenOf(Root(), {30, 40}));
        EXPECT_TRUE(Stickers().empty());
        EXPECT_EQ(CCStage::pickpos, (Vec2{0, 0}));
    }
    EXPECT_EQ(Effects(), 2);
    EXPECT_EQ(NewSounds(), 2);
}

TEST_F(TapTest, TwoStickersAtOneSpotAreTwoAndATapRemovesTheUpperOne) {
    GiveStickers(4);
    CCStage::cmdSelectColor(11, 0, "", nullptr);
    Vec2 at = ScreenOf(Root(), {50, -20});
    CCStage::cmdSelectSubColor(1, 0, "", nullptr);
    TapAt(at);
    CCStage::cmdSelectSubColor(2, 0, "", nullptr);
    TapAt(at);
    ASSERT_EQ(Stickers().size(), 2u);
    NodeRef lower = Stage().m_goSticker->Children()[0].get();
    Vec3 upperPosition = Stage().m_goSticker->Children()[1]->localPosition;
    EXPECT_EQ(Stickers()[0].name, "1");
    EXPECT_EQ(Stickers()[1].name, "2");

    // Stickers catch taps from the next choice of the sticker tool on.
    CCStage::cmdSelectColor(11, 0, "", nullptr);
    m_app->RunFor(1);  // the placing effects have gone
    ASSERT_EQ(Effects(), 0);
    std::vector<uint8_t> before(Canvas().Bytes().begin(), Canvas().Bytes().end());
    TapAt(at);
    m_app->RunFor(0.5);
    ASSERT_EQ(Stickers().size(), 1u);
    EXPECT_EQ(Stage().m_goSticker->Children()[0].get(), lower.Get());
    EXPECT_EQ(NewSounds(), 3);
    int effectsAtSticker = 0;
    for (auto& child : Root().Children())
        effectsAtSticker += child->Name() == "pf_effect000" && child->localPosition == upperPosition;
    EXPECT_EQ(effectsAtSticker, 1);
    EXPECT_EQ(CCStage::pickpos, (Vec2{0, 0})) << "the drawing beneath did not take the press";
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Canvas().Bytes().begin()));

    // Under a colour tool a sticker lets the tap through to the drawing.
    CCStage::cmdSelectColor(1, 0, "", nullptr);
    TapAt(at);
    EXPECT_EQ(Stickers().size(), 1u);
    Vec2 t = Stage().TextureCoordinates(at);
    EXPECT_EQ(Canvas().GetPixel(int(t.x), int(t.y)), Red());
}

TEST_F(CCStageTest, DeleteStickerWithoutAStageDoesNothing) {
    StartApp();
    auto loose = Node::Create("3");
    int sounds = TapSounds();
    CCStage::cmdDeleteSticker(0, 0, "", loose.get());
    EXPECT_FALSE(loose->Destroyed());
    EXPECT_EQ(TapSounds(), sounds);
}

// --- The saved drawing and stickers -----------------------------------------------------------------------

std::shared_ptr<Texture> StoredDrawing(PrefStore& prefs, const std::string& key) {
    auto bytes = Base64Decode(prefs.GetString(key));
    return bytes ? DecodePng(*bytes) : nullptr;
}

TEST_F(CCStageTest, LeavingAnUntouchedPictureStoresAWhiteDrawingAndNoStickerKey) {
    Enter(5);
    Leave();
    auto stored = StoredDrawing(Prefs(), "COLORING_5");
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->Width(), W);
    ASSERT_EQ(stored->Height(), H);
    for (uint8_t byte : stored->Bytes()) ASSERT_EQ(byte, 255);
    EXPECT_FALSE(Prefs().HasKey("COLORING_STICKER_5"));
    EXPECT_EQ(CCLobby::mapColor[5], CCStage::m_texDraw) << "the lobby shares the live canvas";
}

TEST_F(CCStageTest, DrawingAndStickersComeBackAfterLeavingAndEnteringAgain) {
    Enter(3);
    GiveStickers(6);
    CCStage::cmdSelectColor(5, 0, "", nullptr);
    Stage().PaintBucket(5, 5);
    CCStage::cmdSelectColor(11, 0, "", nullptr);
    CCStage::cmdSelectSubColor(4, 0, "", nullptr);
    TapAt(ScreenOf(Root(), {-100.5f, 60.25f}));
    CCStage::cmdSelectSubColor(1, 0, "", nullptr);
    TapAt(ScreenOf(Root(), {120, -200}));
    std::vector<Placed> placed = Stickers();
    ASSERT_EQ(placed.size(), 2u);
    std::vector<uint8_t> drawing(Canvas().Bytes().begin(), Canvas().Bytes().end());
    Leave();

    std::string text = Prefs().GetString("COLORING_STICKER_3");
    EXPECT_EQ(text, FormatStickerText({{4, placed[0].x, placed[0].y}, {1, placed[1].x, placed[1].y}}));
    auto stored = StoredDrawing(Prefs(), "COLORING_3");
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(std::equal(drawing.begin(), drawing.end(), stored->Bytes().begin(), stored->Bytes().end()));

    // Entered again in a new run: decoded from the store.
    CCLobby::mapColor.clear();
    Enter(3);
    EXPECT_TRUE(std::equal(drawing.begin(), drawing.end(), Canvas().Bytes().begin(), Canvas().Bytes().end()));
    EXPECT_EQ(CCLobby::mapColor[3], CCStage::m_texDraw) << "decoded once and cached";
    // Back at their positions as the text holds them, to seven significant digits.
    std::vector<Placed> back;
    for (const StickerRecord& r : ParseStickerText(text))
        back.push_back({std::to_string(r.nIdx), r.fX, r.fY});
    EXPECT_EQ(Stickers(), back);
    ASSERT_EQ(back.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back[i].name, placed[i].name);
        EXPECT_NEAR(back[i].x, placed[i].x, 1e-3);
        EXPECT_NEAR(back[i].y, placed[i].y, 1e-3);
    }
    for (auto& child : Stage().m_goSticker->Children()) {
        const Sprite& sprite = UIMgr::Instance()->Stickers[std::stoi(child->Name())];
        EXPECT_EQ(child->GetComponent<ImageView>()->sprite, sprite);
        EXPECT_EQ(child->size, sprite.Size());
    }
    EXPECT_EQ(Stage().m_BG->color, (Color{0, AsStored({0, 0.37f, 1, 1}).g, 1, 1})) << "the filled corner";

    // Further fills change it and leaving again stores the change; removing the stickers removes the key.
    CCStage::cmdSelectColor(8, 0, "", nullptr);
    Stage().PaintBucket(5, 5);
    Color pink = Canvas().GetPixel(5, 5);
    EXPECT_EQ(pink, AsStored({1, 0, 0.51f, 1}));
    auto stickers = Stage().m_goSticker->Children();
    for (auto& sticker : stickers) CCStage::cmdDeleteSticker(0, 0, "", sticker.get());
    Leave();
    EXPECT_EQ(StoredDrawing(Prefs(), "COLORING_3")->GetPixel(5, 5), pink);
    EXPECT_FALSE(Prefs().HasKey("COLORING_STICKER_3"));
    CCLobby::mapColor.clear();
    Enter(3);
    EXPECT_TRUE(Stickers().empty());
    EXPECT_EQ(Canvas().GetPixel(5, 5), pink);
}

struct StickerTextCase {
    const char* name;
    std::string stored;
    std::vector<StickerRecord> restored;
    std::string saved;  // what leaving writes back; empty: no key
};

class StickerTextTest : public CCStageTest, public ::testing::WithParamInterface<StickerTextCase> {};

TEST_P(StickerTextTest, RestoresTheCompleteRecordsUpToTheFirstBadOneAndWritesThemBack) {
    const StickerTextCase& c = GetParam();
    Prefs().SetString("COLORING_0", FilledDrawing(kWhite));
    Prefs().SetString("COLORING_STICKER_0", c.stored);
    Enter(0);
    std::vector<Placed> want;
    for (const StickerRecord& r : c.restored) want.push_back({std::to_string(r.nIdx), r.fX, r.fY});
    EXPECT_EQ(Stickers(), want);
    Leave();
    if (c.saved.empty())
        EXPECT_FALSE(Prefs().HasKey("COLORING_STICKER_0"));
    else
        EXPECT_EQ(Prefs().GetString("COLORING_STICKER_0"), c.saved);
}

// The scene's sticker list has 32 sprites.
INSTANTIATE_TEST_SUITE_P(
    Texts, StickerTextTest,
    ::testing::Values(StickerTextCase{"OneTriple", "3,10.5,-20", {{3, 10.5f, -20}}, "3,10.5,-20"},
                      StickerTextCase{"IncompleteTriple", "3,10.5", {}, ""},
                      StickerTextCase{"StopsAtANegativeIndex", "3,1,2,-1,0,0,4,5,6", {{3, 1, 2}}, "3,1,2"},
                      StickerTextCase{"StopsPastTheList", "31,1,2,32,0,0,4,5,6", {{31, 1, 2}}, "31,1,2"},
                      StickerTextCase{"TwoWithAnIncompleteRest",
                                      "3,-120.5,44,12,10,-200.25,7,1",
                                      {{3, -120.5f, 44}, {12, 10, -200.25f}},
                                      "3,-120.5,44,12,10,-200.25"},
                      StickerTextCase{
                          "StopsAtAFieldThatIsNoNumber", "3,1,2,5,x,0,4,5,6", {{3, 1, 2}}, "3,1,2"},
                      StickerTextCase{"StopsAtABadIndex", "2.5,1,2,4,5,6", {}, ""},
                      StickerTextCase{"SevenSignificantDigits",
                                      "1,123.456789,0.00001",
                                      {{1, 123.456789f, 0.00001f}},
                                      "1,123.4568,1E-05"},
                      StickerTextCase{"Empty", "", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CCStageTest, StickersAreNotRestoredWithoutAStoredDrawing) {
    Prefs().SetString("COLORING_STICKER_0", "3,10,20");
    Enter(0);
    EXPECT_TRUE(Stickers().empty());
    EXPECT_EQ(Canvas().GetPixel(0, 0), kWhite);
}

struct BadDrawingCase {
    const char* name;
    std::string (*text)();
};

class BadDrawingTest : public CCStageTest, public ::testing::WithParamInterface<BadDrawingCase> {};

TEST_P(BadDrawingTest, LeavesTheWhiteCanvasKeepsTheStickersAndIsOverwrittenOnLeaving) {
    ScopedLogCapture log;
    Prefs().SetString("COLORING_0", GetParam().text());
    Prefs().SetString("COLORING_STICKER_0", "2,10,20");
    Enter(0);
    ASSERT_TRUE(CCStage::m_This);
    ASSERT_EQ(Canvas().Width(), W);
    ASSERT_EQ(Canvas().Height(), H);
    for (uint8_t byte : Canvas().Bytes()) ASSERT_EQ(byte, 255);
    EXPECT_EQ(CCLobby::mapColor.count(0), 0u) << "nothing cached";
    EXPECT_EQ(Stickers(), (std::vector<Placed>{{"2", 10, 20}}));
    CCStage::cmdSelectColor(1, 0, "", nullptr);
    Stage().PaintBucket(3, 3);
    EXPECT_EQ(Canvas().GetPixel(3, 3), (Color{1, 0, 0, 1}));
    Leave();
    auto stored = StoredDrawing(Prefs(), "COLORING_0");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Width(), W);
    EXPECT_EQ(stored->GetPixel(3, 3), (Color{1, 0, 0, 1}));
}

std::string NotBase64() {
    return "this is not Base64!";
}
std::string NotPng() {
    std::string text = "a short text, no image";
    return Base64Encode(std::vector<uint8_t>(text.begin(), text.end()));
}
std::string WiderThanTheLimit() {
    return FilledDrawing({0, 0, 1, 1}, 2049, 2);
}
std::string OverFourMiB() {
    Texture texture(W, H);
    texture.Fill({0, 0, 1, 1});
    std::vector<uint8_t> bytes = EncodePng(texture);
    bytes.resize(4 * 1024 * 1024 + 16, 0);  // a whole PNG, then filler
    return Base64Encode(bytes);
}
std::string TruncatedPng() {
    Texture texture(W, H);
    std::vector<uint8_t> bytes = EncodePng(texture);
    bytes.resize(bytes.size() / 2);
    return Base64Encode(bytes);
}

INSTANTIATE_TEST_SUITE_P(Damaged, BadDrawingTest,
                         ::testing::Values(BadDrawingCase{"NotBase64", NotBase64},
                                           BadDrawingCase{"NotPng", NotPng},
                                           BadDrawingCase{"WiderThanTheLimit", WiderThanTheLimit},
                                           BadDrawingCase{"OverFourMiB", OverFourMiB},
                                           BadDrawingCase{"TruncatedPng", TruncatedPng}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CCStageTest, DrawingOfAnotherSizeIsScaledToTheCanvas) {
    // Left half red, right half blue, at half the canvas size; then the same from the lobby's cache.
    Texture half(W / 2, H / 2);
    for (int y = 0; y < H / 2; ++y)
        for (int x = 0; x < W / 2; ++x)
            half.SetPixel(x, y, x < W / 4 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "cached" : "stored");
        Prefs().SetString("COLORING_4", Drawing(half));
        CCLobby::mapColor.clear();
        if (cached) {
            auto texture = std::make_shared<Texture>(W / 2, H / 2);
            texture->CopyFrom(half);
            CCLobby::mapColor[4] = texture;
        }
        Enter(4);
        ASSERT_EQ(Canvas().Width(), W);
        ASSERT_EQ(Canvas().Height(), H);
        EXPECT_EQ(Stage().m_utDraw->GetTexture(), CCStage::m_texDraw);
        EXPECT_EQ(Canvas().GetPixel(0, 0), (Color{1, 0, 0, 1}));
        EXPECT_EQ(Canvas().GetPixel(W / 2 - 1, H - 1), (Color{1, 0, 0, 1}));
        EXPECT_EQ(Canvas().GetPixel(W / 2, 0), (Color{0, 0, 1, 1}));
        EXPECT_EQ(Canvas().GetPixel(W - 1, H - 1), (Color{0, 0, 1, 1}));
        EXPECT_EQ(Stage().m_BG->color, (Color{1, 0, 0, 1}));
        CCStage::cmdSelectColor(4, 0, "", nullptr);
        Stage().PaintBucket(W - 2, 2);  // the fill works on the full-size canvas
        EXPECT_EQ(Canvas().GetPixel(W - 2, 2), AsStored({0.07f, 1, 0, 1}));
        Leave();
        EXPECT_EQ(StoredDrawing(Prefs(), "COLORING_4")->Width(), W);
    }
}

TEST_F(CCStageTest, QuittingWithADrawingOpenSavesItWithoutChangingScreens) {
    StartApp();
    CCStage::SaveOpenDrawing();  // no stage: nothing
    EXPECT_FALSE(Prefs().HasKey("COLORING_0"));
    Enter(5);
    GiveStickers(2);
    CCStage::cmdSelectColor(3, 0, "", nullptr);
    Stage().PaintBucket(8, 8);
    CCStage::cmdSelectColor(11, 0, "", nullptr);
    CCStage::cmdSelectSubColor(1, 0, "", nullptr);
    TapAt(ScreenOf(Root(), {30, 40}));
    ASSERT_EQ(Stickers().size(), 1u);
    Node* stage = &Stage().GetNode();
    CCStage::SaveOpenDrawing();
    EXPECT_EQ(CCStage::Instance(), stage->GetComponent<CCStage>());
    EXPECT_EQ(UIMgr::m_CurUI, eUI::CrayonColoringStage);
    EXPECT_EQ(StoredDrawing(Prefs(), "COLORING_5")->GetPixel(8, 8), AsStored({1, 0.94f, 0, 1}));
    EXPECT_EQ(Prefs().GetString("COLORING_STICKER_5"),
              FormatStickerText({{1, Stickers()[0].x, Stickers()[0].y}}));
}

}  // namespace
