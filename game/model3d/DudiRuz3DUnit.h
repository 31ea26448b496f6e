#pragma once
// One cube of the played model: a pooled copy of the cube template under the cube root, with its cell,
// key, right colour number and the colour number put on it.
#include <memory>

#include "engine/core/core.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

class DudiRuz3DUnit {
public:
    explicit DudiRuz3DUnit(eng::GameObject* cube);

    void ChangePos(const eng::Vec3& pos);
    // Cell, key (also the object's name) and right number; returns mIsFinish.
    bool Set(int x, int y, int z, int index, int rightColorIndex);
    // Puts a colour number and its look on the cube; with isChangeDataList also into the played model's
    // painted-colour map. Returns mIsFinish.
    bool ChangeColor(int curColorIndex, std::shared_ptr<eng::Material> mat, bool isChangeDataList);
    void SimpleChangeColorWithMemory(std::shared_ptr<eng::Material> mat);
    void SimpleChangeColor(std::shared_ptr<eng::Material> mat);
    void OrderRecover();

    eng::Ref<eng::GameObject> mCube;
    eng::Ref<eng::MeshRenderer> mMeshRender;
    int mX = 0, mY = 0, mZ = 0;
    int mIndex = 0;
    int mRightColorIndex = 0;
    int mCurColorIndex = 0;
    bool mIsFinish = false;
    std::shared_ptr<eng::Material> oldMaterial;
};
