/*
 * Keeps a model's count of right cubes, answers colour questions from its colour table and passes
 * show, hide and thumbnail calls on to the show model and the two tiles. The count moves one cube
 * at a time in AddCompleteCount or is rebuilt in ComputeComplete; CheckOver then compares it with
 * the number of cubes and stores the answer in isDrawOver. The maps and tiles may be absent, so
 * the methods test for them before use.
 */
#include "game/model3d/ModelPacket.h"

#include <string>

#include "engine/core/log.h"
#include "game/home/RowItem.h"
#include "game/model3d/ThreadLoad3DManager.h"
#include "game/model3d/unitItem3D.h"
#include "game/toolkit/ExtensionColor.h"

ModelPacket::ModelPacket(int _id, const eng::Color& bg) : BgColor(bg), id(_id) {}

const DudiRuz3DColorUnit* ModelPacket::unit(int colorIndex) const {
    if (!colorList) return nullptr;
    auto it = colorList->find(colorIndex);
    return it == colorList->end() ? nullptr : &it->second;
}

// Nothing here checks whether the cube was counted before, so call it once per cube. The total
// rises even when the colour number has no entry in the table.
void ModelPacket::AddCompleteCount(int colorIndex) {
    ++CompleteCount;
    if (colorList) {
        auto it = colorList->find(colorIndex);
        if (it != colorList->end()) it->second.AddFinishCount();
    }
    eng::Log::debug("compcount:" + std::to_string(CompleteCount) + " total Count:" + std::to_string(cubeList.size()));
}

void ModelPacket::ComputeComplete() {
    // Both kinds of count start from zero because the loop below only adds.
    CompleteCount = 0;
    if (colorList)
        for (auto& [number, u] : *colorList) u.mCompleteCount = 0;
    for (const auto& [key, cube] : cubeList) {
        if (!cube->mIsFinish) continue;
        ++CompleteCount;
        if (colorList) {
            auto it = colorList->find(cube->mRightColorIndex);
            if (it != colorList->end()) it->second.AddFinishCount();
        }
    }
}

bool ModelPacket::CheckOver() {
    // A model without cubes and with a count of 0 is over at once, as 0 equals 0.
    isDrawOver = CompleteCount == static_cast<int>(cubeList.size());
    return isDrawOver;
}

bool ModelPacket::CheckColorIsFinish(int colorIndex) const {
    const DudiRuz3DColorUnit* u = unit(colorIndex);
    return u && u->CheckIsFinish();
}

eng::Color ModelPacket::GetTrueColorByIndex(int index) const {
    const DudiRuz3DColorUnit* u = unit(index);
    // An unknown number or an absent table gives opaque white.
    return u ? u->mRightColor : eng::Color(1, 1, 1, 1);
}

bool ModelPacket::CheckTrueColorIsHighLight(int index) const {
    return Extension::CheckColorIsHighLight(GetTrueColorByIndex(index));
}

void ModelPacket::PaintShowModel() {
    if (!gameModeToVoxModeList || !cubeDataList || !colorList || !showModel) return;
    for (const auto& [key, faces] : *gameModeToVoxModeList) {
        auto painted = cubeDataList->find(key);
        // A cube missing from the painted map counts as number 0, which means unpainted: its faces
        // keep their colour.
        const int n = painted == cubeDataList->end() ? 0 : painted->second;
        if (n == 0) continue;
        auto u = colorList->find(n);
        if (u == colorList->end()) continue;
        for (std::uint16_t face : faces) showModel->ChangeColor(u->second.mRightColor, face);
    }
}

void ModelPacket::ShowUIModel() {
    if (showModel && showModel->mObj) showModel->mObj->SetActive(true);
}

void ModelPacket::HideUIModel() {
    if (showModel && showModel->mObj) showModel->mObj->SetActive(false);
}

void ModelPacket::ParseModelToUI(const std::shared_ptr<eng::Texture>& texture) {
    for (unitItem3D* tile : {item.get(), bigPageitem.get()})
        if (tile && tile->m3DImage) tile->m3DImage->setTexture(texture);
}

void ModelPacket::SetLoaded() {
    isLoaded = true;
    for (unitItem3D* tile : {item.get(), bigPageitem.get()}) {
        if (!tile) continue;
        tile->SetLoaded();
        if (tile->mRowItem) tile->mRowItem->FinishModelAdd(tile);
    }
}

void ModelPacket::SetFinish() {
    for (unitItem3D* tile : {item.get(), bigPageitem.get()})
        if (tile) tile->SetFinish();
}

// The cubes, the counters and isDrawOver stay, so only what loading made has to be built again.
void ModelPacket::RealeasePNG() {
    gameModeToVoxModeList.reset();
    cubeDataList.reset();
    colorList.reset();
    if (showModel) showModel->Realease();
    showModel.reset();
    isHaveLoadCubeDataList = false;
    isHaveLoadGMTOVM = false;
    isHaveLoadColorList = false;
    isLoaded = false;
    for (unitItem3D* tile : {item.get(), bigPageitem.get()})
        if (tile) tile->SetEmpty();
    // The tiles are emptied first, because PushTexture destroys the thumbnail they were given.
    if (uiTexture) ThreadLoad3DManager::m_Instance()->PushTexture(uiTexture);
    uiTexture.reset();
}
