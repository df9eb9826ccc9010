#include "platform/ui/Graphic.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/scene/InputGroup.h"
#include "platform/scene/Scene.h"
#include "platform/ui/ImageView.h"
#include "tests/platform/scene/TestNodes.h"

namespace platform {
namespace {

class RaycastTest : public testing::Test {
protected:
    void SetUp() override {
        bot = &Add(scene.Root(), "Bot");
        top = &Add(scene.Root(), "Top");
    }
    Node& Add(Node& parent, const std::string& name) { return AddNode(parent, name); }
    Node& Image(Node& parent, const std::string& name, float x, float y, Vec2 size = {100, 100}) {
        return AddBox<ImageView>(parent, name, x, y, size);
    }
    Node* Hit(float x, float y) { return Raycast(scene.Root(), {x, y}); }

    Clock clock;
    Scene scene{clock};
    Node* bot = nullptr;
    Node* top = nullptr;
};

TEST_F(RaycastTest, TheTopMostActiveRaycastTargetWins) {
    Node& under = Image(*bot, "Under", 0, 0);
    Node& over = Image(*bot, "Over", 0, 0);
    Node& above = Image(*top, "Above", 0, 0);
    Node& glass = Image(*top, "Glass", 0, 0);  // drawn last but lets the pointer through
    glass.GetComponent<ImageView>()->raycastTarget = false;

    struct Case {
        const char* name;
        std::function<void()> change;
        Node* expected;
    };
    const Case cases[] = {
        {"higher layer", [] {}, &above},
        {"inactive node", [&] { above.SetActive(false); }, &over},
        {"inactive layer, later sibling", [&] { top->SetActive(false); }, &over},
        {"inactive sibling", [&] { over.SetActive(false); }, &under},
        {"destroyed node",
         [&] {
             top->SetActive(true);
             above.SetActive(true);
             above.Destroy();
         },
         &under},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(Hit(0, 0), c.expected);
    }
    EXPECT_EQ(Hit(100, 0), nullptr);  // beside everything
}

TEST_F(RaycastTest, APointOutsideAClippingParentDoesNotHitItsChild) {
    Node& behind = Image(*bot, "Behind", 0, 0, {720, 1280});
    Node& viewport = Image(*bot, "Viewport", 0, 0, {200, 200});
    viewport.clipChildren = true;
    Node& row = Image(viewport, "Row", 0, 0, {600, 50});  // sticks out on both sides

    EXPECT_EQ(Hit(50, 0), &row);       // inside both
    EXPECT_EQ(Hit(250, 0), &behind);   // on the row, outside the viewport
    EXPECT_EQ(Hit(0, 80), &viewport);  // inside the viewport, off the row
}

// A screen that is leaving fades out above the one shown under it; the pointer goes through it to the new
// one.
TEST_F(RaycastTest, AScreenThatTakesNoInputLetsThePointerThrough) {
    Node& shown = Image(*bot, "Shown", 0, 0, {720, 1280});
    Node& leaving = Add(*top, "Leaving");
    Node& canvas = Image(leaving, "Canvas", 0, 0, {720, 864});
    EXPECT_EQ(Hit(0, 0), &canvas);
    InputGroupOf(leaving).takesInput = false;
    EXPECT_EQ(Hit(0, 0), &shown);
    InputGroupOf(canvas).takesInput = true;  // a group below cannot take back what its screen gave up
    EXPECT_EQ(Hit(0, 0), &shown);
    InputGroupOf(leaving).takesInput = true;
    EXPECT_EQ(Hit(0, 0), &canvas);
}

}  // namespace
}  // namespace platform
