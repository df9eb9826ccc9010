#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/os/Log.h"

namespace platform {
namespace {

// Writes its lifecycle calls into a shared journal, and can run extra work from Update or OnDestroy.
class Probe : public Component {
public:
    Probe(std::vector<std::string>* journal, std::string name)
        : m_journal(journal), m_name(std::move(name)) {}
    ~Probe() override {
        if (destroyedFlag) *destroyedFlag = true;
    }

    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy();
    }

    std::function<void()> onUpdate, onDestroy;
    bool* destroyedFlag = nullptr;

private:
    void Note(const char* what) { m_journal->push_back(m_name + "." + what); }
    std::vector<std::string>* m_journal;
    std::string m_name;
};

Node& AddNamed(Node& parent, const std::string& name) {
    auto child = Node::Create(name);
    Node& raw = *child;
    parent.AddChild(std::move(child));
    return raw;
}

class SceneTest : public testing::Test {
protected:
    Probe& AddProbe(Node& node, const std::string& name) { return *node.AddComponent<Probe>(&journal, name); }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }

    std::vector<std::string> journal;
    Clock clock;
    Scene scene{clock};
};

TEST_F(SceneTest, HandlesBecomeNoneOnDestroyForTheNodeAndItsSubtree) {
    Node& parent = AddNamed(scene.Root(), "Parent");
    Node& child = AddNamed(parent, "Child");
    Node& grandchild = AddNamed(child, "Grandchild");
    Node& sibling = AddNamed(scene.Root(), "Sibling");
    NodeRef parentRef(&parent), childRef(&child), grandchildRef(&grandchild), siblingRef(&sibling);
    Ref<Probe> childProbe(&AddProbe(child, "child"));
    Ref<Probe> siblingProbe(&AddProbe(sibling, "sibling"));
    ASSERT_TRUE(parentRef && childRef && grandchildRef && childProbe);

    parent.Destroy();

    EXPECT_FALSE(parentRef);
    EXPECT_TRUE(childRef == nullptr);
    EXPECT_EQ(grandchildRef.Get(), nullptr);
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(childProbe.Get(), nullptr);
    EXPECT_EQ(siblingRef.Get(), &sibling);
    EXPECT_TRUE(siblingProbe);
    scene.FreeDestroyed();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(grandchildRef);
    EXPECT_TRUE(siblingRef);
}

TEST_F(SceneTest, DestroyDetachesAtOnceAndFreesAtTheEndOfTheFrame) {
    Node& doomed = AddNamed(scene.Root(), "Doomed");
    Node& inner = AddNamed(doomed, "Inner");
    bool outerFreed = false, innerFreed = false;
    AddProbe(doomed, "outer").destroyedFlag = &outerFreed;
    AddProbe(inner, "inner").destroyedFlag = &innerFreed;
    std::weak_ptr<Node> weak = doomed.weak_from_this();

    doomed.Destroy();
    EXPECT_TRUE(scene.Root().Children().empty());
    EXPECT_EQ(doomed.Parent(), nullptr);
    EXPECT_EQ(scene.Root().Find("Doomed"), nullptr);
    EXPECT_TRUE(doomed.Destroyed());
    EXPECT_TRUE(inner.Destroyed());
    EXPECT_FALSE(weak.expired());  // still in memory until the frame ends
    EXPECT_EQ(Count("outer.OnDestroy"), 0);

    // A destroyed node takes no part in the rest of the frame.
    scene.UpdateComponents();
    EXPECT_EQ(Count("outer.Update") + Count("inner.Update"), 0);

    doomed.Destroy();  // a second Destroy is harmless
    scene.FreeDestroyed();
    EXPECT_EQ(Count("outer.OnDestroy"), 1);
    EXPECT_EQ(Count("inner.OnDestroy"), 1);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(outerFreed);
    EXPECT_TRUE(innerFreed);
}

TEST_F(SceneTest, ANodeKnowsItsSceneThroughItsRoot) {
    Node& child = AddNamed(scene.Root(), "Child");
    Node& grandchild = AddNamed(child, "Grandchild");
    auto loose = Node::Create("Loose");
    Node& looseChild = AddNamed(*loose, "LooseChild");
    EXPECT_EQ(scene.Root().GetScene(), &scene);
    EXPECT_EQ(grandchild.GetScene(), &scene);
    EXPECT_EQ(loose->GetScene(), nullptr);
    EXPECT_EQ(looseChild.GetScene(), nullptr);

    scene.Root().AddChild(loose);
    EXPECT_EQ(looseChild.GetScene(), &scene);
    auto taken = child.shared_from_this();
    loose->AddChild(taken);  // still in the scene, one level deeper
    EXPECT_EQ(grandchild.GetScene(), &scene);
    looseChild.Destroy();
    EXPECT_EQ(looseChild.GetScene(), nullptr);  // destroyed nodes are detached at once
}

TEST_F(SceneTest, EachSceneFreesOnlyTheNodesDestroyedInIt) {
    Clock otherClock;
    Scene other(otherClock);
    Node& here = AddNamed(scene.Root(), "Here");
    Node& there = AddNamed(other.Root(), "There");
    bool hereFreed = false, thereFreed = false;
    AddProbe(here, "here").destroyedFlag = &hereFreed;
    AddProbe(there, "there").destroyedFlag = &thereFreed;
    EXPECT_EQ(&scene.GetClock(), &clock);
    EXPECT_EQ(&other.GetClock(), &otherClock);

    here.Destroy();
    there.Destroy();
    other.FreeDestroyed();
    EXPECT_TRUE(thereFreed);
    EXPECT_FALSE(hereFreed);
    EXPECT_EQ(Count("here.OnDestroy"), 0);
    scene.FreeDestroyed();
    EXPECT_TRUE(hereFreed);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"here.Awake", "there.Awake", "there.OnDestroy", "here.OnDestroy"}));
}

// Outside any scene there is no end of frame to wait for: the components hear of it at once, once, and the
// nodes are freed with their last owner.
TEST_F(SceneTest, ANodeDestroyedOutsideAnySceneIsToldAtOnceAndFreedWithItsLastOwner) {
    auto loose = Node::Create("Loose");
    Node& inner = AddNamed(*loose, "Inner");
    Node& innermost = AddNamed(inner, "Innermost");
    bool looseFreed = false, innerFreed = false;
    AddProbe(*loose, "loose").destroyedFlag = &looseFreed;
    AddProbe(inner, "inner").destroyedFlag = &innerFreed;
    AddProbe(innermost, "innermost").onDestroy = [] { throw std::runtime_error("innermost teardown"); };
    std::weak_ptr<Node> weakInner = inner.weak_from_this();

    ScopedLogCapture capture;
    inner.Destroy();  // a subtree: its parent was its only owner
    EXPECT_TRUE(capture.Contains("innermost teardown"));
    EXPECT_EQ(Count("inner.OnDestroy"), 1);
    EXPECT_EQ(Count("innermost.OnDestroy"), 1);
    EXPECT_TRUE(weakInner.expired());
    EXPECT_TRUE(innerFreed);
    EXPECT_TRUE(loose->Children().empty());

    loose->Destroy();  // a root: whoever holds it keeps it until they let go
    loose->Destroy();
    EXPECT_EQ(Count("loose.OnDestroy"), 1);
    EXPECT_TRUE(loose->Destroyed());
    EXPECT_FALSE(looseFreed);
    loose.reset();
    EXPECT_TRUE(looseFreed);

    scene.FreeDestroyed();  // the scene never saw them
    EXPECT_EQ(Count("loose.OnDestroy") + Count("inner.OnDestroy") + Count("innermost.OnDestroy"), 3);
}

TEST_F(SceneTest, OnDestroyMayDestroyMoreNodesWhichAreFreedInTheSamePass) {
    Node& first = AddNamed(scene.Root(), "First");
    Node& second = AddNamed(scene.Root(), "Second");
    bool secondFreed = false;
    Probe& firstProbe = AddProbe(first, "first");
    AddProbe(second, "second").destroyedFlag = &secondFreed;
    NodeRef secondRef(&second);
    firstProbe.onDestroy = [secondRef]() mutable {
        if (secondRef) secondRef->Destroy();
        throw std::runtime_error("bad teardown");
    };

    first.Destroy();
    ScopedLogCapture capture;
    scene.FreeDestroyed();
    EXPECT_TRUE(capture.Contains("bad teardown"));
    EXPECT_EQ(Count("second.OnDestroy"), 1);
    EXPECT_TRUE(secondFreed);
    EXPECT_TRUE(scene.Root().Children().empty());
}

TEST_F(SceneTest, StartRunsOnceBeforeTheFirstUpdateOfActiveNodesOnly) {
    Node& shown = AddNamed(scene.Root(), "Shown");
    Node& hiddenParent = AddNamed(scene.Root(), "Hidden");
    hiddenParent.SetActive(false);
    Node& hiddenChild = AddNamed(hiddenParent, "Child");
    AddProbe(shown, "shown");
    AddProbe(hiddenChild, "hidden");
    EXPECT_EQ(journal, (std::vector<std::string>{"shown.Awake", "hidden.Awake"}));

    scene.UpdateComponents();
    scene.UpdateComponents();
    EXPECT_EQ(journal, (std::vector<std::string>{"shown.Awake", "hidden.Awake", "shown.Start", "shown.Update",
                                                 "shown.Update"}));

    hiddenParent.SetActive(true);
    journal.clear();
    scene.UpdateComponents();
    EXPECT_EQ(journal, (std::vector<std::string>{"shown.Update", "hidden.Start", "hidden.Update"}));
}

TEST_F(SceneTest, ComponentsAddedDuringUpdateStartBeforeTheirFirstUpdate) {
    Node& spawner = AddNamed(scene.Root(), "Spawner");
    Probe& probe = AddProbe(spawner, "spawner");
    int spawned = 0;
    probe.onUpdate = [&] {
        if (spawned++ > 0) return;
        Node& fresh = AddNamed(scene.Root(), "Fresh");
        AddProbe(fresh, "fresh");
        AddProbe(spawner, "late");  // on the node being updated right now
    };

    scene.UpdateComponents();
    EXPECT_EQ(Count("fresh.Awake"), 1);
    EXPECT_EQ(Count("fresh.Update") + Count("late.Update"), 0);
    scene.UpdateComponents();
    scene.UpdateComponents();

    for (const std::string name : {"fresh", "late"}) {
        SCOPED_TRACE(name);
        auto start = std::find(journal.begin(), journal.end(), name + ".Start");
        auto update = std::find(journal.begin(), journal.end(), name + ".Update");
        ASSERT_NE(start, journal.end());
        EXPECT_LT(start, update);
        EXPECT_EQ(Count(name + ".Start"), 1);
        EXPECT_EQ(Count(name + ".Update"), 2);
    }
}

TEST_F(SceneTest, AnUpdateThatThrowsIsLoggedAndTheOthersStillRun) {
    Node& node = AddNamed(scene.Root(), "Node");
    AddProbe(node, "bad").onUpdate = [] { throw std::runtime_error("update blew up"); };
    AddProbe(node, "good");

    ScopedLogCapture capture;
    scene.UpdateComponents();
    EXPECT_TRUE(capture.Contains("update blew up"));
    EXPECT_EQ(Count("good.Update"), 1);
}

}  // namespace
}  // namespace platform
