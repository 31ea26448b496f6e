/*
 * Simulates particles on the CPU and copies them to the renderer on the same object. Play restarts
 * the emission clock and emits a burst; each Simulate then moves the living, removes the expired,
 * emits new ones and ends in Publish. Births draw from one seeded random stream, so the order of
 * the draws is part of the result.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/particle_renderer.h"

namespace eng {

namespace {

// Multiplies the absolute x scales up the parent chain: 0.5 under a parent of -4 gives 2. Scales
// on y and z are not considered.
float worldScale(const Transform* t) {
    float s = 1.0f;
    for (; t; t = t->parent()) s *= std::fabs(t->localScale().x);
    return s;
}

Color lerp(const Color& a, const Color& b, float f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

}  // namespace

// The seed is read only here, so later changes to it do not affect the stream. Adding 1 lets seed
// 0 start at 1, because xorshift never leaves a zero state.
void ParticleSystem::Awake() { state_ = static_cast<uint32_t>(seed) * 2654435761u + 1u; }

void ParticleSystem::Start() {
    // A Play called before the first frame already emitted its burst and must not be repeated.
    if (playOnAwake && !played_) Play();
}

float ParticleSystem::Random01() {
    // xorshift32: a stream of the system's own, the same on every run.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The upper 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(state_ >> 8) / 16777216.0f;
}

void ParticleSystem::Play() {
    played_ = true;
    emitting_ = true;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() {
    particles_.clear();
    Publish();
}

void ParticleSystem::Emit(int count) {
    const Transform* t = transform();
    const float scale = worldScale(t);
    const Vec3 origin = t->position();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        p.position = origin;
        // 90 degrees points along +y. With a spread of 60 the angles run from 60 up to just under
        // 120; a draw of 0.75 gives 105.
        const float angle = (90.0f + (Random01() - 0.5f) * spreadAngle) * 3.14159265f / 180.0f;
        const float speed = startSpeed * (1.0f + (Random01() * 2.0f - 1.0f) * speedRandom) * scale;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0.0f};
        // The floor keeps the lifetime above zero, as Publish divides by it.
        p.lifetime = std::max(0.01f, startLifetime * (1.0f + (Random01() * 2.0f - 1.0f) * lifetimeRandom));
        p.size = startSize * scale;
        p.rotation = startRotation + (Random01() * 2.0f - 1.0f) * rotationRandom;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is caught too.
    if (!(dt > 0.0f)) {
        Publish();
        return;
    }
    const float scale = worldScale(transform());
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * scale * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += angularSpeed * dt;
    }
    // Removal comes before emission, so expired particles make room under maxParticles and new
    // ones are published at age 0.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (emitting_) {
        time_ += dt;
        if (emissionRate > 0.0f) {
            // The fraction carries over: 10 per second at dt 0.25 gives 2.5, so 2 are born and 0.5
            // waits; the next step reaches 3.
            emitCarry_ += emissionRate * dt;
            const int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
        }
        if (time_ >= duration) {
            if (looping) {
                // Keeps the overshoot, so 1.1 with duration 1 continues from 0.1. The lower bound
                // avoids a NaN from fmod when duration is 0.
                time_ = std::fmod(time_, std::max(duration, 0.001f));
                Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    Publish();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::Publish() {
    auto* r = gameObject()->GetComponent<ParticleSystemRenderer>();
    if (!r) return;
    r->particles.clear();
    r->particles.reserve(particles_.size());
    for (const Particle& p : particles_) {
        const float f = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Size moves linearly from its value at birth: 0.3 with endSizeScale 2 is 0.45 at half
        // life.
        r->particles.push_back({p.position, p.size * (1.0f + (endSizeScale - 1.0f) * f), p.rotation,
                                lerp(startColor, endColor, f)});
    }
}

void ParticleSystem::registerType() {
    ComponentRegistry::add<ParticleSystem>("ParticleSystem")
        .field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("lifetimeRandom", &ParticleSystem::lifetimeRandom)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("speedRandom", &ParticleSystem::speedRandom)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSizeScale", &ParticleSystem::endSizeScale)
        .field("startRotation", &ParticleSystem::startRotation)
        .field("rotationRandom", &ParticleSystem::rotationRandom)
        .field("angularSpeed", &ParticleSystem::angularSpeed)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("burstCount", &ParticleSystem::burstCount)
        .field("spreadAngle", &ParticleSystem::spreadAngle)
        .field("gravity", &ParticleSystem::gravity)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("seed", &ParticleSystem::seed);
}

}  // namespace eng
