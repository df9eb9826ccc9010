#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/os/Log.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/ImageView.h"

namespace platform {
namespace {

using Journal = std::vector<std::string>;

// Notes its lifecycle and pointer presses in a journal; Update can run extra work.
class Probe : public Component {
public:
    explicit Probe(Journal* journal) : m_journal(journal) {}
    ~Probe() override {
        if (freed) *freed = true;
    }
    void Start() override { m_journal->push_back(GetNode().Name() + ".Start"); }
    void Update() override {
        m_journal->push_back(GetNode().Name() + ".Update");
        if (onUpdate) onUpdate();
    }
    void OnDestroy() override { m_journal->push_back(GetNode().Name() + ".OnDestroy"); }
    bool HandlesPointer(PointerEventType type) const override { return type == PointerEventType::Down; }
    void OnPointer(PointerEventType, const PointerEventData&) override {
        m_journal->push_back(GetNode().Name() + ".Down");
    }

    std::function<void()> onUpdate;
    bool* freed = nullptr;

private:
    Journal* m_journal;
};

class EngineTest : public testing::Test {
protected:
    Node& Add(const std::string& name) {
        auto node = Node::Create(name);
        Node& raw = *node;
        engine.GetScene().Root().AddChild(std::move(node));
        return raw;
    }
    Task NoteAfter(double seconds, std::string what) {
        co_await Wait(seconds);
        journal.push_back(what);
    }

    Journal journal;  // first: the engine's teardown still writes to it
    Engine engine;
};

TEST_F(EngineTest, AFrameRunsItsStepsInOrder) {
    Screen::SetSize(720, 1280);
    Add("Camera").AddComponent<Camera>();
    Node& button = Add("Button");
    button.size = {100, 100};
    button.AddComponent<ImageView>();
    Probe& probe = *button.AddComponent<Probe>(&journal);
    Node& doomed = Add("Doomed");
    doomed.AddComponent<Probe>(&journal);
    NodeRef doomedRef(&doomed);
    probe.onUpdate = [&, doomedRef] {
        if (doomedRef) doomedRef->Destroy();
    };
    engine.Events().Queue({PointerInput::Kind::Down, 0, {360, 640}});
    RunSequence(NoteAfter(0, "sequence"));
    bool tweened = false;
    tween::ColorValue(&button, Color::Black(), Color::White(), 1, [&](Color) {
        if (!std::exchange(tweened, true)) journal.push_back("tween");
    });
    engine.Post([&] { journal.push_back("posted"); });

    engine.Frame();
    EXPECT_EQ(journal, (Journal{"Button.Start", "Doomed.Start", "Button.Down", "Button.Update", "sequence",
                                "tween", "posted", "Doomed.OnDestroy"}));
    EXPECT_EQ(engine.GetClock().Frame(), 1u);
    EXPECT_TRUE(engine.Input().mouseButton);
}

TEST_F(EngineTest, PostedWorkFromOtherThreadsRunsOnTheNextFrameInArrivalOrder) {
    constexpr int kThreads = 4, kEach = 200;
    std::vector<std::pair<int, int>> ran;  // (thread, item), touched only on the main thread
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t, &ran] {
            for (int i = 0; i < kEach; ++i) engine.Post([t, i, &ran] { ran.emplace_back(t, i); });
        });
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(ran.empty());

    engine.Frame();
    ASSERT_EQ(ran.size(), size_t(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    for (auto [t, i] : ran) EXPECT_EQ(i, next[t]++) << "thread " << t;

    // Work posted by posted work waits for the frame after; a throwing one is logged and the rest run.
    std::vector<int> order;
    engine.Post([&] {
        order.push_back(1);
        engine.Post([&] { order.push_back(3); });
    });
    engine.Post([] { throw std::runtime_error("posted work broke"); });
    engine.Post([&] { order.push_back(2); });
    ScopedLogCapture capture;
    engine.Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(capture.Contains("posted work: posted work broke"));
    engine.Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(EngineTest, ANodeDestroyedDuringUpdateIsFreedByTheEndOfTheFrame) {
    Node& killer = Add("Killer");
    Node& victim = Add("Victim");
    bool freed = false;
    victim.AddComponent<Probe>(&journal)->freed = &freed;
    std::weak_ptr<Node> weak = victim.weak_from_this();
    Probe& k = *killer.AddComponent<Probe>(&journal);
    k.onUpdate = [&] {
        if (!weak.expired() && !weak.lock()->Destroyed()) weak.lock()->Destroy();
    };

    engine.Frame();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(freed);
    // The killer updates first, so the victim, gone at once, never updates.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Victim.Update"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Victim.OnDestroy"), 1);
}

TEST_F(EngineTest, SequencesRunOnTheirHostAndEndWithIt) {
    Node& main = Add("Main");
    auto* host = main.AddComponent<Probe>(&journal);
    SetSequenceHost(host);
    RunSequence(NoteAfter(0.4, "hosted"));
    StartSequence(*host, NoteAfter(1, "late"));
    journal.clear();

    for (int i = 0; i < 23; ++i) engine.Frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "hosted"), 0);
    engine.Frame();  // frame 24: 0.4 s
    EXPECT_EQ(journal.back(), "hosted");

    main.Destroy();
    for (int i = 0; i < 60; ++i) engine.Frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "late"), 0);
    EXPECT_EQ(engine.GetScheduler().Pending(), 0u);

    // Without a host a sequence still runs.
    SetSequenceHost(nullptr);
    RunSequence(NoteAfter(0.1, "unhosted"));
    for (int i = 0; i < 6; ++i) engine.Frame();
    EXPECT_EQ(journal.back(), "unhosted");
}

TEST_F(EngineTest, ASequenceDueOnTheFrameItsHostIsDestroyedDoesNotResume) {
    Node& main = Add("Main");
    auto* host = main.AddComponent<Probe>(&journal);
    Node& other = Add("Other");
    NodeRef mainRef(&main);
    other.AddComponent<Probe>(&journal)->onUpdate = [&] {
        if (engine.GetClock().Frame() == 6 && mainRef) mainRef->Destroy();
    };
    StartSequence(*host, NoteAfter(0.1, "resumed"));
    for (int i = 0; i < 10; ++i) engine.Frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "resumed"), 0);
}

// The event system finds what is under the pointer as the UI draws it: through the camera's letterboxed
// viewport, down to the images that catch the pointer.
TEST_F(EngineTest, PointerEventsGoThroughTheUiCameraToTheImageUnderThem) {
    Screen::SetSize(1440, 1280);  // twice as wide as the design: the picture is the middle half
    Add("Camera").AddComponent<Camera>()->viewport = {0.25f, 0, 0.5f, 1};
    Node& left = Add("Left");
    left.localPosition = {-300, 0, 0};
    left.size = {100, 100};
    left.AddComponent<ImageView>();
    Node& glass = Add("Glass");  // above it, but lets the pointer through
    glass.size = {720, 1280};
    glass.AddComponent<ImageView>()->raycastTarget = false;
    std::vector<Vec2> worldAtDown;
    left.bindings[static_cast<size_t>(PointerEventType::Down)] = [&worldAtDown] {
        worldAtDown.push_back(CurrentPointerEvent()->worldPosition);
    };

    engine.Events().Queue({PointerInput::Kind::Down, 0, {420, 650}});  // 60 pixels into the picture
    engine.Events().Queue({PointerInput::Kind::Down, 1, {200, 650}});  // on the black bar: nothing there
    engine.Frame();
    EXPECT_EQ(worldAtDown, std::vector<Vec2>{Vec2(-300, 10)});
    EXPECT_EQ(CurrentPointerEvent(), nullptr);
    EXPECT_EQ(engine.Input().TouchCount(), 1);
    EXPECT_EQ(AppInput().mousePosition, Vec2(420, 650));
}

// The helpers app code calls reach the running engine; with none they do nothing and say so once, until an
// engine comes or goes again.
TEST(EngineHelpersTest, WithoutARunningEngineTheHelpersDoNothingAndLogOnce) {
    ASSERT_EQ(Engine::Current(), nullptr);
    int runs = 0;
    auto sequence = [&]() -> Task {
        ++runs;
        co_return;
    };
    auto node = Node::Create("Loose");
    ScopedLogCapture capture;
    EXPECT_EQ(AppTime(), 0);
    RunSequence(sequence());
    SetSequenceHost(nullptr);
    tween::LocalScale(node, Vec3::Uniform(2), 0.1f);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(node->localScale, Vec3::One());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("AppTime without a running engine"));

    {
        Engine engine;
        EXPECT_EQ(Engine::Current(), &engine);
        for (int i = 0; i < 6; ++i) engine.Frame();
        EXPECT_EQ(AppTime(), engine.GetClock().Now());
        EXPECT_GT(AppTime(), 0);
        RunSequence(sequence());
        EXPECT_EQ(runs, 1);
    }
    EXPECT_EQ(Engine::Current(), nullptr);
    RunSequence(sequence());
    tween::Opacity(nullptr, 0, 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(capture.Lines().size(), 2u);
    EXPECT_TRUE(capture.Contains("RunSequence without a running engine"));
}

}  // namespace
}  // namespace platform
