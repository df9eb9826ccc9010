#include "common/CpDelete.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"

using namespace platform;

namespace {

class CpDeleteTest : public ::testing::Test {
protected:
    // An object with a CpDelete of `delay` seconds, created between frames like a template instance.
    NodeRef Make(float delay) {
        auto node = Node::Create("Effect");
        m_engine.GetScene().Root().AddChild(node);
        node->AddComponent<CpDelete>()->DelayTime = delay;
        return node.get();
    }
    double Now() { return m_engine.GetClock().Now(); }

    Engine m_engine;
};

TEST_F(CpDeleteTest, ZeroDelayDestroysTheObjectOnItsFirstFrame) {
    NodeRef node = Make(0);
    EXPECT_TRUE(node);
    m_engine.Frame();
    EXPECT_FALSE(node);
}

// One object started on each frame of a second, since start time plus delay rounds differently at each: every
// one lives until exactly its delay has passed since its start, and goes on that frame.
TEST_F(CpDeleteTest, ObjectLivesForItsDelayAfterItStarts) {
    for (float delay : {0.5f, 0.3f}) {
        struct Tracked {
            NodeRef node;
            double started;
        };
        std::vector<Tracked> tracked;
        auto check = [&] {
            for (const Tracked& t : tracked) {
                double age = Now() - t.started;
                bool due = age >= delay - 1e-6;
                EXPECT_EQ(bool(t.node), !due)
                    << "delay " << delay << ", started at " << t.started << ", age " << age;
            }
        };
        for (int i = 0; i < 60; ++i) {
            NodeRef node = Make(delay);
            m_engine.Frame();  // its Start
            tracked.push_back({node, Now()});
            check();
        }
        for (int i = 0; i < 60; ++i) {
            m_engine.Frame();
            check();
        }
        for (const Tracked& t : tracked) EXPECT_FALSE(t.node);
    }
}

}  // namespace
