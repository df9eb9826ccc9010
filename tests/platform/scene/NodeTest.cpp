#include "platform/scene/Node.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/scene/Scene.h"

namespace platform {
namespace {

void ExpectVec2Near(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

void ExpectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.w, expected.w, 1e-4f);
    EXPECT_NEAR(actual.h, expected.h, 1e-4f);
}

// Adds a named child and returns it.
Node& AddNamed(Node& parent, const std::string& name) {
    auto child = Node::Create(name);
    Node& raw = *child;
    parent.AddChild(std::move(child));
    return raw;
}

TEST(NodeTest, FindFollowsAPathOfNames) {
    Clock clock;
    Scene scene{clock};
    Node& panel = AddNamed(scene.Root(), "Panel");
    Node& body = AddNamed(panel, "Body");
    Node& first = AddNamed(body, "Button");
    AddNamed(body, "Button");  // a later namesake is not the one found
    Node& label = AddNamed(first, "Label");

    EXPECT_EQ(scene.Root().Find(""), &scene.Root());
    EXPECT_EQ(scene.Root().Find("Panel"), &panel);
    EXPECT_EQ(scene.Root().Find("Panel/Body/Button"), &first);
    EXPECT_EQ(scene.Root().Find("Panel/Body/Button/Label"), &label);
    EXPECT_EQ(panel.Find("Body/Button/Label"), &label);
    EXPECT_EQ(scene.Root().Find("Panel/Missing/Button"), nullptr);
    EXPECT_EQ(scene.Root().Find("Body"), nullptr);  // only direct children at each step
    EXPECT_EQ(scene.Root().Find("Panel/Body/Button/Label/More"), nullptr);

    body.Destroy();
    EXPECT_EQ(scene.Root().Find("Panel/Body"), nullptr);
    EXPECT_EQ(scene.Root().Find("Panel/Body/Button/Label"), nullptr);
}

TEST(NodeTest, AddChildTakesTheNodeFromItsPreviousParent) {
    Clock clock;
    Scene scene{clock};
    Node& a = AddNamed(scene.Root(), "A");
    Node& b = AddNamed(scene.Root(), "B");
    Node& child = AddNamed(a, "Child");
    child.localPosition = {5, 6, 0};

    b.AddChild(child.shared_from_this());
    EXPECT_TRUE(a.Children().empty());
    ASSERT_EQ(b.Children().size(), 1u);
    EXPECT_EQ(child.Parent(), &b);
    EXPECT_EQ(child.localPosition, Vec3(5, 6, 0));  // local values are kept as they are
}

TEST(NodeTest, WorldTransformComposesPositionsAndScalesFromTheParentsPivot) {
    Clock clock;
    Scene scene{clock};
    Node& parent = AddNamed(scene.Root(), "Parent");
    parent.localPosition = {100, 50, 0};
    parent.localScale = {2, 3, 1};
    parent.size = {200, 100};
    parent.pivot = {0, 0};
    Node& child = AddNamed(parent, "Child");
    child.localPosition = {10, -5, 0};
    child.localScale = {0.5f, 2, 1};
    child.size = {40, 20};

    // The parent's pivot moves its own rectangle, not the origin of its children.
    ExpectRectNear(parent.WorldRect(), {100, 50, 400, 300});
    Affine2 world = child.WorldTransform();
    ExpectVec2Near(world.offset, {120, 35});
    ExpectVec2Near(world.scale, {1, 6});

    struct Case {
        Vec2 pivot;
        Rect rect;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {100, -25, 40, 120}},  // centred: half the scaled size each way
        {{0, 0}, {120, 35, 40, 120}},
        {{1, 1}, {80, -85, 40, 120}},
        {{0.25f, 1}, {110, -85, 40, 120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pivot " << c.pivot.x << "," << c.pivot.y);
        child.pivot = c.pivot;
        ExpectRectNear(child.WorldRect(), c.rect);
    }

    Vec2 local{3, 4};
    ExpectVec2Near(child.WorldToLocal(child.LocalToWorld(local)), local);
}

TEST(NodeTest, SetParentKeepWorldKeepsPositionAndScaleOnScreen) {
    Clock clock;
    Scene scene{clock};
    Node& from = AddNamed(scene.Root(), "From");
    from.localPosition = {-50, 20, 0};
    from.localScale = {2, 2, 1};
    Node& to = AddNamed(scene.Root(), "To");
    to.localPosition = {30, -40, 0};
    to.localScale = {0.5f, 4, 1};
    Node& nested = AddNamed(to, "Nested");
    nested.localPosition = {8, 2, 0};
    nested.localScale = {3, 0.25f, 1};

    Node& moving = AddNamed(from, "Moving");
    moving.localPosition = {15, 10, 0};
    moving.localScale = {1.5f, 0.5f, 1};
    moving.size = {60, 30};
    moving.pivot = {0.2f, 0.7f};
    const Affine2 before = moving.WorldTransform();
    const Rect rectBefore = moving.WorldRect();

    moving.SetParentKeepWorld(nested);
    EXPECT_EQ(moving.Parent(), &nested);
    EXPECT_TRUE(from.Children().empty());
    ExpectVec2Near(moving.WorldTransform().offset, before.offset);
    ExpectVec2Near(moving.WorldTransform().scale, before.scale);
    ExpectRectNear(moving.WorldRect(), rectBefore);

    moving.SetParentKeepWorld(scene.Root());
    ExpectVec2Near(moving.localPosition.XY(), before.offset);
    ExpectVec2Near({moving.localScale.x, moving.localScale.y}, before.scale);
}

}  // namespace
}  // namespace platform
