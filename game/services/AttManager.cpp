#include "game/services/AttManager.h"

void AttManager::Init() {
    if (instance_) return;
    eng::GameObject* obj = eng::World::current().createObject("AttManager");
    instance_ = eng::Ref<AttManager>(obj->AddComponent<AttManager>());
}

void AttManager::Update() {
    if (called_) return;
    int frame = eng::Time::frameCount;
    if (frame > 0 && frame % 60 == 0) {
        called_ = true;
        if (CallGDPR) CallGDPR();
    }
}
