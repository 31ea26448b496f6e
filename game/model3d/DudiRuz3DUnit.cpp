/*
 * Keeps one cube's cell, key and colour numbers in step with the material its renderer shows; Set
 * has to come before ChangeColor, which relies on the key and right number stored there.
 */
#include "game/model3d/DudiRuz3DUnit.h"

#include <string>

#include "game/model3d/DudiRuz3DManager.h"

DudiRuz3DUnit::DudiRuz3DUnit(eng::GameObject* cube) : mCube(cube) {
    if (cube) mMeshRender = cube->GetComponent<eng::MeshRenderer>();
}

void DudiRuz3DUnit::ChangePos(const eng::Vec3& pos) {
    if (mCube) mCube->transform()->setLocalPosition(pos);
}

bool DudiRuz3DUnit::Set(int x, int y, int z, int index, int rightColorIndex) {
    mX = x;
    mY = y;
    mZ = z;
    mIndex = index;
    mRightColorIndex = rightColorIndex;
    if (mCube) mCube->setName(std::to_string(index));
    return mIsFinish;
}

bool DudiRuz3DUnit::ChangeColor(int curColorIndex, std::shared_ptr<eng::Material> mat, bool isChangeDataList) {
    mCurColorIndex = curColorIndex;
    SimpleChangeColor(std::move(mat));
    mIsFinish = mRightColorIndex == curColorIndex;
    // Wrong numbers are recorded too; the map holds what was painted, not what matched.
    if (isChangeDataList) {
        if (auto* data = DudiRuz3DManager::m_Instance()->cubeDataList)
            (*data)[static_cast<std::uint16_t>(mIndex)] = static_cast<std::uint16_t>(curColorIndex);
    }
    return mIsFinish;
}

// Only one material is remembered, so a second call before OrderRecover replaces the first one's
// memory.
void DudiRuz3DUnit::SimpleChangeColorWithMemory(std::shared_ptr<eng::Material> mat) {
    if (mMeshRender) oldMaterial = mMeshRender->sharedMaterial();
    SimpleChangeColor(std::move(mat));
}

void DudiRuz3DUnit::SimpleChangeColor(std::shared_ptr<eng::Material> mat) {
    if (mMeshRender) mMeshRender->setSharedMaterial(std::move(mat));
}

void DudiRuz3DUnit::OrderRecover() { SimpleChangeColor(oldMaterial); }
