#pragma once
// A small particle emitter: particles born at the object's position in bursts and at a rate, flying
// out in a cone around the object's up axis with a start speed, pulled by gravity, growing or
// shrinking and changing colour over their lifetime. Sizes, speeds and gravity scale with the
// object's world scale, so effects follow a zoomed parent. The live particles are handed to the
// ParticleSystemRenderer on the same object every frame.
//
// Rules:
// - Time is the frame's game time; the random stream is the system's own (seeded), so runs repeat.
// - isStopped(): not emitting any more (the duration ran out without looping, or Stop was called).
//   IsAlive(): still emitting or particles still alive.
// - maxParticles caps the live particles; births beyond it are dropped.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class ParticleSystem : public Component {
public:
    static constexpr const char* kTypeName = "ParticleSystem";

    // Emitter settings (documents set them).
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    float startLifetime = 0.6f;
    float lifetimeRandom = 0.0f;  // +- fraction of the lifetime
    float startSpeed = 2.0f;
    float speedRandom = 0.0f;     // +- fraction of the speed
    float startSize = 0.3f;
    float endSizeScale = 1.0f;    // size at the end of life, as a multiple of the start size
    float startRotation = 0.0f;
    float rotationRandom = 0.0f;  // +- degrees
    float angularSpeed = 0.0f;    // degrees per second
    Color startColor = Color::white();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float emissionRate = 0.0f;    // particles per second while emitting
    int32_t burstCount = 10;      // particles born at once when the system plays
    float spreadAngle = 360.0f;   // cone around the up axis, degrees
    float gravity = 0.0f;         // world units per second squared, downwards
    int32_t maxParticles = 200;
    int32_t seed = 1;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        float rotation = 0.0f;
    };

    void Awake() override;
    // playOnAwake plays at the first frame, so settings made after the component was added count.
    void Start() override;
    void Update() override;

    void Play();
    void Stop();
    void Clear();
    // Advances the simulation by dt (Update does this with the frame time).
    void Simulate(float dt);
    bool isStopped() const { return !emitting_; }
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

    static void registerType();

private:
    void Emit(int count);
    float Random01();
    void Publish();

    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool played_ = false;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    uint32_t state_ = 1;
};

}  // namespace eng
