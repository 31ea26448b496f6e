#pragma once
// Draws the live particles of a particle system as square sprites facing the camera (in the object's
// XY plane), each with its own position, size, rotation and colour, tinted by the material's "_Color".
// The particle system (engine/anim) fills `particles` every frame; world units throughout. Always
// blended, no depth test, like sprites.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace eng {

struct RenderParticle {
    Vec3 position;        // world position
    float size = 1.0f;    // world units, edge of the square
    float rotation = 0.0f;  // degrees about the view axis
    Color color = Color::white();
};

class ParticleSystemRenderer : public Renderer {
public:
    ParticleSystemRenderer() : Renderer(Kind::Particles) {}
    static constexpr const char* kTypeName = "ParticleSystemRenderer";

    std::shared_ptr<Sprite> sprite;
    std::vector<RenderParticle> particles;

    static void registerType();
};

}  // namespace eng
