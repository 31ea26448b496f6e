#include "game/model3d/Single3DScene.h"

#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/model3d/DudiRuz3DManager.h"
#include "game/model3d/ThreadLoad3DManager.h"
#include "game/services/SDKManager.h"
#include "game/state/LocalizationManager.h"

void Single3DScene::Start() {
    SDKManager::m_Instance()->SetInterialPath();
    const ObjectList none;
    ABManagerDepend::m_Instance()->Init(none);
    LocalizationManager::m_Instance()->Init(none);
    ABUIManagerDepend::m_Instance()->Init(none);
    ThreadLoad3DManager::m_Instance()->Init(none);
    DudiRuz3DManager::m_Instance()->Init(none);
}

void Single3DScene::Update() {
    DudiRuz3DManager* models = DudiRuz3DManager::m_Instance();
    // Only an open model has colours to write.
    if (eng::Input::GetKeyUp(eng::KeyCode::S) && models->isGaming && models->CurModeId > 0) models->SerializeColor();
    // Held, the key opens the model once; a second start would leave the first one's cubes and page behind.
    if (eng::Input::GetKey(eng::KeyCode::D) && !models->isStartGame) models->StartGame(kModelId);
    models->Update(eng::Time::deltaTime);
}

void Single3DScene::RegisterType() { eng::ComponentRegistry::add<Single3DScene>("Single3DScene"); }
