#include "platform/ui/ScrollList.h"

#include <gtest/gtest.h>

#include "platform/scene/PointerEventData.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ImageView.h"
#include "tests/platform/ui/TestList.h"

namespace platform {
namespace {

// The test list (TestList.h), with pointer events one a frame as the event system delivers them: a frame
// advances the clock, delivers, then updates.
class ScrollListTest : public testing::Test {
protected:
    void SetUp() override {
        TestList made = TestList::AddTo(scene.Root());
        list = made.list;
        contentNode = made.content;
        Frame();
    }

    void Frame() {
        clock.AdvanceFixed();
        scene.UpdateComponents();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    static PointerEventData At(float y, float wheel = 0) {
        PointerEventData data;
        data.worldPosition = {0, y};
        data.wheel = wheel;
        return data;
    }
    void Deliver(PointerEventType type, float y, float wheel = 0) {
        clock.AdvanceFixed();
        list->OnPointer(type, At(y, wheel));
        scene.UpdateComponents();
    }
    // A press and one move a frame, still held; the drag begins with the first move.
    void Hold(float fromY, float toY, int frames) {
        clock.AdvanceFixed();
        list->OnPotentialDrag(At(fromY));
        scene.UpdateComponents();
        for (int i = 1; i <= frames; ++i) {
            float y = fromY + (toY - fromY) * i / frames;
            if (i == 1) list->OnPointer(PointerEventType::BeginDrag, At(y));
            Deliver(PointerEventType::Drag, y);
        }
    }
    void Drag(float fromY, float toY, int frames) {
        Hold(fromY, toY, frames);
        Deliver(PointerEventType::EndDrag, toY);
    }

    Clock clock;
    Scene scene{clock};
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
    Hold(-200, 100, 10);
    // From the move that began the drag on, the content moves one to one with the pointer.
    EXPECT_NEAR(contentNode->localPosition.y, 300 + 300 - 30, 1e-3);
    EXPECT_TRUE(list->Dragging());
    Deliver(PointerEventType::EndDrag, 100);
    float released = contentNode->localPosition.y;
    EXPECT_FALSE(list->Dragging());
    EXPECT_GT(list->Velocity(), 0);
    Frames(60);
    EXPECT_GT(contentNode->localPosition.y, released);
    Frames(600);
    EXPECT_EQ(list->Velocity(), 0);
}

TEST_F(ScrollListTest, APointerThatStoodStillBeforeLettingGoThrowsNothing) {
    clock.AdvanceFixed();
    list->OnPointer(PointerEventType::BeginDrag, At(-200));
    Deliver(PointerEventType::Drag, -100);
    Deliver(PointerEventType::Drag, 0);
    Frames(7);  // held still for more than 0.1 s
    Deliver(PointerEventType::EndDrag, 0);
    EXPECT_EQ(list->Velocity(), 0);
    float y = contentNode->localPosition.y;
    Frames(30);
    EXPECT_EQ(contentNode->localPosition.y, y);
}

TEST_F(ScrollListTest, WheelScrollsByStepsAndStopsAtTheEnd) {
    Deliver(PointerEventType::Scroll, 0, -2);
    EXPECT_FLOAT_EQ(contentNode->localPosition.y, 300 + 2 * list->wheelStep);
    Deliver(PointerEventType::Scroll, 0, -1000);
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
    EXPECT_EQ(Raycast(scene.Root(), {0, 290}), tile);
    EXPECT_EQ(Raycast(scene.Root(), {0, 330}), nullptr);
}

TEST_F(ScrollListTest, APressOnACoastingListStopsItAndTakesThePress) {
    Drag(-200, 100, 5);
    ASSERT_GT(list->Velocity(), ScrollList::kStopTapSpeed);
    EXPECT_TRUE(list->OnPotentialDrag(At(0)));
    EXPECT_EQ(list->Velocity(), 0);
    EXPECT_FALSE(list->OnPotentialDrag(At(0)));  // a list at rest lets the press through
}

// Coasting reads the frame time of the scene the list is in; outside one it stands still.
TEST_F(ScrollListTest, CoastingFollowsTheClockOfTheListsScene) {
    Drag(-200, 100, 5);
    ASSERT_GT(list->Velocity(), 0);
    auto node = list->GetNode().shared_from_this();
    auto holder = Node::Create("Holder");
    holder->AddChild(node);
    float y = contentNode->localPosition.y;
    clock.AdvanceFixed();
    list->Update();
    EXPECT_EQ(contentNode->localPosition.y, y);

    scene.Root().AddChild(node);
    Frame();
    EXPECT_GT(contentNode->localPosition.y, y);
}

}  // namespace
}  // namespace platform
