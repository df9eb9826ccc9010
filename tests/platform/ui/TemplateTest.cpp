/*
 * Checks how a JSON template becomes a tree of nodes with components, from parsing to the calls
 * its bindings make. FromJson refuses unknown names and badly shaped node values by returning
 * null. Instantiate then builds the nodes under a parent, fills component fields, resolves paths
 * and bindings, and runs Awake; a fault found at this stage is logged and the instance is still
 * made. Small components registered by the fixture record what was bound and when.
 * ScopedLogCapture picks up the messages, so it has to exist before the call that logs them.
 */
#include "platform/ui/Template.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/os/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/Registry.h"

namespace platform {
namespace {

using nlohmann::json;

// A component that other components point at and bind methods of.
class Target : public Component {
public:
    // The name given here is the key a template uses. A key that Fields does not name is refused
    // at load, as the misspelt 'lable' shows below.
    void Fields(FieldBinder& f) override { f.String("label", label); }
    void Ping() { ++pings; }

    std::string label;
    int pings = 0;
};

// A component with a field of every kind a template can set.
class Widget : public Component {
public:
    void Fields(FieldBinder& f) override {
        f.Float("speed", speed);
        f.Int("count", count);
        f.Bool("enabled", enabled);
        f.String("title", title);
        f.Color("tint", tint);
        f.Color("accent", accent);
        f.Vec2("offset", offset);
        f.Node("target", target);
        f.NodeArray("items", items);
        f.Ref("other", other);
        f.RefArray("others", others);
        f.Callback("onDone", onDone);
    }
    void Awake() override {
        ++awakes;
        // Notes what can be seen at this moment, because by the time a test looks, the fields are
        // filled whether or not they were ready for Awake.
        awakeSawOther = bool(other);
        if (other) awakeOtherLabel = other->label;
    }

    float speed = 0;
    int count = 0;
    bool enabled = false;
    std::string title;
    Color tint, accent;
    Vec2 offset;
    NodeRef target;
    std::vector<NodeRef> items;
    // A template gives a node path for this field, and the reference is to the Target component on
    // that node.
    Ref<Target> other;
    std::vector<Ref<Target>> others;
    std::function<void()> onDone;

    int awakes = 0;
    bool awakeSawOther = false;
    std::string awakeOtherLabel;
};

// Throws from Awake, so a test can see that the error is logged under the template's source and
// does not keep other components from waking.
class Thrower : public Component {
public:
    void Awake() override { throw std::runtime_error("thrower refused to wake"); }
};

class TemplateTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The strings are the type names that templates use; they need not match the class names.
        // Bind makes a method available to bindings, so 'TplTarget.Ping' resolves while
        // 'TplTarget.Missing' is reported as unknown. This runs once, before the first test of the
        // suite.
        Registry::Register<Target>("TplTarget").Bind("Ping", &Target::Ping);
        Registry::Register<Widget>("TplWidget");
        Registry::Register<Thrower>("TplThrower");
    }

    // Loads and instantiates `j` under the scene root; fails the test if loading fails.
    Node* Make(const json& j, const std::string& source = "pf_Test") {
        auto tmpl = Template::FromJson(j, source);
        EXPECT_NE(tmpl, nullptr);
        // Null after a failed load. EXPECT does not stop the test, so callers assert on the result
        // before using it. The pointer does not own the instance, which lives under the scene
        // root.
        return tmpl ? tmpl->Instantiate(scene.Root()) : nullptr;
    }

    Clock clock;
    Scene scene{clock};
};

TEST_F(TemplateTest, BindsFieldsOfEveryKindAndRectValues) {
    json j = json::parse(R"({
        "name": "Root",
        "components": [{"type": "TplTarget", "label": "root"}],
        "children": [
            {"name": "First", "pos": [10, 20], "scale": 2, "size": [100, 50], "pivot": [0, 1], "clip": true,
             "components": [{"type": "TplWidget", "speed": 2.5, "count": 3, "enabled": true, "title": "안녕",
                             "tint": [1, 0.5, 0.25], "accent": "#FF8000", "offset": [3, -4],
                             "target": "Second/Leaf", "items": ["Second", "", "First"],
                             "other": "Second", "others": ["Second", "."], "onDone": "TplTarget.Ping"}]},
            {"name": "Second", "active": false, "components": [{"type": "TplTarget", "label": "second"}],
             "children": [{"name": "Leaf"}]}
        ]
    })");
    Node* root = Make(j);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Parent(), &scene.Root());
    Node* first = root->Find("First");
    Node* second = root->Find("Second");
    ASSERT_TRUE(first && second);
    // Short forms are filled out: a pos of two numbers leaves z at 0, and a single scale number
    // goes to all three axes.
    EXPECT_EQ(first->localPosition, Vec3(10, 20, 0));
    EXPECT_EQ(first->localScale, Vec3(2, 2, 2));
    EXPECT_EQ(first->size, Vec2(100, 50));
    EXPECT_EQ(first->pivot, Vec2(0, 1));
    EXPECT_TRUE(first->clipChildren);
    EXPECT_FALSE(second->ActiveSelf());

    auto* w = first->GetComponent<Widget>();
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->speed, 2.5f);
    EXPECT_EQ(w->count, 3);
    EXPECT_TRUE(w->enabled);
    EXPECT_EQ(w->title, "안녕");
    EXPECT_EQ(w->tint, Color(1, 0.5f, 0.25f, 1));
    // Hex pairs are divided by 255, so 80 is 128 and gives about 0.502. Without a fourth pair
    // alpha is 1.
    EXPECT_EQ(w->accent, Color(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(w->offset, Vec2(3, -4));
    // Paths start at the instance root, not at the widget's own node, and may lead to a node that
    // comes later in the template or sits under an inactive one.
    EXPECT_EQ(w->target.Get(), root->Find("Second/Leaf"));
    ASSERT_EQ(w->items.size(), 3u);
    EXPECT_EQ(w->items[0].Get(), second);
    EXPECT_EQ(w->items[1].Get(), root);  // an empty path is the instance root
    EXPECT_EQ(w->items[2].Get(), first);
    auto* rootTarget = root->GetComponent<Target>();
    auto* secondTarget = second->GetComponent<Target>();
    EXPECT_EQ(w->other.Get(), secondTarget);
    ASSERT_EQ(w->others.size(), 2u);
    EXPECT_EQ(w->others[0].Get(), secondTarget);
    // A dot names the instance root, just as the empty path does.
    EXPECT_EQ(w->others[1].Get(), rootTarget);

    // "Type.Method" goes to the nearest such component at or above the widget's node: the root's.
    ASSERT_TRUE(w->onDone);
    w->onDone();
    EXPECT_EQ(rootTarget->pings, 1);
    // Second is a sibling of the widget's node, so the search upward from First does not pass it.
    EXPECT_EQ(secondTarget->pings, 0);
}

TEST_F(TemplateTest, AwakeRunsOnceAfterEveryFieldOfTheInstanceIsBound) {
    // The widget comes first, so its reference is to a sibling whose own fields are bound later in order.
    json j = json::parse(R"({
        "name": "Root",
        "children": [
            {"name": "A", "components": [{"type": "TplWidget", "other": "B"}]},
            {"name": "B", "components": [{"type": "TplTarget", "label": "from B"}]}
        ]
    })");
    Node* root = Make(j);
    ASSERT_NE(root, nullptr);
    auto* w = root->Find("A")->GetComponent<Widget>();
    EXPECT_EQ(w->awakes, 1);
    EXPECT_TRUE(w->awakeSawOther);
    // Had Awake run as soon as A was finished, B's label would not have been there to copy.
    EXPECT_EQ(w->awakeOtherLabel, "from B");
}

TEST_F(TemplateTest, ColoursAreArraysOrHexText) {
    struct Case {
        const char* text;  // JSON of the value
        bool ok;
        Color expected;
    };
    const Color untouched{0.1f, 0.2f, 0.3f, 0.4f};
    // Accepted are arrays of three or four numbers, and a hash sign followed by six or eight hex
    // digits. '#+12345' and '#12345z' have the right length but could slip past a lenient number
    // parser, which takes a sign or stops at the first bad character.
    const Case cases[] = {
        {"[0.2, 0.4, 0.6]", true, {0.2f, 0.4f, 0.6f, 1}},
        {"[0.2, 0.4, 0.6, 0.5]", true, {0.2f, 0.4f, 0.6f, 0.5f}},
        {R"("#FF8000")", true, {1, 128 / 255.0f, 0, 1}},
        {R"("#ff800080")", true, {1, 128 / 255.0f, 0, 128 / 255.0f}},
        {R"("#GG0000")", false, untouched},
        {R"("#12345z")", false, untouched},
        {R"("#+12345")", false, untouched},
        {R"("FF8000")", false, untouched},
        {R"("#FFF")", false, untouched},
        {"[1, 0]", false, untouched},
        {R"(["red", 0, 0])", false, untouched},
        {"7", false, untouched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The braces matter: a list made up of pairs that start with a string becomes an object,
        // and the extra pair around it makes 'components' an array holding that one object.
        json j = {{"name", "Root"},
                  {"components", {{{"type", "TplWidget"}, {"accent", json::parse(c.text)}}}}};
        auto tmpl = Template::FromJson(j, "pf_Colour");
        ASSERT_NE(tmpl, nullptr);
        // Fields are bound before Awake, so a preset value shows whether the field was written.
        ScopedLogCapture capture;
        // A bad colour gets through the load and is reported only here, unlike an unknown field
        // name, which makes FromJson return null.
        Node* root = tmpl->Instantiate(scene.Root());
        ASSERT_NE(root, nullptr);
        auto* w = root->GetComponent<Widget>();
        if (c.ok) {
            EXPECT_TRUE(capture.Lines().empty());
            EXPECT_EQ(w->accent, c.expected);
        } else {
            EXPECT_TRUE(capture.Contains("pf_Colour: field 'accent' is not a colour"));
            // A field that cannot be bound does not keep its component from waking.
            EXPECT_EQ(w->awakes, 1);
        }
        root->Destroy();
    }
}

TEST_F(TemplateTest, UnknownNamesFailAtLoadNamingTheSource) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The mistakes sit on the root in some cases and in a child in others, so the check has to
    // reach down the tree. 'tap' is not an event name; 'click' is one, but its value has to be
    // text naming a method.
    const Case cases[] = {
        {R"({"components": [{"type": "TplMissing"}]})", "unknown component type 'TplMissing'"},
        {R"({"children": [{"components": [{"type": "TplTarget", "lable": "x"}]}]})",
         "unknown field 'lable' of TplTarget"},
        {R"({"children": [{"on": {"tap": "TplTarget.Ping"}}]})", "bad event binding 'tap'"},
        {R"({"on": {"click": 5}})", "bad event binding 'click'"},
        {R"({"components": [{"label": "x"}]})", "a component has no type"},
        {R"({"colour": [1, 1, 1]})", "unknown node key 'colour'"},
        {R"({"children": {"name": "x"}})", "'children' is not an array"},
        {R"({"name": "A", "size": 720})", "node 'A' has a bad pos, scale, size or pivot"},
        {R"({"name": "B", "pivot": [0.5, "top"]})", "node 'B' has a bad pos, scale, size or pivot"},
        {R"({"active": "yes"})", "'active' is not true or false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Made anew for each case, so that a message from an earlier one cannot satisfy the check.
        ScopedLogCapture capture;
        EXPECT_EQ(Template::FromJson(json::parse(c.json), "00_Prefab/UI/pf_Broken"), nullptr);
        EXPECT_TRUE(capture.Contains(std::string("00_Prefab/UI/pf_Broken: ") + c.message));
    }
}

TEST_F(TemplateTest, BadReferencesAreLoggedWhenInstantiatedAndTheRestIsBound) {
    // Each widget has one bad field beside a good one; the first error of a component is what is logged.
    json j = json::parse(R"({
        "name": "Root",
        "children": [
            {"name": "Plain", "on": {"click": "TplTarget.Ping"}},
            {"name": "W1", "components": [{"type": "TplWidget", "target": "Nowhere", "title": "one"}]},
            {"name": "W2", "components": [{"type": "TplWidget", "other": "Plain", "title": "two"}]},
            {"name": "W3", "components": [{"type": "TplWidget", "count": 1.5, "title": "three"}]},
            {"name": "W4", "components": [{"type": "TplWidget", "onDone": "TplTarget.Missing", "title": "four"}]}
        ]
    })");
    ScopedLogCapture capture;
    Node* root = Make(j, "pf_Refs");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(capture.Contains("pf_Refs: field 'target' names no node 'Nowhere'"));
    // Plain exists, but that is not enough: the node has to carry a component of the type the
    // reference wants.
    EXPECT_TRUE(capture.Contains("pf_Refs: field 'other' finds no component of the wanted type on 'Plain'"));
    // 1.5 is a number but not a whole one. It is not rounded or cut, and count keeps its 0.
    EXPECT_TRUE(capture.Contains("pf_Refs: field 'count' has the wrong type"));
    EXPECT_TRUE(capture.Contains("pf_Refs: field 'onDone' binding names unknown method 'TplTarget.Missing'"));
    // Neither Plain nor the nodes above it have a TplTarget, so the event is left unbound and
    // Binds returns false.
    EXPECT_TRUE(capture.Contains("pf_Refs: node 'Plain': binding 'TplTarget.Ping' finds no TplTarget"));
    EXPECT_FALSE(root->Find("Plain")->Binds(PointerEventType::Click));

    const char* titles[] = {"one", "two", "three", "four"};
    for (int i = 0; i < 4; ++i) {
        auto* w = root->Find("W" + std::to_string(i + 1))->GetComponent<Widget>();
        // W3 is the telling case: Fields names count before title, so its title shows that binding
        // goes on after a bad field.
        EXPECT_EQ(w->title, titles[i]);
        EXPECT_EQ(w->awakes, 1);
        EXPECT_FALSE(w->target);
        EXPECT_FALSE(w->other);
        EXPECT_EQ(w->count, 0);
        EXPECT_FALSE(w->onDone);
    }
}

TEST_F(TemplateTest, AnAwakeThatThrowsIsLoggedAndTheInstanceIsStillMade) {
    // The thrower stands before the widget on the same node, so the widget wakes only if the
    // exception is caught for that one component and the rest still get their turn.
    json j = json::parse(R"({
        "name": "Root",
        "components": [{"type": "TplThrower"}, {"type": "TplWidget", "other": "Child"}],
        "children": [{"name": "Child", "components": [{"type": "TplTarget", "label": "child"}]}]
    })");
    ScopedLogCapture capture;
    Node* root = Make(j, "pf_Throws");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(capture.Contains("pf_Throws: thrower refused to wake"));
    auto* w = root->GetComponent<Widget>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->awakes, 1);
    // The child's label was in place as well, although the child comes after the component that
    // threw.
    EXPECT_EQ(w->awakeOtherLabel, "child");
    EXPECT_NE(root->Find("Child"), nullptr);
}

TEST_F(TemplateTest, EventBindingsGoToTheNearestSuchComponentAbove) {
    // The scene node holding the instance has a target too; the nearer one inside the instance wins.
    auto host = Node::Create("Host");
    Node& hostRaw = *host;
    scene.Root().AddChild(host);
    // Lies outside the template, so a binding reaches it only when the search climbs past the
    // instance root.
    auto* outside = hostRaw.AddComponent<Target>();
    json j = json::parse(R"({
        "name": "Root",
        "children": [
            {"name": "Mid", "components": [{"type": "TplTarget", "label": "mid"}],
             "children": [{"name": "Leaf", "on": {"click": "TplTarget.Ping", "pointerDown": "TplTarget.Ping"}}]},
            {"name": "Other", "on": {"drag": "TplTarget.Ping"}}
        ]
    })");
    auto tmpl = Template::FromJson(j, "pf_Events");
    ASSERT_NE(tmpl, nullptr);
    Node* root = tmpl->Instantiate(hostRaw);
    ASSERT_NE(root, nullptr);
    Node* leaf = root->Find("Mid/Leaf");
    Node* other = root->Find("Other");
    auto* mid = root->Find("Mid")->GetComponent<Target>();

    EXPECT_TRUE(leaf->Binds(PointerEventType::Click));
    EXPECT_TRUE(leaf->Binds(PointerEventType::Down));
    EXPECT_FALSE(leaf->Binds(PointerEventType::Drag));
    // Called straight from the array, which is indexed by event type, so the test needs no event
    // system or pointer data.
    leaf->bindings[static_cast<size_t>(PointerEventType::Click)]();
    leaf->bindings[static_cast<size_t>(PointerEventType::Down)]();
    // Click and Down both stop at Mid, one step above Leaf, and do not go on to Host.
    EXPECT_EQ(mid->pings, 2);
    EXPECT_EQ(outside->pings, 0);

    ASSERT_TRUE(other->Binds(PointerEventType::Drag));
    other->bindings[static_cast<size_t>(PointerEventType::Drag)]();
    // Neither Other nor Root has a TplTarget, so this search leaves the instance and ends at Host.
    EXPECT_EQ(outside->pings, 1);

    // A binding whose component is gone does nothing.
    auto click = leaf->bindings[static_cast<size_t>(PointerEventType::Click)];
    root->Find("Mid")->Destroy();
    click();
    // The count stays at 1: with Mid gone, the copied binding does not look further up and settle
    // for Host's target.
    EXPECT_EQ(outside->pings, 1);
}

// Templates are a kind of resource: found by path without ".json", cached, and a broken file names itself.
TEST_F(TemplateTest, LoadsAsAResourceAndABrokenFileIsNamed) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time apart, and remove_all clears what
    // an earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("cz-tpl-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "00_Prefab" / "UI");
    std::ofstream(dir / "00_Prefab" / "UI" / "pf_Card.json") << R"({"name": "Card", "size": [10, 20]})";
    // The object breaks off after its key, so the parser runs out of input.
    std::ofstream(dir / "00_Prefab" / "UI" / "pf_Bad.json") << "{\"name\": ";
    std::ofstream(dir / "00_Prefab" / "UI" / "pf_Art.png") << "not a template";
    // The root is a static setting that outlives this test, hence the switch to 'resources' at the
    // end, ahead of deleting the directory.
    Resources::SetRoot(dir);

    auto card = Resources::Load<Template>("00_Prefab/UI/pf_Card");
    ASSERT_NE(card, nullptr);
    // Comparing pointers shows that the second load came from the cache; a fresh parse of the same
    // file would give a different object.
    EXPECT_EQ(Resources::Load<Template>("00_Prefab/UI/pf_Card"), card);
    Node* root = card->Instantiate(scene.Root());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->size, Vec2(10, 20));
    EXPECT_EQ(Resources::Load<Template>("00_Prefab/UI/pf_Art"), nullptr);  // not a template's extension

    ScopedLogCapture capture;
    EXPECT_EQ(Resources::Load<Template>("00_Prefab/UI/pf_Bad"), nullptr);
    // The message has the file name with its extension, although the path passed to Load had none.
    EXPECT_TRUE(capture.Contains("pf_Bad.json: not valid JSON"));
    Resources::SetRoot("resources");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace platform
