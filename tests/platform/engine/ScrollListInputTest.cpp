#include "platform/ui/ScrollList.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/ImageView.h"
#include "tests/platform/ui/TestList.h"

using namespace platform;

namespace {

// A scrolling list as the engine delivers pointer input to it: which touches drag it and which tap what is
// in it. A 720 x 1280 screen whose pixels are design units offset by (360, 640), and the test list
// (TestList.h).
class ScrollListInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(720, 1280);
        Node& root = engine.GetScene().Root();
        auto cam = Node::Create("Camera");
        cam->AddComponent<Camera>();
        root.AddChild(cam);
        TestList made = TestList::AddTo(root);
        list = made.list;
        contentNode = made.content;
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

TEST_F(ScrollListInputTest, ATapOnATileIsNotADragAndDoesNotScroll) {
    Pointer(PointerInput::Kind::Down, 250);
    Pointer(PointerInput::Kind::Move, 255);
    Pointer(PointerInput::Kind::Up, 255);
    EXPECT_FLOAT_EQ(contentNode->localPosition.y, 300);
}

TEST_F(ScrollListInputTest, ATouchOnACoastingListStopsItAndTapsNothing) {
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
