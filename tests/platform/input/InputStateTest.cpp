#include <gtest/gtest.h>

#include "platform/input/EventSystem.h"
#include "platform/input/InputState.h"

namespace platform {
namespace {

class InputStateTest : public testing::Test {
protected:
    void Queue(PointerInput::Kind kind, int id, float x, float y) { events.Queue({kind, id, {x, y}}); }
    void Frame() { events.UpdateInputState(); }

    EventSystem events;
    const InputState& state = events.Input();
};

TEST_F(InputStateTest, TwoTouchesHavePositionsAndPerFrameDeltas) {
    Queue(PointerInput::Kind::Down, 1, 100, 200);
    Queue(PointerInput::Kind::Down, 2, 300, 400);
    Frame();
    ASSERT_EQ(state.TouchCount(), 2);
    EXPECT_EQ(state.touches[0].id, 1);
    EXPECT_EQ(state.touches[0].position, Vec2(100, 200));
    EXPECT_EQ(state.touches[0].delta, Vec2(0, 0));
    EXPECT_EQ(state.touches[1].id, 2);
    EXPECT_EQ(state.touches[1].position, Vec2(300, 400));

    // Several moves in one frame add up; a touch that did not move has no delta.
    Queue(PointerInput::Kind::Move, 2, 310, 390);
    Queue(PointerInput::Kind::Move, 2, 330, 380);
    Frame();
    EXPECT_EQ(state.touches[0].delta, Vec2(0, 0));
    EXPECT_EQ(state.touches[1].position, Vec2(330, 380));
    EXPECT_EQ(state.touches[1].delta, Vec2(30, -20));

    Frame();
    EXPECT_EQ(state.touches[1].delta, Vec2(0, 0));
    EXPECT_EQ(state.touches[1].position, Vec2(330, 380));

    // The lifted touch is gone after the frame that saw it lift; the other keeps its place.
    Queue(PointerInput::Kind::Up, 1, 105, 200);
    Frame();
    ASSERT_EQ(state.TouchCount(), 1);
    EXPECT_EQ(state.touches[0].id, 2);

    // A move or a lift of a touch that is not down changes nothing.
    Queue(PointerInput::Kind::Move, 5, 0, 0);
    Queue(PointerInput::Kind::Up, 6, 0, 0);
    Frame();
    EXPECT_EQ(state.TouchCount(), 1);
}

TEST_F(InputStateTest, TheMouseIsNotATouch) {
    Queue(PointerInput::Kind::Down, 0, 50, 60);
    Frame();
    EXPECT_EQ(state.TouchCount(), 0);
    EXPECT_TRUE(state.mouseButton);
    Queue(PointerInput::Kind::Move, 0, 70, 80);
    Frame();
    EXPECT_EQ(state.mousePosition, Vec2(70, 80));
    EXPECT_TRUE(state.mouseButton);
    Queue(PointerInput::Kind::Up, 0, 75, 85);
    Frame();
    EXPECT_FALSE(state.mouseButton);
    EXPECT_EQ(state.mousePosition, Vec2(75, 85));
}

}  // namespace
}  // namespace platform
