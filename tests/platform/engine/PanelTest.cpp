#include "platform/engine/Panel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/os/Log.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layers.h"
#include "platform/ui/Registry.h"

namespace platform {
namespace {

// A panel class as the app writes them: one handle to its panel, opened and closed through the helper.
class Card : public Component {
public:
    static Ref<Card> current;
    static std::shared_ptr<Template> tpl;
    static int refreshes;

    NodeRef form;
    void Fields(FieldBinder& f) override { f.Node("form", form); }

    static void Show(bool show) {
        if (!show) {
            if (current) RunSequence(ClosePanel(current, &Card::form));
            return;
        }
        if (!current) current = OpenPanel(tpl, &Card::form);
        if (current) ++refreshes;
    }
};
Ref<Card> Card::current;
std::shared_ptr<Template> Card::tpl;
int Card::refreshes = 0;

class PanelTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Registry::Register<Card>("PanelTestCard"); }
    void SetUp() override {
        auto layer = Node::Create("TopMost");
        topMost = layer.get();
        engine.GetScene().Root().AddChild(std::move(layer));
        Layers::Set(Layer::TopMost, topMost);
        Card::tpl = Template::FromJson(nlohmann::json::parse(R"({
            "name": "Card", "size": [720, 1280],
            "components": [{"type": "PanelTestCard", "form": "Form"}],
            "children": [{"name": "Form", "size": [400, 300]}]
        })"),
                                       "pf_Card");
        ASSERT_NE(Card::tpl, nullptr);
        Card::current.Reset();
        Card::refreshes = 0;
    }
    void TearDown() override {
        Layers::Set(Layer::TopMost, nullptr);
        Card::tpl.reset();
        Card::current.Reset();
    }

    // Frames until `seconds` have passed since `from`.
    void RunUntil(double from, double seconds) {
        while (engine.GetClock().Now() < from + seconds - 1e-9) engine.Frame();
    }
    double Now() { return engine.GetClock().Now(); }
    static float Scale(Card& card) { return card.form->localScale.x; }
    static float Alpha(Card& card) { return card.GetNode().GetComponent<OpacityGroup>()->alpha; }

    Engine engine;
    Node* topMost = nullptr;
};

TEST_F(PanelTest, OpensOnTheTopMostLayerGrowingAndFadingIn) {
    engine.Frame();
    Card::Show(true);
    ASSERT_TRUE(Card::current);
    Card& card = *Card::current;
    EXPECT_EQ(card.GetNode().Parent(), topMost);
    EXPECT_FLOAT_EQ(Scale(card), 0.7f);
    EXPECT_FLOAT_EQ(Alpha(card), 0);
    double opened = Now();
    RunUntil(opened, 0.125);
    EXPECT_GT(Scale(card), 0.7f);
    EXPECT_LT(Scale(card), 1);
    EXPECT_FLOAT_EQ(Alpha(card), (Scale(card) - 0.7f) / 0.3f);  // one curve for both
    RunUntil(opened, 0.25);
    EXPECT_FLOAT_EQ(Scale(card), 1);
    EXPECT_FLOAT_EQ(Alpha(card), 1);

    // Shown again while open, it stays the one panel and is refreshed.
    Card::Show(true);
    EXPECT_EQ(Card::current.Get(), &card);
    EXPECT_EQ(topMost->Children().size(), 1u);
    EXPECT_EQ(Card::refreshes, 2);
}

TEST_F(PanelTest, OpensNothingWithoutItsLayerItsTemplateOrItsComponent) {
    Layers::Set(Layer::TopMost, nullptr);
    EXPECT_FALSE(OpenPanel(Card::tpl, &Card::form));
    Layers::Set(Layer::TopMost, topMost);
    EXPECT_FALSE(OpenPanel(std::shared_ptr<Template>{}, &Card::form));

    auto bare = Template::FromJson(
        nlohmann::json::parse(R"({"name": "Bare", "children": [{"name": "Form"}]})"), "pf_Bare");
    ScopedLogCapture capture;
    EXPECT_FALSE(OpenPanel(bare, &Card::form));
    EXPECT_TRUE(capture.Contains("pf_Bare: the panel's root has no component to run it"));
    EXPECT_TRUE(topMost->Children().empty());
}

TEST_F(PanelTest, ClosingShrinksAndFadesThenDestroysThePanelAfterAWhile) {
    Card::Show(true);
    RunUntil(Now(), 0.5);
    Ref<Card> card = Card::current;
    double closed = Now();
    Card::Show(false);
    RunUntil(closed, 0.25);
    ASSERT_TRUE(card);
    EXPECT_FLOAT_EQ(Scale(*card), 0.7f);
    EXPECT_FLOAT_EQ(Alpha(*card), 0);
    // Until it goes, the class still names it.
    RunUntil(closed, 0.4 - 1.0 / 60);
    EXPECT_TRUE(card);
    EXPECT_EQ(Card::current, card);
    engine.Frame();
    EXPECT_FALSE(card);
    EXPECT_FALSE(Card::current);
    EXPECT_TRUE(topMost->Children().empty());
}

TEST_F(PanelTest, ShownDuringTheCloseTheClosingPanelIsRefreshedAndStillGoes) {
    Card::Show(true);
    Ref<Card> first = Card::current;
    double closed = Now();
    Card::Show(false);
    RunUntil(closed, 0.1);
    Card::Show(true);
    EXPECT_EQ(Card::current, first);
    EXPECT_EQ(Card::refreshes, 2);
    EXPECT_EQ(topMost->Children().size(), 1u);
    RunUntil(closed, 0.4);
    EXPECT_FALSE(first);
    EXPECT_FALSE(Card::current);

    // Once it is gone, showing opens a new one.
    Card::Show(true);
    ASSERT_TRUE(Card::current);
    EXPECT_NE(Card::current, first);
}

TEST_F(PanelTest, ASecondCloseActsOnlyOnThePanelItBeganWith) {
    Card::Show(true);
    Ref<Card> first = Card::current;
    double closed = Now();
    Card::Show(false);
    RunUntil(closed, 0.1);
    Card::Show(false);  // a second close of the same panel
    RunUntil(closed, 0.4);
    EXPECT_FALSE(first);
    EXPECT_FALSE(Card::current);

    // A panel opened after the first close ended outlives the second close.
    Card::Show(true);
    Ref<Card> second = Card::current;
    ASSERT_TRUE(second);
    RunUntil(closed, 0.4 + 0.25);  // its entrance done, and the second close long over
    ASSERT_TRUE(second);
    EXPECT_EQ(Card::current, second);
    EXPECT_FLOAT_EQ(Scale(*second), 1);  // nor was it shrunk or faded
    EXPECT_FLOAT_EQ(Alpha(*second), 1);

    // A close whose panel went some other way leaves the class's newer panel alone too.
    double again = Now();
    RunSequence(ClosePanel(Card::current, &Card::form));
    Card::current.Reset();
    Card::Show(true);
    Ref<Card> third = Card::current;
    RunUntil(again, 0.4);
    EXPECT_FALSE(second);
    EXPECT_EQ(Card::current, third);
    EXPECT_TRUE(third);
}

}  // namespace
}  // namespace platform
