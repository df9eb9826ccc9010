/*
 * Runs particle effects by hand and checks how many particles are alive and where they are drawn.
 * Time reaches an effect in two ways: Simulate takes the seconds directly and leaves it not
 * playing, while Update, after Play, takes the frame time of the scene's clock. The expected
 * counts follow from rate, lifetime, burst and cap. Drawn positions are read back through a
 * renderer that only records rectangles.
 */
#include "platform/fx/ParticleEffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/scene/Scene.h"

namespace platform {
namespace {

// Keeps the rectangles drawn, which is where each particle is.
class RecordingRenderer : public Renderer {
public:
    // Colour and source rectangle are dropped, so two recordings are equal when positions and
    // sizes agree in the same order.
    void DrawTexture(const Texture&, const Rect&, const Rect& dst, Color) override { rects.push_back(dst); }
    void FillRect(const Rect& dst, Color) override { rects.push_back(dst); }
    void ClearAll(Color) override {}
    void BeginCamera(const Rect&, float, Color) override {}
    void PushClip(const Rect&) override {}
    void PopClip() override {}
    float PixelsPerUnit() const override { return 1; }

    std::vector<Rect> rects;
};

class ParticleEffectTest : public testing::Test {
protected:
    // An effect set up like a template would: fields first, then Awake.
    ParticleEffect& Make(int seed, float lifetimeJitter) {
        auto node = Node::Create("Fx");
        node->size = {200, 100};
        Node& raw = *node;
        scene.Root().AddChild(std::move(node));
        auto fx = std::make_shared<ParticleEffect>();
        fx->seed = seed;
        fx->rate = 10;
        fx->lifetime = 3;
        fx->lifetimeJitter = lifetimeJitter;
        fx->fadeIn = 0;
        fx->fadeOut = 0;
        ParticleEffect& ref = *fx;
        raw.Attach(fx, false);
        ref.Awake();
        return ref;
    }
    static std::vector<Rect> Drawn(ParticleEffect& fx) {
        RecordingRenderer r;
        fx.Draw(r, {});
        return r.rects;
    }

    // Declared before the scene, which is built from it.
    Clock clock;
    Scene scene{clock};
};

TEST_F(ParticleEffectTest, SimulateFillsTheEffectToAboutRateTimesLifetime) {
    ParticleEffect& steady = Make(1, 0);
    // 5 s is longer than the 3 s lifetime, so only the last 3 s of emission are alive: 10 x 3 =
    // 30, give or take one at the edges.
    steady.Simulate(5);
    EXPECT_GE(steady.ParticleCount(), 29u);
    EXPECT_LE(steady.ParticleCount(), 31u);
    EXPECT_FALSE(steady.Playing());  // simulating does not start playback

    ParticleEffect& jittered = Make(1, 0.3f);
    jittered.Simulate(5);
    EXPECT_GE(jittered.ParticleCount(), 20u);
    EXPECT_LE(jittered.ParticleCount(), 40u);

    ParticleEffect& capped = Make(1, 0);
    capped.rate = 1000;
    capped.maxParticles = 50;
    // 1 s is within the lifetime, so without the cap about 1000 would be alive.
    capped.Simulate(1);
    EXPECT_EQ(capped.ParticleCount(), 50u);
}

TEST_F(ParticleEffectTest, TheSameSeedGivesTheSameParticles) {
    ParticleEffect& a = Make(7, 0.3f);
    ParticleEffect& b = Make(7, 0.3f);
    ParticleEffect& c = Make(8, 0.3f);
    a.Simulate(5);
    b.Simulate(5);
    c.Simulate(5);
    auto drawnA = Drawn(a);
    ASSERT_EQ(drawnA.size(), a.ParticleCount());
    ASSERT_FALSE(drawnA.empty());
    EXPECT_EQ(drawnA, Drawn(b));
    EXPECT_NE(drawnA, Drawn(c));
}

TEST_F(ParticleEffectTest, ANonLoopingEffectStopsEmittingAfterItsDuration) {
    ParticleEffect& fx = Make(3, 0);
    fx.loop = false;
    fx.duration = 1;
    fx.burst = 4;
    fx.Simulate(1);
    const size_t emitted = fx.ParticleCount();
    // The burst of 4 plus 10 a second for 1 s makes 14, give or take one.
    EXPECT_GE(emitted, 4u + 9u);
    EXPECT_LE(emitted, 4u + 11u);

    // This brings the effect to 2.5 s and the next call to 4.5 s, past the 4 s at which a particle
    // emitted at 1 s ends.
    fx.Simulate(1.5f);  // nobody has reached the lifetime of 3 s yet
    EXPECT_EQ(fx.ParticleCount(), emitted);
    fx.Simulate(2);  // past the lifetime of the last one: all are gone and none came after
    EXPECT_EQ(fx.ParticleCount(), 0u);
}

TEST_F(ParticleEffectTest, UpdateAdvancesByTheFrameTimeOfItsScene) {
    ParticleEffect& fx = Make(2, 0);
    fx.rate = 60;
    fx.Play();
    clock.Advance(0);
    scene.UpdateComponents();
    EXPECT_EQ(fx.ParticleCount(), 0u);
    // Half a second at 60 a second gives the 30 expected below.
    clock.Advance(0.5);
    scene.UpdateComponents();
    EXPECT_EQ(fx.ParticleCount(), 30u);

    // Outside any scene there is no frame time, so nothing moves.
    auto loose = Node::Create("Loose");
    auto* detached = loose->AddComponent<ParticleEffect>();
    detached->rate = 60;
    detached->Play();
    detached->Update();
    EXPECT_EQ(detached->ParticleCount(), 0u);
}

}  // namespace
}  // namespace platform
