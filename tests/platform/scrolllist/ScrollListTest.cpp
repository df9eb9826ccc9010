#include "platform/ui/ScrollList.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/ImageView.h"

using namespace platform;

namespace {

// A 720 x 1280 screen whose pixels are design units offset by (360, 640); a list of 600 units with
// 3000 units of content, its top at the top of the viewport.
class ScrollListTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(720, 1280);
        Node& root = engine.GetScene().Root();
        auto cam = Node::Create("Camera");
        cam->AddComponent<Camera>();
        root.AddChild(cam);
        auto viewport = Node::Create("List");
        viewport->size = {400, 600};
        auto content = Node::Create("Content");
        content->size = {400, 3000};
        content->pivot = {0.5f, 1};
        content->localPosition.y = 300;
        auto tile = Node::Create("Tile");
        tile->size = {400, 100};
        tile->localPosition.y = -50;
        tile->AddComponent<ImageView>();
        content->AddChild(tile);
        viewport->AddChild(content);
        viewport->AddComponent<ImageView>()->color = {1, 1, 1, 0};
        list = viewport->AddComponent<ScrollList>();
        list->content = content;
        root.AddChild(viewport);
        contentNode = content.get();
        engine.Frame();
    }

    // Screen pixels (bottom-left origin) of a design point.
    static Vec2 Px(float x, float y) { return {x + 360, y + 640}; }
    void Pointer(PointerInput::Kind kind, float y) {
        engine.Events().Queue({kind, 0, Px(0, y)});
        engine.Frame();
    }
    void Drag(float fromY, float toY, int frames) {
        Pointer(PointerInput::Kind::Down, fromY);
        for (int i = 1; i <= frames; ++i)
            Pointer(PointerInput::Kind::Move, fromY + (toY - fromY) * i / frames);
        Pointer(PointerInput::Kind::Up, toY);
    }

    Engine engine;
    ScrollList* list = nullptr;
    Node* contentNode = nullptr;
};

TEST_F(ScrollListTest, EndsKeepTheContentInsideTheViewport) {
    EXPECT_FLOAT_EQ(list->MinY(), 300);
    EXPECT_FLOAT_EQ(list->MaxY(), -300 + 3000);
    // Dragging down at the top goes nowhere.
    Drag(0, -200, 10);
    EXPECT_FLOAT_EQ(contentNode->localPosition.y, 300);
}

TEST_F(ScrollListTest, DragMovesTheContentWithThePointerThenCoasts) {
    Drag(-200, 100, 10);
    float released = contentNode->localPosition.y;
    // The first 10 pixels only decide that a drag begins; the rest moves the content one to one.
    EXPECT_NEAR(released, 300 + 300 - 10, 31);
    EXPECT_GT(list->Velocity(), 0);
    for (int i = 0; i < 60; ++i) engine.Frame();
    EXPECT_GT(contentNode->localPosition.y, released);
    for (int i = 0; i < 600; ++i) engine.Frame();
    EXPECT_EQ(list->Velocity(), 0);
}

TEST_F(ScrollListTest, ATapOnATileIsNotADragAndDoesNotScroll) {
    Pointer(PointerInput::Kind::Down, 250);
    Pointer(PointerInput::Kind::Move, 255);
    Pointer(PointerInput::Kind::Up, 255);
    EXPECT_FLOAT_EQ(contentNode->localPosition.y, 300);
}

TEST_F(ScrollListTest, WheelScrollsByStepsAndStopsAtTheEnd) {
    engine.Events().Queue({PointerInput::Kind::Wheel, 0, Px(0, 0), -2});
    engine.Frame();
    EXPECT_FLOAT_EQ(contentNode->localPosition.y, 300 + 2 * list->wheelStep);
    engine.Events().Queue({PointerInput::Kind::Wheel, 0, Px(0, 0), -1000});
    engine.Frame();
    EXPECT_FLOAT_EQ(contentNode->localPosition.y, list->MaxY());
}

TEST_F(ScrollListTest, ScrollIntoViewCentresAChildWithinTheEnds) {
    auto far = Node::Create("Far");
    far->localPosition.y = -1500;
    contentNode->AddChild(far);
    list->ScrollIntoView(*far);
    EXPECT_FLOAT_EQ(contentNode->localPosition.y, 1500);
    auto last = Node::Create("Last");
    last->localPosition.y = -2990;
    contentNode->AddChild(last);
    list->ScrollIntoView(*last);
    EXPECT_FLOAT_EQ(contentNode->localPosition.y, list->MaxY());
}

TEST_F(ScrollListTest, ContentOutsideTheViewportIsNotHit) {
    // Pushed 80 units up, the tile sticks out above the viewport: there it is clipped away and not hit.
    contentNode->localPosition.y = 380;
    Node* tile = contentNode->Find("Tile");
    EXPECT_EQ(Raycast(engine.GetScene().Root(), {0, 290}), tile);
    EXPECT_EQ(Raycast(engine.GetScene().Root(), {0, 330}), nullptr);
}

}  // namespace

namespace {

TEST_F(ScrollListTest, ATouchOnACoastingListStopsItAndTapsNothing) {
    int clicks = 0;
    Node& viewport = list->GetNode();
    viewport.bindings[static_cast<size_t>(PointerEventType::Click)] = [&clicks] { ++clicks; };
    Drag(-200, 100, 5);
    ASSERT_GT(list->Velocity(), ScrollList::kStopTapSpeed);
    // A tap while the list coasts only stops it.
    Pointer(PointerInput::Kind::Down, 0);
    EXPECT_EQ(list->Velocity(), 0);
    Pointer(PointerInput::Kind::Up, 0);
    EXPECT_EQ(clicks, 0);
    // Once still, the same tap clicks.
    Pointer(PointerInput::Kind::Down, 0);
    Pointer(PointerInput::Kind::Up, 0);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
