#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace platform {

// A particle emitter on its node's rectangle: particles start at random points of the rectangle (or at
// its centre when it has no size), move with a random velocity under gravity, grow or shrink and fade
// over their lifetime. Simulate advances it by simulated time, so it can start already in full flow.
class ParticleEffect : public Graphic {
public:
    ParticleEffect() { raycastTarget = false; }

    void Play() { m_playing = true; }
    void Stop() { m_playing = false; }
    bool Playing() const { return m_playing; }
    // Advances the simulation by `seconds` in fixed steps, emitting as if it had been playing.
    void Simulate(float seconds);
    size_t ParticleCount() const { return m_particles.size(); }

    void Fields(FieldBinder& f) override;
    void Awake() override;
    void Update() override;
    void Draw(Renderer& renderer, const DrawState& state) override;

    std::vector<Sprite> sprites;
    std::vector<Color> colors;  // each particle takes one at random; white when empty
    float rate = 10;            // particles per second
    float burst = 0;            // particles emitted at once when it first plays
    float lifetime = 3;
    float lifetimeJitter = 0.3f;  // fraction
    Vec2 speedMin{-20, 40}, speedMax{20, 90};
    Vec2 gravity{0, 0};
    float sizeStart = 48, sizeEnd = 48, sizeJitter = 0.3f;
    float spin = 0;                        // unused by the renderer, kept for templates that vary it
    float fadeIn = 0.15f, fadeOut = 0.3f;  // fractions of the lifetime
    float wobble = 0;                      // sideways sway amplitude in units
    bool playOnAwake = false;
    bool loop = true;
    float duration = 1;  // emitting time of a non-looping effect
    int maxParticles = 200;
    int seed = 1;

private:
    struct Particle {
        Vec2 pos, vel;
        float age, life, size0, size1, phase;
        int sprite;
        Color color;
    };
    void Step(float dt);
    void Emit();

    std::vector<Particle> m_particles;
    std::mt19937 m_rng;
    float m_emitCarry = 0;
    float m_elapsed = 0;
    bool m_playing = false;
    bool m_burstDone = false;
};

}  // namespace platform
