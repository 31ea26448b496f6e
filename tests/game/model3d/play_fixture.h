#pragma once
// The model fixture made playable: cubes that ray casts see on layer "mode", a model camera looking at
// the origin from 60 units, and taps aimed at a cube's centre on screen.
#include <algorithm>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "model_fixture.h"

namespace model_test {

class PlayFixture : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        eng::LayerMask::SetLayerName(8, "mode");
        cubeTemplate->setLayer(8);
        cubeTemplate->AddComponent<eng::BoxCollider>();
        eng::GameObject* cam = eng::GameObject::Create("modelCamera");
        m->mainCamera = cam->AddComponent<eng::Camera>();
        m->mainCamera->fieldOfView = 30.0f;
        m->UpdateCameraPos({0, 0, -60});
        m->isGaming = true;
        m->isCouldClick = true;
    }

    // Builds model 1 and makes it the played model.
    void play(const Bytes& bytes) {
        ASSERT_TRUE(build(1, bytes));
        m->CurModelPacket = m->GetModelPacket(1);
        m->CurModelPacket->ComputeComplete();
    }

    DudiRuz3DUnit* cube(int x, int y, int z) const { return m->CubeAt(key(x, y, z)); }
    static std::uint16_t key(int x, int y, int z) { return static_cast<std::uint16_t>(x + 40 * y + 1600 * z); }

    // The played cubes ordered by x, then y, then z.
    std::vector<DudiRuz3DUnit*> cubes() const {
        std::vector<DudiRuz3DUnit*> out;
        for (auto& [k, c] : *m->cubeList) out.push_back(c.get());
        std::sort(out.begin(), out.end(), [](const DudiRuz3DUnit* a, const DudiRuz3DUnit* b) {
            return std::tie(a->mX, a->mY, a->mZ) < std::tie(b->mX, b->mY, b->mZ);
        });
        return out;
    }

    // A tap on the screen point of the cube's centre.
    void tap(const DudiRuz3DUnit* c) {
        const eng::Vec3 s = m->mainCamera->WorldToScreenPoint(c->mCube->transform()->position());
        m->ClickEventAt({s.x, s.y});
    }

    void frames(float seconds, float dt = 1.0f / 60.0f) {
        for (float t = 0.0f; t < seconds; t += dt) {
            m->PaintPotUpdate(dt);
            m->PaintBoomUpdate(dt);
        }
    }
};

}  // namespace model_test
