/*
 * Checks the information card that opens over the current screen and shows a picture's name, facts
 * and description. Each test starts the whole app headless, chooses a picture through
 * CCStage::m_nCurStageIdx and opens or closes the card with Information::Show or the command
 * table. Time is then advanced in small steps to look at the 0.25 second animation and at the
 * removal 0.4 seconds after a close. The last test measures the texts of every catalogue record
 * against their labels at several screen scales.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/shell/Cmd.h"
#include "app/shell/UIMgr.h"
#include "coloring/drawings/CrayonColoringTbl.h"
#include "coloring/lobby/Information.h"
#include "coloring/stage/CCStage.h"
#include "platform/backend/Backend.h"
#include "platform/render/Png.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layers.h"
#include "platform/ui/Template.h"
#include "sound/Option.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// One frame of slack, added to waits that must end just after a time limit.
constexpr double kFrame = 1.0 / 60;
// The card art's border and shadow: text must stay this far inside the card's rectangle.
constexpr float kCardBorder = 30;

// The subject label shows these four fields, one per line, in this order.
std::string SubjectOf(const CCData& data) {
    return data.strNickname + "\n" + data.strTaste + "\n" + data.strHeight + "\n" + data.strWeight;
}

// Touching edges count as inside.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Moves all four edges inwards, so the size shrinks by twice the distance: 600 by 800 inset by 30
// becomes 540 by 740.
Rect Inset(Rect r, float by) {
    return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by};
}

// The size in design units that the label's text takes when drawn at `ppu` screen pixels per unit,
// rasterised the way TextLabel draws it.
Vec2 TextSize(const TextLabel& label, float ppu) {
    Rect box = label.GetNode().WorldRect();
    TextStyle style;
    style.font = label.font;
    // Text is rasterised at whole pixel sizes and at least 1: a font size of 26 at 0.5 pixels per
    // unit gives 13.
    style.pixelSize = std::max(1, static_cast<int>(std::lround(label.fontSize * ppu)));
    // 0 turns wrapping off. The width is rounded down, so lines are never wrapped wider than the
    // box.
    style.wrapWidth = label.wrap ? std::max(1, static_cast<int>(box.w * ppu)) : 0;
    style.align = label.align == "left" ? TextAlign::Left : TextAlign::Center;
    auto texture = TextRasterizer::Current()->Render(style, label.text);
    if (!texture) return {0, 0};
    // Back to design units, so the result can be compared with the label's box whatever the scale.
    return {texture->Width() / ppu, texture->Height() / ppu};
}

class InformationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_backend = Backend::Create({.headless = true}); }
    static void TearDownTestSuite() { s_backend.reset(); }

    void SetUp() override {
        ASSERT_NE(s_backend, nullptr);
        Drawings::ResetClassState();
        m_app = std::make_unique<App>(CZ_RESOURCES_DIR);
        ASSERT_TRUE(m_app->LoadScene());
        m_app->Step();  // the start-up sequence: catalogue, command table, main menu
        m_app->RunFor(1);
        // Counted once start-up has settled. A test that closes the card compares against this
        // number to see that nothing was left behind on the layer.
        m_baseline = TopMost().Children().size();
    }
    void TearDown() override { m_app.reset(); }

    Node& TopMost() { return *Layers::Get(Layer::TopMost); }
    // Valid only while a card exists; Form and Opacity depend on it as well.
    Information& Panel() { return *Information::m_This; }
    Node& Form() { return *Panel().goUIForm; }
    float Opacity() { return Panel().GetNode().GetComponent<OpacityGroup>()->alpha; }

    int PanelCount() {
        int n = 0;
        for (auto& child : TopMost().Children())
            if (child->GetComponent<Information>()) ++n;
        return n;
    }

    // The picture must be set first, because Show takes the texts from the current stage index.
    void Open(int nIdx) {
        CCStage::m_nCurStageIdx = nIdx;
        Information::Show(true);
    }
    // 0.3 seconds outlast the opening animation of 0.25, so the card is at full size and opacity
    // afterwards.
    void OpenSettled(int nIdx) {
        Open(nIdx);
        m_app->RunFor(0.3);
    }

    void Tap(Vec2 world) {
        Vec2 screen = Camera::Main()->WorldToScreen(world);
        m_app->GetEngine().Events().Queue({PointerInput::Kind::Down, 0, screen});
        m_app->Step();
        m_app->GetEngine().Events().Queue({PointerInput::Kind::Up, 0, screen});
        m_app->Step();
    }
    static Vec2 Centre(const Node& node) {
        Rect r = node.WorldRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }

    // Needs a picture that has a record, since the result of GetData is dereferenced unchecked by
    // the caller's choice of number.
    void ExpectShows(int nIdx) {
        const CCData& data = *CrayonColoringTbl::GetData(nIdx);
        EXPECT_EQ(Panel().title->Text(), data.strName);
        EXPECT_EQ(Panel().subject->Text(), SubjectOf(data));
        EXPECT_EQ(Panel().description->Text(), data.strDescription);
    }

    static std::unique_ptr<Backend> s_backend;
    std::unique_ptr<App> m_app;
    size_t m_baseline = 0;
};

std::unique_ptr<Backend> InformationTest::s_backend;

TEST_F(InformationTest, OpensOnTopMostGrowingAndFadingInWithTheButterflyFirst) {
    eUI screen = UIMgr::m_CurUI;
    Information::Show(true);
    ASSERT_TRUE(Information::m_This);
    EXPECT_EQ(Panel().GetNode().Parent(), &TopMost());
    EXPECT_EQ(PanelCount(), 1);
    // Checked before any frame runs: the card must start small and transparent at once, or it
    // would flash at full size.
    EXPECT_FLOAT_EQ(Form().localScale.x, 0.7f);
    EXPECT_FLOAT_EQ(Opacity(), 0);
    EXPECT_EQ(Panel().subject->Text(), "[butterfly]\n먹이: 꿀\n크기: 약 40~50mm\n서식장소:숲이나 풀밭 ");
    ExpectShows(0);

    // Half-way through the animation. Only the bounds are checked, so the easing curve may change
    // freely.
    m_app->RunFor(0.125);
    EXPECT_GT(Form().localScale.x, 0.7f);
    EXPECT_LT(Form().localScale.x, 1.0f);
    EXPECT_GT(Opacity(), 0);
    EXPECT_LT(Opacity(), 1);
    m_app->RunFor(0.125 + kFrame);
    EXPECT_EQ(Form().localScale, Vec3::One());
    EXPECT_FLOAT_EQ(Opacity(), 1);
    // The card lies over the screen and is not a screen itself, so the current one stays the same.
    EXPECT_EQ(UIMgr::m_CurUI, screen);
}

TEST_F(InformationTest, OpensThroughTheCommandTable) {
    Cmd::aCmdEvent[static_cast<size_t>(eCmd::IF_OpenInformation)](0, 0, "", nullptr);
    ASSERT_TRUE(Information::m_This);
    Cmd::aCmdEvent[static_cast<size_t>(eCmd::IF_CloseInformation)](0, 0, "", nullptr);
    m_app->RunFor(0.4);
    EXPECT_FALSE(Information::m_This);
}

TEST_F(InformationTest, OpeningAnOpenPanelRefreshesItsTextsWithoutAnimation) {
    OpenSettled(0);
    Information* first = &Panel();
    Open(52);
    EXPECT_EQ(&Panel(), first);
    EXPECT_EQ(PanelCount(), 1);
    ExpectShows(52);
    m_app->Step();
    // An animation started again would have put the scale back to 0.7 and the opacity to 0.
    EXPECT_EQ(Form().localScale, Vec3::One());
    EXPECT_FLOAT_EQ(Opacity(), 1);
}

TEST_F(InformationTest, ClosingShrinksFadesAndDestroysThePanelAfterFourTenths) {
    OpenSettled(3);
    Information::Show(false);
    m_app->RunFor(0.25 + kFrame);
    ASSERT_TRUE(Information::m_This) << "the closing panel is still named";
    EXPECT_EQ(Form().localScale, Vec3::Uniform(0.7f));
    EXPECT_FLOAT_EQ(Opacity(), 0);
    // Together with the first wait this reaches two frames before 0.4 seconds, where the card
    // still exists; the next three frames go one past it.
    m_app->RunFor(0.4 - 0.25 - 3 * kFrame);
    EXPECT_TRUE(Information::m_This);
    m_app->RunFor(3 * kFrame);
    EXPECT_FALSE(Information::m_This);
    EXPECT_EQ(PanelCount(), 0);
    EXPECT_EQ(TopMost().Children().size(), m_baseline);
}

TEST_F(InformationTest, TheCloseButtonClosesAndTheBackdropCatchesPressesAroundTheCard) {
    Node* optionButton = nullptr;
    std::vector<Cmd*> buttons;
    m_app->GetEngine().GetScene().Root().GetComponentsInChildren(buttons, false);
    // The options button is found by its command, so the test does not depend on node names or
    // layout.
    for (Cmd* b : buttons)
        if (b->cmd == eCmd::OP_OpenOption) optionButton = &b->GetNode();
    ASSERT_NE(optionButton, nullptr);

    OpenSettled(10);
    // The button must lie beside the card, otherwise the press would test the card and not the
    // backdrop.
    ASSERT_FALSE(Form().WorldRect().Contains(Centre(*optionButton)));
    Tap(Centre(*optionButton));
    m_app->RunFor(0.5);
    EXPECT_FALSE(Option::m_This) << "a press beside the card reached the menu beneath";

    Tap(Centre(*Form().Find("Close")));
    m_app->RunFor(0.4);
    EXPECT_FALSE(Information::m_This);
    // The counter-check: the same press works once the card is gone, so it was the backdrop that
    // stopped it before.
    Tap(Centre(*optionButton));
    m_app->RunFor(0.5);
    EXPECT_TRUE(Option::m_This) << "without the card the same press opens the options";
}

TEST_F(InformationTest, OpeningDuringTheCloseRefreshesButTheCloseStillFinishes) {
    OpenSettled(0);
    Information* closing = &Panel();
    Information::Show(false);
    m_app->RunFor(0.2);
    Open(23);
    EXPECT_EQ(&Panel(), closing);
    EXPECT_EQ(PanelCount(), 1);
    ExpectShows(23);
    // Ends one frame after 0.4 seconds counted from the close, so opening in between neither
    // cancels nor delays the removal.
    m_app->RunFor(0.2 + kFrame);
    EXPECT_FALSE(Information::m_This);
    EXPECT_EQ(PanelCount(), 0);

    Open(23);
    EXPECT_EQ(PanelCount(), 1) << "a panel opens afresh after the close";
}

TEST_F(InformationTest, ClosingTwiceDestroysThePanelOnce) {
    OpenSettled(0);
    Information::Show(false);
    m_app->RunFor(0.1);
    Information::Show(false);
    // 0.1 + 0.3 seconds and a frame: the card goes at the time set by the first close. The further
    // 0.2 seconds pass the moment at which a second removal, counted from the second close, would
    // fall.
    m_app->RunFor(0.3 + kFrame);
    EXPECT_FALSE(Information::m_This);
    m_app->RunFor(0.2);
    EXPECT_FALSE(Information::m_This);
    EXPECT_EQ(TopMost().Children().size(), m_baseline);
}

TEST_F(InformationTest, ClosingWithoutAPanelDoesNothing) {
    Information::Show(false);
    m_app->RunFor(0.5);
    EXPECT_FALSE(Information::m_This);
    EXPECT_EQ(TopMost().Children().size(), m_baseline);
}

TEST_F(InformationTest, APictureWithoutARecordLeavesTheTextsAsTheyAre) {
    // A second instance of the template under a separate node supplies the untouched default texts
    // to compare with.
    auto scratch = Node::Create();
    Node* fresh = Resources::Load<Template>("00_Prefab/UI/pf_Information")->Instantiate(*scratch);
    Information& tpl = *fresh->GetComponent<Information>();

    // The numbers just outside the valid range of 0 to 79. Each is tried on a new card, which
    // keeps the template's texts, and then on a card already showing picture 5, which keeps those.
    for (int nIdx : {-1, 80}) {
        SCOPED_TRACE(nIdx);
        Open(nIdx);
        ASSERT_TRUE(Information::m_This);
        EXPECT_EQ(Panel().title->Text(), tpl.title->Text());
        EXPECT_EQ(Panel().subject->Text(), tpl.subject->Text());
        EXPECT_EQ(Panel().description->Text(), tpl.description->Text());

        Open(5);
        Open(nIdx);
        ExpectShows(5);
        // Closed and waited for, so the next number starts with a new card too.
        Information::Show(false);
        m_app->RunFor(0.4);
    }
}

// Every record's texts stay inside their labels, and the labels inside the card, at the design size and at
// smaller and larger screens. With CZ_INFO_CARDS_OUT set, also writes one screenshot per picture there.
TEST_F(InformationTest, EveryCardFitsItsTexts) {
    ASSERT_NE(TextRasterizer::Current(), nullptr);
    const char* out = std::getenv("CZ_INFO_CARDS_OUT");
    if (out) fs::create_directories(out);
    OpenSettled(0);
    EXPECT_GE(Panel().description->fontSize, 26) << "the description must stay large enough to read aloud";
    // These pointers stay good through the loop, because opening an open card refreshes the same
    // one.
    const std::vector<TextLabel*> labels{Panel().title.Get(), Panel().subject.Get(),
                                         Panel().description.Get()};
    // Measured after the opening animation, as the card's rectangle is smaller while it grows.
    Rect card = Inset(Form().WorldRect(), kCardBorder);
    for (TextLabel* label : labels)
        EXPECT_TRUE(Inside(label->GetNode().WorldRect(), card)) << label->GetNode().Name();

    for (int nIdx = 0; nIdx < static_cast<int>(CrayonColoringTbl::m_List.size()); ++nIdx) {
        Open(nIdx);
        for (TextLabel* label : labels) {
            Rect box = label->GetNode().WorldRect();
            // Glyph sizes and line breaks are rounded to pixels, so a text that fits at one scale
            // can overflow at another.
            for (float ppu : {0.5f, 1.0f, 1.5f}) {
                Vec2 size = TextSize(*label, ppu);
                EXPECT_LE(size.x, box.w)
                    << "picture " << nIdx << " " << label->GetNode().Name() << " at " << ppu;
                EXPECT_LE(size.y, box.h)
                    << "picture " << nIdx << " " << label->GetNode().Name() << " at " << ppu;
            }
        }
        if (!out) continue;
        auto png = EncodePng(*s_backend->Capture(m_app->GetEngine()));
        char name[32];
        // Two digits keep the files in picture order, for example info_card_07.png.
        std::snprintf(name, sizeof name, "info_card_%02d.png", nIdx);
        std::ofstream(fs::path(out) / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
}

}  // namespace
