#include "platform/input/EventSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/os/Log.h"
#include "platform/scene/InputGroup.h"
#include "platform/scene/Scene.h"
#include "tests/platform/scene/TestNodes.h"

namespace platform {
namespace {

using Type = PointerEventType;

const char* Name(Type type) {
    switch (type) {
        case Type::Down:
            return "Down";
        case Type::Up:
            return "Up";
        case Type::Click:
            return "Click";
        case Type::BeginDrag:
            return "BeginDrag";
        case Type::Drag:
            return "Drag";
        case Type::EndDrag:
            return "EndDrag";
        case Type::Scroll:
            return "Scroll";
        default:
            return "?";
    }
}

// Handles pointer events as a component, writing them into the same journal as the bindings.
class Handler : public Component {
public:
    Handler(std::vector<std::string>* journal, Type type) : m_journal(journal), m_type(type) {}
    void Start() override { m_journal->push_back(GetNode().Name() + ".Start"); }
    bool HandlesPointer(Type type) const override { return type == m_type; }
    void OnPointer(Type type, const PointerEventData&) override {
        m_journal->push_back(GetNode().Name() + "." + Name(type) + "(component)");
    }

private:
    std::vector<std::string>* m_journal;
    Type m_type;
};

// Marks a node that catches the pointer on its rectangle.
class Target : public Component {};

// A hit test as the UI's: the top-most active target under the point, later siblings first.
Node* HitTarget(Node& node, Vec2 world) {
    if (!node.ActiveSelf() || node.Destroyed()) return nullptr;
    const auto& children = node.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Node* hit = HitTarget(**it, world)) return hit;
    return node.GetComponent<Target>() && node.WorldRect().Contains(world) ? &node : nullptr;
}

// A screen point is its design point offset by (360, 640), as on a 720 x 1280 screen.
Vec2 ScreenToWorld(Vec2 screen) {
    return screen - Vec2{360, 640};
}

class EventSystemTest : public testing::Test {
protected:
    void SetUp() override { bot = &Add(scene.Root(), "Bot"); }

    Node& Add(Node& parent, const std::string& name) { return AddNode(parent, name); }
    // A raycast target of `size` centred on design point (x, y).
    Node& AddTarget(Node& parent, const std::string& name, float x, float y, Vec2 size = {100, 100}) {
        return AddBox<Target>(parent, name, x, y, size);
    }
    void Bind(Node& node, std::initializer_list<Type> types) {
        for (Type type : types)
            node.bindings[static_cast<size_t>(type)] = [this, &node, type] {
                journal.push_back(node.Name() + "." + Name(type));
                if (const PointerEventData* data = events.CurrentEvent()) lastData = *data;
            };
    }

    // Design point to screen pixels.
    static Vec2 Screen(float x, float y) { return {x + 360, y + 640}; }
    void Down(float x, float y, int id = 0) { events.Queue({PointerInput::Kind::Down, id, Screen(x, y)}); }
    void Move(float x, float y, int id = 0) { events.Queue({PointerInput::Kind::Move, id, Screen(x, y)}); }
    void Up(float x, float y, int id = 0) { events.Queue({PointerInput::Kind::Up, id, Screen(x, y)}); }
    void Frame() {
        events.UpdateInputState();
        events.Dispatch(scene.Root());
    }
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }

    Clock clock;
    Scene scene{clock};
    EventSystem events{{ScreenToWorld, HitTarget}};
    const InputState& state = events.Input();
    Node* bot = nullptr;
    std::vector<std::string> journal;
    PointerEventData lastData;
};

using Journal = std::vector<std::string>;

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameNode) {
    Node& a = AddTarget(*bot, "A", 0, 0);
    Node& b = AddTarget(*bot, "B", 200, 0);
    Bind(a, {Type::Down, Type::Up, Type::Click});
    Bind(b, {Type::Down, Type::Up, Type::Click});

    Down(10, 20);
    Frame();
    EXPECT_EQ(TakeJournal(), Journal{"A.Down"});
    EXPECT_EQ(lastData.worldPosition, Vec2(10, 20));
    EXPECT_EQ(lastData.screenPosition, Vec2(370, 660));
    Up(-40, 45);  // still inside A
    Frame();
    EXPECT_EQ(TakeJournal(), (Journal{"A.Up", "A.Click"}));
    EXPECT_EQ(lastData.pressScreenPosition, Vec2(370, 660));

    // Released over another node: the release goes where the press was, and nobody clicks.
    Down(0, 0);
    Up(200, 0);
    Frame();
    EXPECT_EQ(TakeJournal(), (Journal{"A.Down", "A.Up"}));

    // Released over nothing, or on empty space from the start.
    Down(200, 0);
    Up(500, 500);
    Down(500, 500);
    Up(0, 0);
    Frame();
    EXPECT_EQ(TakeJournal(), (Journal{"B.Down", "B.Up"}));

    // A release without a press is ignored.
    Up(0, 0);
    Frame();
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventSystemTest, ANodeDestroyedBetweenPressAndReleaseGetsNothingMore) {
    Node& a = AddTarget(*bot, "A", 0, 0);
    Bind(a, {Type::Down, Type::Up, Type::Click});
    Down(0, 0);
    Frame();
    a.Destroy();
    Up(0, 0);
    Frame();
    EXPECT_EQ(TakeJournal(), Journal{"A.Down"});
}

TEST_F(EventSystemTest, MovingMoreThanTenPixelsStartsADragThatBubblesApartFromTheClick) {
    // A tile that clicks inside a list that drags.
    Node& list = AddTarget(*bot, "List", 0, 0, {400, 400});
    Bind(list, {Type::BeginDrag, Type::Drag, Type::EndDrag});
    Node& tile = AddTarget(list, "Tile", 0, 0);
    Bind(tile, {Type::Click});

    // Exactly 10 pixels away (6, 8) is still a tap.
    Down(0, 0);
    Move(6, 8);
    Move(-10, 0);
    Up(6, 8);
    Frame();
    EXPECT_EQ(TakeJournal(), Journal{"Tile.Click"});

    Down(0, 0);
    Move(8, 7);  // 10.6 pixels
    Move(30, 0);
    Frame();
    EXPECT_EQ(TakeJournal(), (Journal{"List.BeginDrag", "List.Drag", "List.Drag"}));
    EXPECT_EQ(lastData.screenPosition, Screen(30, 0));
    Up(0, 0);  // back over the tile: still no click once a drag began
    Frame();
    EXPECT_EQ(TakeJournal(), Journal{"List.EndDrag"});

    // The next press starts afresh.
    Down(0, 0);
    Up(0, 0);
    Frame();
    EXPECT_EQ(TakeJournal(), Journal{"Tile.Click"});
}

TEST_F(EventSystemTest, WithoutADragHandlerMovingDoesNotCancelTheClick) {
    Node& a = AddTarget(*bot, "A", 0, 0);
    Bind(a, {Type::Click});
    Down(-40, 0);
    Move(40, 0);
    Up(40, 0);
    Frame();
    EXPECT_EQ(TakeJournal(), Journal{"A.Click"});
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestAncestorThatBindsThem) {
    Node& panel = Add(*bot, "Panel");
    Bind(panel, {Type::Click, Type::Down});
    Node& card = Add(panel, "Card");
    Bind(card, {Type::Click});
    Node& picture = AddTarget(card, "Picture", 0, 0);  // binds nothing itself
    (void)picture;
    Down(0, 0);
    Up(0, 0);
    Frame();
    EXPECT_EQ(TakeJournal(), (Journal{"Panel.Down", "Card.Click"}));
}

TEST_F(EventSystemTest, AHandlerThatThrowsIsLoggedAndDispatchGoesOn) {
    Node& a = AddTarget(*bot, "A", 0, 0);
    a.bindings[static_cast<size_t>(Type::Click)] = [] { throw std::runtime_error("tap handler broke"); };
    a.AddComponent<Handler>(&journal, Type::Click);
    Node& b = AddTarget(*bot, "B", 200, 0);
    Bind(b, {Type::Click});

    ScopedLogCapture capture;
    Down(0, 0);
    Up(0, 0);
    Down(200, 0);
    Up(200, 0);
    Frame();
    EXPECT_TRUE(capture.Contains("tap handler broke"));
    // The component on the same node runs (started first), and so does the next tap.
    EXPECT_EQ(TakeJournal(), (Journal{"A.Start", "A.Click(component)", "B.Click"}));
}

TEST_F(EventSystemTest, WheelRaisesScrollWithItsAmountOverThePointer) {
    Node& list = AddTarget(*bot, "List", 0, 0);
    Bind(list, {Type::Scroll});
    events.Queue({PointerInput::Kind::Wheel, 0, Screen(10, 10), 1.5f});
    events.Queue({PointerInput::Kind::Wheel, 0, Screen(300, 300), -4});
    Frame();
    EXPECT_FLOAT_EQ(state.wheel, -2.5f);
    EXPECT_EQ(state.mousePosition, Screen(300, 300));
    EXPECT_EQ(TakeJournal(), Journal{"List.Scroll"});
    EXPECT_FLOAT_EQ(lastData.wheel, 1.5f);
    Frame();
    EXPECT_EQ(state.wheel, 0);
}

TEST_F(EventSystemTest, DeliveryGoesToTheNodeTheHitTestNamesAtTheConvertedPoint) {
    Node& a = AddTarget(*bot, "A", 0, 0);
    Node& b = AddTarget(*bot, "B", 200, 0);
    Bind(a, {Type::Down});
    Bind(b, {Type::Down});
    std::vector<Vec2> asked;
    EventSystem custom({[](Vec2 screen) { return screen * 0.5f; },
                        [&](Node& root, Vec2 world) {
                            asked.push_back(world);
                            return HitTarget(root, world);
                        }});
    // Screen (400, 0) is world (200, 0) through this conversion: B, though the fixture's would say A.
    custom.Queue({PointerInput::Kind::Down, 0, {400, 0}});
    custom.UpdateInputState();
    custom.Dispatch(scene.Root());
    EXPECT_EQ(TakeJournal(), Journal{"B.Down"});
    EXPECT_EQ(asked, std::vector<Vec2>{Vec2(200, 0)});
    EXPECT_EQ(custom.CurrentEvent(), nullptr);  // only while an event is delivered

    // Without a hit test nothing is hit, while the input state still follows the pointer.
    EventSystem blind;
    blind.Queue({PointerInput::Kind::Down, 0, Screen(0, 0)});
    blind.Queue({PointerInput::Kind::Up, 0, Screen(0, 0)});
    blind.UpdateInputState();
    blind.Dispatch(scene.Root());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(blind.Input().mousePosition, Screen(0, 0));
}

// --- Screens that take no input ---------------------------------------------------------------------------

// A screen that starts leaving between a press on it and the release: neither the release, nor the click,
// nor the end of a drag reaches it; later presses on it are caught and go nowhere.
TEST_F(EventSystemTest, NoEventReachesAScreenThatStoppedTakingInput) {
    Node& screen = Add(*bot, "Screen");
    Node& a = AddTarget(screen, "A", 0, 0);
    Bind(a, {Type::Down, Type::Up, Type::Click, Type::BeginDrag, Type::Drag, Type::EndDrag});
    Down(0, 0);
    Frame();
    EXPECT_EQ(TakeJournal(), Journal{"A.Down"});
    InputGroupOf(screen).takesInput = false;
    Up(0, 0);
    Frame();
    EXPECT_TRUE(TakeJournal().empty()) << "the release of a press that began on it";

    InputGroupOf(screen).takesInput = true;
    Down(0, 0);
    Move(30, 0);
    Frame();
    EXPECT_EQ(TakeJournal(), (Journal{"A.Down", "A.BeginDrag", "A.Drag"}));
    InputGroupOf(screen).takesInput = false;
    Move(40, 0);
    Up(40, 0);
    Frame();
    EXPECT_TRUE(TakeJournal().empty()) << "the rest of a drag";

    // The hit test here does not pass over it: the press is caught by the screen and goes nowhere.
    Down(0, 0);
    Up(0, 0);
    Frame();
    EXPECT_TRUE(TakeJournal().empty());
}

// A click that shows a screen in the middle of a frame's input: a press later in the same frame was made
// before the screen was there, and is not a press on it; one in the next frame is.
TEST_F(EventSystemTest, AScreenShownDuringAFrameTakesNoPressOfThatFrame) {
    Node& button = AddTarget(*bot, "Button", 0, 0);
    Bind(button, {Type::Down, Type::Click});
    Node* shown = nullptr;
    button.bindings[static_cast<size_t>(Type::Click)] = [&] {
        journal.push_back("Button.Click");
        Node& screen = Add(*bot, "Screen");
        shown = &AddTarget(screen, "Tile", 0, 0);
        Bind(*shown, {Type::Down, Type::Up, Type::Click});
        InputGroupOf(screen).Shown();
    };
    clock.AdvanceFixed();
    Down(0, 0);
    Up(0, 0);
    Down(0, 0);  // the second tap of a quick double tap, in the same frame
    Frame();
    Up(0, 0);
    clock.AdvanceFixed();
    Frame();
    EXPECT_EQ(TakeJournal(), (Journal{"Button.Down", "Button.Click"}));

    Down(0, 0);
    Up(0, 0);
    clock.AdvanceFixed();
    Frame();
    EXPECT_EQ(TakeJournal(), (Journal{"Tile.Down", "Tile.Up", "Tile.Click"}));
}

// A screen that ignores presses for 0.3 s after it was shown: earlier presses go nowhere, even when
// released later; the first press at 0.3 s is taken.
TEST_F(EventSystemTest, AScreenIgnoringPressesForAWhileTakesTheFirstAtItsEnd) {
    Node& screen = Add(*bot, "Screen");
    Node& tile = AddTarget(screen, "Tile", 0, 0);
    Bind(tile, {Type::Down, Type::Up, Type::Click});
    InputGroup& group = InputGroupOf(screen);
    group.ignorePressesFor = 0.3;
    group.Shown();
    const double t0 = clock.Now();
    while (clock.Now() < t0 + 0.3 - 1.5 / 60) clock.AdvanceFixed();  // 0.3 s less one frame
    Down(0, 0);
    Frame();
    Up(0, 0);
    clock.AdvanceFixed();  // 0.3 s
    Frame();
    EXPECT_TRUE(TakeJournal().empty()) << "pressed at " << clock.Now() - t0 - 1.0 / 60;
    Down(0, 0);
    Up(0, 0);
    Frame();
    EXPECT_EQ(TakeJournal(), (Journal{"Tile.Down", "Tile.Up", "Tile.Click"})) << "at " << clock.Now() - t0;
}

}  // namespace
}  // namespace platform
