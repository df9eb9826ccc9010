#include "platform/fx/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/ui/FieldBinder.h"

namespace platform {

namespace {
constexpr float kStep = 1.0f / 60;
}

void ParticleEffect::Fields(FieldBinder& f) {
    f.SpriteArray("sprites", sprites);
    f.Float("rate", rate);
    f.Float("burst", burst);
    f.Float("lifetime", lifetime);
    f.Float("lifetimeJitter", lifetimeJitter);
    f.Vec2("speedMin", speedMin);
    f.Vec2("speedMax", speedMax);
    f.Vec2("gravity", gravity);
    f.Float("sizeStart", sizeStart);
    f.Float("sizeEnd", sizeEnd);
    f.Float("sizeJitter", sizeJitter);
    f.Float("fadeIn", fadeIn);
    f.Float("fadeOut", fadeOut);
    f.Float("wobble", wobble);
    f.Bool("playOnAwake", playOnAwake);
    f.Bool("loop", loop);
    f.Float("duration", duration);
    f.Int("maxParticles", maxParticles);
    f.Int("seed", seed);
    f.Color("color", color);
    f.ColorArray("colors", colors);
}

void ParticleEffect::Awake() {
    m_rng.seed(static_cast<uint32_t>(seed));
    if (playOnAwake) Play();
}

void ParticleEffect::Simulate(float seconds) {
    bool wasPlaying = m_playing;
    m_playing = true;
    for (float t = 0; t < seconds; t += kStep) Step(kStep);
    m_playing = wasPlaying;
}

void ParticleEffect::Update() {
    const Scene* scene = GetNode().GetScene();
    if (scene && (m_playing || !m_particles.empty())) Step(static_cast<float>(scene->GetClock().Delta()));
}

void ParticleEffect::Emit() {
    if (static_cast<int>(m_particles.size()) >= maxParticles) return;
    std::uniform_real_distribution<float> u(0, 1);
    Rect r = GetNode().LocalRect();
    Particle p;
    p.pos = {r.x + u(m_rng) * r.w, r.y + u(m_rng) * r.h};
    p.vel = {Lerp(speedMin.x, speedMax.x, u(m_rng)), Lerp(speedMin.y, speedMax.y, u(m_rng))};
    p.age = 0;
    p.life = std::max(0.05f, lifetime * (1 + lifetimeJitter * (u(m_rng) * 2 - 1)));
    float s = 1 + sizeJitter * (u(m_rng) * 2 - 1);
    p.size0 = sizeStart * s;
    p.size1 = sizeEnd * s;
    p.phase = u(m_rng) * 6.2831853f;
    p.sprite = sprites.empty() ? -1 : static_cast<int>(u(m_rng) * sprites.size()) % int(sprites.size());
    p.color = colors.empty() ? Color::White()
                             : colors[static_cast<size_t>(u(m_rng) * colors.size()) % colors.size()];
    m_particles.push_back(p);
}

void ParticleEffect::Step(float dt) {
    if (dt <= 0) return;
    for (auto& p : m_particles) {
        p.age += dt;
        p.vel = p.vel + gravity * dt;
        p.pos = p.pos + p.vel * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.life; });
    if (!m_playing) return;
    if (!m_burstDone) {
        m_burstDone = true;
        for (int i = 0; i < static_cast<int>(burst); ++i) Emit();
    }
    m_elapsed += dt;
    if (!loop && m_elapsed > duration) return;
    m_emitCarry += rate * dt;
    while (m_emitCarry >= 1) {
        m_emitCarry -= 1;
        Emit();
    }
}

void ParticleEffect::Draw(Renderer& renderer, const DrawState& state) {
    Affine2 world = GetNode().WorldTransform();
    for (const auto& p : m_particles) {
        float t = p.age / p.life;
        float alpha = 1;
        if (fadeIn > 0 && t < fadeIn) alpha = t / fadeIn;
        if (fadeOut > 0 && t > 1 - fadeOut) alpha = std::min(alpha, (1 - t) / fadeOut);
        Color tint{color.r * p.color.r, color.g * p.color.g, color.b * p.color.b,
                   color.a * p.color.a * alpha * state.opacity};
        if (tint.a <= 0) continue;
        float size = Lerp(p.size0, p.size1, t);
        Vec2 pos = p.pos;
        if (wobble != 0) pos.x += wobble * std::sin(p.phase + p.age * 2.5f);
        Vec2 c = world.Apply(pos);
        Rect dst{c.x - size * world.scale.x / 2, c.y - size * world.scale.y / 2, size * world.scale.x,
                 size * world.scale.y};
        if (p.sprite >= 0 && sprites[p.sprite])
            renderer.DrawTexture(*sprites[p.sprite].texture, sprites[p.sprite].rect, dst, tint);
        else
            renderer.FillRect(dst, tint);
    }
}

}  // namespace platform
