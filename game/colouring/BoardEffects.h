#pragma once
// Components of the board's particle effects: clip particles to a UI rectangle, hand the object's
// scale and position to the particle materials, and remove an effect object when its particles are
// over. Their materials read "_MinX", "_MinY", "_MaxX", "_MaxY", "_Scale" and "_Position".
#include <memory>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/core.h"
#include "engine/render/material.h"
#include "engine/render/particle_renderer.h"

class UGUICtrl_ParticleMask : public eng::Component {
public:
    static constexpr const char* kTypeName = "UGUICtrl_ParticleMask";
    void Start() override;
    void SetMaskBoard();
    void Match(eng::Material* material);

    std::vector<std::shared_ptr<eng::Material>> mats;
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    bool isUseInit = false;
    bool isInit = false;
};

class ParticleSystemScale : public eng::Component {
public:
    static constexpr const char* kTypeName = "ParticleSystemScale";
    void Start() override { Match(); }
    void Update() override { Deal(); }
    void Match();
    void Deal();
    void Clear() { pr.clear(); }
    void MatchUnBoard();

    float scaleSize = 1.0f;
    std::vector<eng::Ref<eng::ParticleSystemRenderer>> pr;
    eng::Ref<UGUICtrl_ParticleMask> mask;

private:
    void FindRenderers();
};

// Removes its object once its particle system has stopped emitting.
class ParticleAutoDestroy : public eng::Component {
public:
    static constexpr const char* kTypeName = "ParticleAutoDestroy";
    void Start() override;
    void Update() override;
    eng::Ref<eng::ParticleSystem> ps;
};

// Removes its object once its particle system has no live particles and none to come.
class EffectExist : public eng::Component {
public:
    static constexpr const char* kTypeName = "EffectExist";
    void Start() override;
    void Update() override;
    eng::Ref<eng::ParticleSystem> ps;
};

void RegisterBoardEffectComponents();
