#pragma once
// The whole-mesh object of one model: the gallery thumbnail's mesh, cut into unit faces by the break-up
// and coloured face by face (grey until painted).
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

class DudiRuz3DShowModel {
public:
    DudiRuz3DShowModel(int id, eng::GameObject* obj);

    // Vertex colours index .. index + 3 (index = 4 x unit face number).
    void ChangeColor(const eng::Color& col, int index);
    void Realease();

    int mId = 0;
    std::shared_ptr<eng::Mesh> mMesh;
    eng::Ref<eng::GameObject> mObj;
    std::optional<std::vector<eng::Color>> mRightColors;
    // The model's voxels that have no visible face (inside a solid body), as cube key and colour key:
    // they make no cube, but the paint tools pass through them.
    std::vector<std::pair<std::uint16_t, int>> mInnerVoxels;
};

// The break-up of a show model's quads into unit faces, resumable: each MoveNext runs to the next pause
// (after every 50 quads and every 70 unit faces, counted together) and is false once the routine has
// ended. A released show model ends it at the next resumption.
class DudiRuz3DBreakUp {
public:
    DudiRuz3DBreakUp(std::shared_ptr<DudiRuz3DShowModel> model, std::shared_ptr<eng::Material> showMaterial);
    bool MoveNext();

    static constexpr int QuadsPerFrame = 50;
    static constexpr int FacesPerFrame = 70;

private:
    bool alive() const { return model_->mObj && model_->mMesh; }
    void addUnitFace(const eng::Vec3 (&v)[4], const eng::Vec3& n, eng::Color32 c, float axisNormal);

    std::shared_ptr<DudiRuz3DShowModel> model_;
    std::shared_ptr<eng::Material> material_;
    enum class Stage { Quads, Faces, Material, Finish, Done } stage_ = Stage::Quads;
    std::size_t quad_ = 0, face_ = 0;
    int steps_ = 0;
    std::vector<eng::Vec3> vertices_, normals_;
    std::vector<eng::Color32> colors_;
    std::vector<std::uint32_t> triangles_;
};
