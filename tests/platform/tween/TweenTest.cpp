/*
 * Tests the easing curve and the runner that moves node properties over time, with a Clock driven
 * by hand. A frame advances the clock before the runner, so a tween made between frames gets its
 * first step one sixtieth of a second in. Durations can therefore be counted in frames. The later
 * tests cover targets destroyed midway and tweens started from inside another tween's step.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"
#include "platform/ui/Graphic.h"

namespace platform {
namespace {

TEST(EaseTest, QuadraticEaseInOut) {
    // The lower half is 2 * t * t, so 0.25 gives 0.125. The upper half mirrors it, so 0.75 gives 1
    // - 2 * 0.25 * 0.25 = 0.875. Inputs outside 0 to 1 are clamped: -1 gives 0 and 2 gives 1.
    const std::pair<float, float> cases[] = {{0, 0},          {0.25f, 0.125f}, {0.5f, 0.5f},
                                             {0.75f, 0.875f}, {1, 1},          {0.1f, 0.02f},
                                             {0.9f, 0.98f},   {-1, 0},         {2, 1}};
    for (auto [t, expected] : cases) EXPECT_NEAR(EaseInOutQuad(t), expected, 1e-6f) << "t = " << t;
}

class TweenTest : public testing::Test {
protected:
    void SetUp() override {
        auto n = Node::Create("Target");
        node = n.get();
        scene.Root().AddChild(std::move(n));
    }
    void Frame() {
        clock.AdvanceFixed();
        runner.Advance();
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // Must stay above the runner and the scene: members are built in declaration order, and both
    // take this clock.
    Clock clock;
    TweenRunner runner{clock};
    Scene scene{clock};
    Node* node = nullptr;
};

TEST_F(TweenTest, ScaleTweenCapturesItsStartAndEndsExactlyOnTime) {
    RunFrames(6);  // start at 0.1 s, off the zero of the clock
    node->localScale = {1, 1, 1};
    runner.LocalScale(node, {2, 3, 1}, 0.25f);
    node->localScale = {9, 9, 9};  // the start value was taken when the tween was made
    EXPECT_EQ(runner.Running(), 1u);

    std::vector<float> xs;
    for (int i = 0; i < 14; ++i) {
        Frame();
        xs.push_back(node->localScale.x);
    }
    // One frame is 1/60 s of 0.25 s, or 1/15 of the way; the ease gives 2/225, so x is about
    // 1.0089.
    EXPECT_NEAR(xs[0], 1 + EaseInOutQuad(1 / 15.0f), 1e-5f);
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_LT(xs[i - 1], xs[i]);
    EXPECT_LT(xs.back(), 2);
    EXPECT_EQ(runner.Running(), 1u);

    Frame();  // frame 21: 0.35 s, 0.25 s after it started
    EXPECT_EQ(node->localScale, Vec3(2, 3, 1));
    EXPECT_EQ(runner.Running(), 0u);
    node->localScale = {5, 5, 5};
    RunFrames(3);
    EXPECT_EQ(node->localScale, Vec3(5, 5, 5));  // a finished tween leaves the node alone
}

TEST_F(TweenTest, TweensFinishOnTheFrameTheirTimeIsUp) {
    // Durations of whole frames at 60 Hz, most of which a float cannot hold exactly.
    const std::pair<float, int> cases[] = {{0.25f, 15}, {0.1f, 6},  {0.2f, 12}, {0.3f, 18},
                                           {0.4f, 24},  {0.7f, 42}, {1.3f, 78}};
    for (auto [seconds, frames] : cases) {
        SCOPED_TRACE(testing::Message() << seconds << " s");
        // A later start changes how the clock's time rounds, and the frame a tween ends on must
        // not depend on that.
        for (int startFrame : {0, 7, 301}) {
            SCOPED_TRACE(testing::Message() << "from frame " << startFrame);
            clock = Clock{};
            runner = TweenRunner{clock};
            RunFrames(startFrame);
            node->localPosition = {0, 0, 0};
            runner.LocalPosition(node, {100, -50, 0}, seconds);
            RunFrames(frames - 1);
            EXPECT_LT(node->localPosition.x, 100);
            EXPECT_EQ(runner.Running(), 1u);
            Frame();
            EXPECT_EQ(node->localPosition, Vec3(100, -50, 0));
            EXPECT_EQ(runner.Running(), 0u);
        }
    }
}

TEST_F(TweenTest, ATweenWhoseTargetIsGoneEndsSilently) {
    auto* group = node->AddComponent<OpacityGroup>();
    auto other = Node::Create("Other");
    Node* otherRaw = other.get();
    scene.Root().AddChild(std::move(other));
    int steps = 0;
    runner.LocalScale(node, {2, 2, 2}, 1);
    runner.Opacity(group, 0, 1);
    runner.ColorValue(otherRaw, Color::Black(), Color::White(), 1, [&](Color) { ++steps; });
    runner.LocalPosition(otherRaw, {10, 0, 0}, 1);
    RunFrames(10);
    EXPECT_EQ(runner.Running(), 4u);
    EXPECT_EQ(steps, 10);

    node->Destroy();
    otherRaw->Destroy();
    // On this advance the tweens find their targets gone and are dropped without a step call, so
    // steps stays at 10.
    RunFrames(1);
    EXPECT_EQ(runner.Running(), 0u);
    EXPECT_EQ(steps, 10);
    scene.FreeDestroyed();
    // Goes past the 60 frames the tweens would have lasted, with the nodes already freed, so a
    // late step would show.
    RunFrames(60);
    EXPECT_EQ(steps, 10);

    // Tweening what is already gone does nothing at all.
    runner.LocalScale(NodeRef{}, {2, 2, 2}, 1);
    runner.ColorValue(NodeRef{}, Color::Black(), Color::White(), 1, [&](Color) { ++steps; });
    EXPECT_EQ(runner.Running(), 0u);
}

TEST_F(TweenTest, ColorValueHandsEachStepAnInterpolatedColour) {
    std::vector<Color> seen;
    const Color from{1, 0, 0.5f, 0}, to{0, 1, 0.5f, 1};
    runner.ColorValue(node, from, to, 0.5f, [&](Color c) { seen.push_back(c); });
    RunFrames(40);
    // 0.5 s is 30 frames, so the last 10 of the 40 bring no step. Index i is (i + 1) / 30 of the
    // way, hence one half at index 14.
    ASSERT_EQ(seen.size(), 30u);
    const Color& half = seen[14];  // 0.25 s of 0.5 s
    EXPECT_NEAR(half.r, 0.5f, 1e-5f);
    EXPECT_NEAR(half.g, 0.5f, 1e-5f);
    EXPECT_NEAR(half.b, 0.5f, 1e-5f);
    EXPECT_NEAR(half.a, 0.5f, 1e-5f);
    const Color& quarter = seen[6];  // 7/30 of the way
    const float e = EaseInOutQuad(7 / 30.0f);
    EXPECT_NEAR(quarter.r, 1 - e, 1e-5f);
    EXPECT_NEAR(quarter.g, e, 1e-5f);
    EXPECT_NEAR(quarter.a, e, 1e-5f);
    EXPECT_EQ(seen.back(), to);
}

TEST_F(TweenTest, ATweenStartedByAStepRunsFromTheNextFrame) {
    std::vector<float> chained;
    bool started = false;
    runner.ColorValue(node, Color::Black(), Color::White(), 0.1f, [&](Color c) {
        // White arrives with the last step of this tween; the flag keeps a second one from being
        // chained.
        if (c == Color::White() && !started) {
            started = true;
            runner.ColorValue(node, Color::White(), Color::Black(), 0.1f,
                              [&](Color d) { chained.push_back(d.r); });
        }
    });
    RunFrames(6);
    EXPECT_TRUE(started);
    // The chained tween was made during frame 6 and is not stepped in that same advance; frames 7
    // to 12 give its six steps.
    EXPECT_TRUE(chained.empty());
    RunFrames(6);
    ASSERT_EQ(chained.size(), 6u);
    EXPECT_LT(chained.front(), 1.0f);
    EXPECT_EQ(chained.back(), 0.0f);
}

}  // namespace
}  // namespace platform
