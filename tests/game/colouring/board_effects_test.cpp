// The particle emitter under the board's effects, the effect components, and the shipped click effect.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/particle_system.h"
#include "engine/assets/asset_bundle.h"
#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/rect_transform.h"
#include "game/colouring/BoardEffects.h"
#include "game/frame/GameBoot.h"

namespace {

// Each test gets an engine booted on an empty world. The reset in TearDown removes its objects, so
// running effects don't reach the next test.
class BoardEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::reset();
        eng::bootEngine({std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path(), 40, 30});
        RegisterGameComponents();
    }
    void TearDown() override { eng::World::reset(); }
    // Steps the whole world, so components update and destroy themselves as in the game: 12 frames
    // are 0.2 s.
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) eng::World::current().frame(dt);
    }
    // Leaves playOnAwake at its default, so the emitter starts without a call to Play.
    static eng::ParticleSystem* Emitter(eng::GameObject* o) {
        auto* ps = o->AddComponent<eng::ParticleSystem>();
        o->AddComponent<eng::ParticleSystemRenderer>();
        return ps;
    }
};

TEST_F(BoardEffectsTest, AnEmitterBurstsAgesItsParticlesAndEnds) {
    eng::GameObject* o = eng::GameObject::Create("fx");
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    // Off here, so the emitter starts at Play() and its age is exactly the time passed to
    // Simulate.
    ps->playOnAwake = false;
    ps->burstCount = 5;
    ps->startLifetime = 0.5f;
    // Shorter than the lifetime, so there is a span in which emission has ended but particles are
    // still alive.
    ps->duration = 0.2f;
    ps->startSize = 1.0f;
    ps->endSizeScale = 0.0f;
    ps->startSpeed = 4.0f;
    auto* pr = o->AddComponent<eng::ParticleSystemRenderer>();
    ps->Play();
    // 0.25 s is past the duration of 0.2 and half of the 0.5 s lifetime, so size and alpha are
    // both at one half.
    ps->Simulate(0.25f);
    EXPECT_TRUE(ps->isStopped()) << "the duration ran out";
    EXPECT_TRUE(ps->IsAlive()) << "its particles still fly";
    ASSERT_EQ(pr->particles.size(), 5u);
    for (const auto& p : pr->particles) {
        EXPECT_NEAR(p.size, 0.5f, 1e-5f) << "half way through life, half the size";
        EXPECT_NEAR(std::hypot(p.position.x, p.position.y), 1.0f, 1e-4f) << "4 units/s for 0.25 s";
        EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
    }
    // Brings the age to 0.55 s, more than the lifetime, so the renderer's list is emptied.
    ps->Simulate(0.3f);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(pr->particles.empty());

    // Sizes and speeds follow the parent's scale.
    eng::GameObject* parent = eng::GameObject::Create("zoomed");
    parent->transform()->setLocalScale({2, 2, 2});
    eng::GameObject* child = eng::GameObject::Create("fx2", parent);
    auto* scaled = child->AddComponent<eng::ParticleSystem>();
    scaled->playOnAwake = false;
    scaled->burstCount = 1;
    scaled->startSize = 1.0f;
    scaled->startSpeed = 4.0f;
    auto* spr = child->AddComponent<eng::ParticleSystemRenderer>();
    scaled->Play();
    scaled->Simulate(0.1f);
    ASSERT_EQ(spr->particles.size(), 1u);
    // The bracket comes to 1 because the size doesn't change with age here, which leaves the
    // parent's scale of 2. The distance doubles likewise: 4 * 0.1 * 2 = 0.8.
    EXPECT_NEAR(spr->particles[0].size, 2.0f * (1.0f + (1.0f - 1.0f) * 0.1f / 0.6f), 1e-4f);
    EXPECT_NEAR(std::hypot(spr->particles[0].position.x, spr->particles[0].position.y), 0.8f, 1e-4f);
}

// The two components wait for different ends: ParticleAutoDestroy removes its object once emission
// stops, EffectExist waits until the last particle is gone.
TEST_F(BoardEffectsTest, EffectsRemoveThemselvesWhenTheirParticlesAreOver) {
    eng::GameObject* a = eng::GameObject::Create("auto");
    auto* psA = Emitter(a);
    psA->duration = 0.1f;
    psA->startLifetime = 1.0f;
    a->AddComponent<ParticleAutoDestroy>();
    eng::GameObject* b = eng::GameObject::Create("exist");
    auto* psB = Emitter(b);
    psB->duration = 0.1f;
    psB->startLifetime = 1.0f;
    b->AddComponent<EffectExist>();
    // A Ref turns false when its object is destroyed, while the raw pointers would dangle and
    // can't be tested.
    eng::Ref<eng::GameObject> ra(a), rb(b);
    // 0.2 s is past the 0.1 s of emission but far short of the 1 s lifetime, which separates the
    // two.
    Frames(12);
    EXPECT_FALSE(ra) << "stopped emitting: gone";
    EXPECT_TRUE(rb) << "particles still alive";
    // Now 1.2 s have passed, more than the 1.1 s that emission and lifetime take together.
    Frames(60);
    EXPECT_FALSE(rb);
}

TEST_F(BoardEffectsTest, ScaleAndClipPropertiesReachTheParticleMaterials) {
    eng::GameObject* canvas = eng::GameObject::Create("board");
    auto* rt = canvas->AddComponent<eng::RectTransform>();
    // The rectangle lies around its centre, so a size of 10 x 6 gives the bounds -5 to 5 and -3 to
    // 3.
    rt->setSizeDelta({10, 6});
    auto* mask = canvas->AddComponent<UGUICtrl_ParticleMask>();
    eng::GameObject* fx = eng::GameObject::Create("fx");
    fx->transform()->setPosition({3, 4, 5});
    Emitter(fx);
    auto* hidden = eng::GameObject::Create("inner", fx);
    Emitter(hidden);
    // Deactivated before the scale component is added, so the count below shows that the search
    // for renderers includes inactive children.
    hidden->SetActive(false);
    auto* scale = fx->AddComponent<ParticleSystemScale>();
    scale->scaleSize = 1.5f;
    scale->mask = mask;
    Frames(1);
    ASSERT_EQ(scale->pr.size(), 2u) << "inactive children included";
    for (auto& r : scale->pr) {
        eng::Material* m = r->material();
        EXPECT_FLOAT_EQ(m->GetFloat("_MinX"), -5.0f);
        EXPECT_FLOAT_EQ(m->GetFloat("_MaxY"), 3.0f);
        EXPECT_FLOAT_EQ(m->GetVector("_Scale").x, 1.5f);
        EXPECT_FLOAT_EQ(m->GetVector("_Position").y, 4.0f);
    }
    // Clear cuts the link to the renderers. The material keeps the last values it was given, so y
    // stays 4 after the object moves to 9.
    scale->Clear();
    fx->transform()->setPosition({9, 9, 9});
    Frames(1);
    auto* first = fx->GetComponent<eng::ParticleSystemRenderer>();
    EXPECT_FLOAT_EQ(first->material()->GetVector("_Position").y, 4.0f) << "after Clear nothing is passed";

    eng::GameObject* preset = eng::GameObject::Create("preset");
    preset->AddComponent<eng::RectTransform>()->setSizeDelta({100, 100});
    auto* given = preset->AddComponent<UGUICtrl_ParticleMask>();
    // Marks the bounds as given. Without it they would be computed from the 100 x 100 rectangle
    // and replace the 1 and 2 below.
    given->isInit = true;
    given->minX = 1;
    given->maxX = 2;
    Frames(1);
    EXPECT_FLOAT_EQ(given->minX, 1.0f) << "a rectangle set in the scene is kept";
    EXPECT_FLOAT_EQ(given->maxX, 2.0f);
}

TEST_F(BoardEffectsTest, TheShippedClickEffectDrawsAndGoesAway) {
    auto bundle = eng::AssetBundle::LoadFromKeyPath("single/particle/click");
    ASSERT_TRUE(bundle);
    auto tmpl = bundle->LoadAsset<eng::GameObject>("click");
    ASSERT_TRUE(tmpl);
    eng::GameObject* camObj = eng::GameObject::Create("Main Camera");
    camObj->transform()->setPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 0.06f;  // zoomed in on the board: 12 cells from top to bottom
    // On a black background a pixel with red above 0 has to come from a particle.
    cam->backgroundColor = {0, 0, 0, 1};
    // Makes a live copy in the world; the loaded asset remains as the template and isn't the
    // object that removes itself.
    eng::GameObject* fx = eng::GameObject::Instantiate(tmpl.get(), nullptr, false);
    fx->transform()->setPosition({0, 0, 6});
    // Taken while the object is alive, as fx itself can't be used once the effect has removed it.
    eng::Ref<eng::GameObject> ref(fx);
    Frames(3);
    const eng::FrameBuffer& fb = eng::Screen::frameBuffer();
    int lit = 0;
    for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x)
            if (fb.pixel(x, y).r > 0) ++lit;
    EXPECT_GT(lit, 0) << "particles on screen";
    // Another 1.5 s, enough for the effect to play out and for its own component to destroy the
    // object.
    Frames(90);
    EXPECT_FALSE(ref) << "the effect removed itself";
}

}  // namespace
