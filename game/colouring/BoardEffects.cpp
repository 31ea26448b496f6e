/*
 * Feeds the shader values of the board's particle effects and removes effects that are over. The
 * mask component measures its UI rectangle once and writes it to materials; ParticleSystemScale
 * passes its renderers' materials to that mask, then refreshes scale and position each frame. The
 * two removal components look up their particle system in Start and poll it in Update.
 */
#include "game/colouring/BoardEffects.h"

#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

void UGUICtrl_ParticleMask::Start() {
    // isUseInit only puts the measuring off: while isInit is false, the first Match still
    // measures.
    if (!isInit && !isUseInit) SetMaskBoard();
    for (const auto& m : mats) Match(m.get());
}

void UGUICtrl_ParticleMask::SetMaskBoard() {
    auto* rt = eng::RectTransform::of(transform());
    if (!rt) return;
    eng::Vec3 c[4];
    rt->GetWorldCorners(c);
    // Corner 0 is the bottom left and corner 2 the top right, in world space. isInit keeps later
    // Match calls on these bounds, so a rectangle that moves needs SetMaskBoard again.
    minX = c[0].x;
    minY = c[0].y;
    maxX = c[2].x;
    maxY = c[2].y;
    isInit = true;
}

void UGUICtrl_ParticleMask::Match(eng::Material* material) {
    if (!isInit) SetMaskBoard();
    if (!material) return;
    material->SetFloat("_MinX", minX);
    material->SetFloat("_MinY", minY);
    material->SetFloat("_MaxX", maxX);
    material->SetFloat("_MaxY", maxY);
}

void ParticleSystemScale::FindRenderers() {
    pr.clear();
    for (eng::ParticleSystemRenderer* r : gameObject()->GetComponentsInChildren<eng::ParticleSystemRenderer>(true))
        pr.emplace_back(r);
}

void ParticleSystemScale::Match() {
    FindRenderers();
    if (UGUICtrl_ParticleMask* m = mask.get())
        for (auto& r : pr)
            if (r) m->Match(r->material());
}

// Works on the list from the last search, so renderers added afterwards get no values until Match
// or MatchUnBoard runs again.
void ParticleSystemScale::Deal() {
    const eng::Vec3 p = transform()->position();
    for (auto& r : pr) {
        eng::Material* m = r ? r->material() : nullptr;
        if (!m) continue;
        m->SetVector("_Scale", {scaleSize, scaleSize, scaleSize, 1.0f});
        m->SetVector("_Position", {p.x, p.y, p.z, 1.0f});
    }
}

void ParticleSystemScale::MatchUnBoard() {
    FindRenderers();
    for (auto& r : pr) {
        eng::Material* m = r ? r->material() : nullptr;
        if (!m) continue;
        // Bounds this wide leave particles at ordinary positions unclipped.
        m->SetFloat("_MinX", -10000.0f);
        m->SetFloat("_MinY", -10000.0f);
        m->SetFloat("_MaxX", 10000.0f);
        m->SetFloat("_MaxY", 10000.0f);
    }
}

void ParticleAutoDestroy::Start() { ps = gameObject()->GetComponent<eng::ParticleSystem>(); }

void ParticleAutoDestroy::Update() {
    // Without a particle system on the object ps stays null and the object is kept.
    if (ps && ps->isStopped()) eng::Destroy(gameObject());
}

void EffectExist::Start() { ps = gameObject()->GetComponent<eng::ParticleSystem>(); }

void EffectExist::Update() {
    if (ps && !ps->IsAlive()) eng::Destroy(gameObject());
}

void RegisterBoardEffectComponents() {
    eng::ComponentRegistry::add<UGUICtrl_ParticleMask>("UGUICtrl_ParticleMask")
        .field("mats", &UGUICtrl_ParticleMask::mats)
        .field("minX", &UGUICtrl_ParticleMask::minX)
        .field("minY", &UGUICtrl_ParticleMask::minY)
        .field("maxX", &UGUICtrl_ParticleMask::maxX)
        .field("maxY", &UGUICtrl_ParticleMask::maxY)
        .field("isUseInit", &UGUICtrl_ParticleMask::isUseInit)
        .field("isInit", &UGUICtrl_ParticleMask::isInit);
    eng::ComponentRegistry::add<ParticleSystemScale>("ParticleSystemScale")
        .field("scaleSize", &ParticleSystemScale::scaleSize)
        .field("mask", &ParticleSystemScale::mask);
    eng::ComponentRegistry::add<ParticleAutoDestroy>("ParticleAutoDestroy");
    eng::ComponentRegistry::add<EffectExist>("EffectExist");
}
