/*
 * Turns the model id passed at opening into a started game, through a delayed callback that keeps
 * the id and no pointer to the page.
 */
#include "game/model3d/UGUI_LoadModel.h"

#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/CoroutineHelper.h"
#include "game/model3d/DudiRuz3DManager.h"
#include "game/toolkit/Extension.h"

void UGUI_LoadModel::Init() { ScaleToScreen(); }

void UGUI_LoadModel::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    // When no id can be read from the list, the game is started with 0.
    const int id = ObjectListGet<int>(paras, 0).value_or(0);
    CoroutineHelper::Instance()->DelayRunByFrame(3, [id] {
        ABUIManagerDepend* pages = ABUIManagerDepend::m_Instance();
        pages->CloseUI("UGUI_Home", false, false, nullptr, 1.0f);
        DudiRuz3DManager::m_Instance()->StartGame(id);
        pages->CloseUI("UGUI_LoadModel", false, false, nullptr, 1.0f);
    });
}
