/*
 * Places a model's object from a table row and drives its mesh colours, and holds the resumable
 * routine that cuts the mesh into unit faces. The show model owns the mesh and object; the
 * break-up shares it and reads its quads, replaces its mesh, then fills mRightColors and greys
 * each face. Vertices stay in groups of four throughout, which is what lets a colour index be four
 * times a face number. Releasing the model empties both handles, and the break-up tests them each
 * time it is resumed.
 */
#include "game/model3d/DudiRuz3DShowModel.h"

#include <cmath>

#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/frame/Global.h"
#include "game/state/LocalizationManager.h"
#include "game/toolkit/ExtensionColor.h"

namespace {

// A cell that does not start with a number, or holds an infinity or NaN, counts as 0, so a bad row
// still gives a usable position. Trailing text is ignored: "12abc" reads as 12.
float tableFloat(const std::string& row, int column) {
    const std::string text = LocalizationManager::m_Instance()->GetDataByDictionary("modeldis", row, column);
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    return end != text.c_str() && std::isfinite(v) ? v : 0.0f;
}

}  // namespace

DudiRuz3DShowModel::DudiRuz3DShowModel(int id, eng::GameObject* obj) : mId(id), mObj(obj) {
    if (!obj) return;
    if (auto* filter = obj->GetComponent<eng::MeshFilter>()) mMesh = filter->sharedMesh;
    const int layer = eng::LayerMask::NameToLayer("UIMode");
    // A negative layer means the name is unknown; the object then keeps the layer it had.
    if (layer >= 0) obj->setLayer(layer);
    eng::Transform* t = obj->transform();
    t->setLocalRotation(eng::Quat::Euler(Global::m_Instance()->modelDefaultEulagar));
    const std::string row = std::to_string(id);
    // The columns are crossed: column 3 gives x and column 2 gives y.
    t->setLocalPosition({tableFloat(row, 3), tableFloat(row, 2), 0.0f});
    const eng::Vec3 p = t->localPosition();
    eng::Log::debug("show model " + row + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                    std::to_string(p.z) + ")");
}

void DudiRuz3DShowModel::ChangeColor(const eng::Color& col, int index) {
    if (!mMesh || index < 0) return;
    std::vector<eng::Color32>& colors = mMesh->mutableColors32();
    // All four corners must fit. With 8 colours, index 4 is the last one accepted and 5 is
    // ignored.
    if (static_cast<std::size_t>(index) + 4 > colors.size()) return;
    const eng::Color32 c = eng::Color32::FromColor(col);
    for (int i = 0; i < 4; ++i)
        colors[static_cast<std::size_t>(index + i)] = c;
}

void DudiRuz3DShowModel::Realease() {
    // The asset is destroyed while the handle still points to it. Both handles end up empty, so a
    // second call does nothing.
    if (mMesh) eng::Object::DestroyAsset(mMesh.get());
    mMesh.reset();
    if (mObj) eng::Destroy(mObj.get());
    mObj.reset();
    mRightColors.reset();
}

DudiRuz3DBreakUp::DudiRuz3DBreakUp(std::shared_ptr<DudiRuz3DShowModel> model,
                                   std::shared_ptr<eng::Material> showMaterial)
    : model_(std::move(model)), material_(std::move(showMaterial)) {}

// Each face gets four vertices of its own, so it can be coloured without touching its neighbours.
// A normal that is not positive reverses the winding: the second face has b = 4 and gets 4 5 6, 6
// 7 4 or else 4 6 5, 4 7 6.
void DudiRuz3DBreakUp::addUnitFace(const eng::Vec3 (&v)[4], const eng::Vec3& n, eng::Color32 c, float axisNormal) {
    const auto b = static_cast<std::uint32_t>(vertices_.size());
    for (const eng::Vec3& p : v) {
        vertices_.push_back(p);
        normals_.push_back(n);
        colors_.push_back(c);
    }
    if (axisNormal > 0)
        triangles_.insert(triangles_.end(), {b, b + 1, b + 2, b + 2, b + 3, b});
    else
        triangles_.insert(triangles_.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
}

bool DudiRuz3DBreakUp::MoveNext() {
    if (stage_ == Stage::Done) return false;
    if (!alive() && stage_ != Stage::Finish) {
        stage_ = Stage::Done;
        return false;
    }
    constexpr float gridSize = 1.0f;
    if (stage_ == Stage::Quads) {
        const eng::Mesh& m = *model_->mMesh;
        const auto& mv = m.vertices();
        const auto& mn = m.normals();
        const auto& mc = m.colors32();
        const std::size_t quads = mv.size() / 4;
        while (quad_ < quads) {
            // The counter moves on before the work, so a pause below resumes at the next quad.
            const std::size_t q = quad_++;
            // Corners 0 and 2 are opposite, so their difference spans the whole quad.
            const eng::Vec3 p0 = mv[4 * q], p2 = mv[4 * q + 2];
            const eng::Vec3 d = p2 - p0;
            const eng::Vec3 n = q * 4 < mn.size() ? mn[4 * q] : eng::Vec3{};
            const eng::Color32 c = q * 4 < mc.size() ? mc[4 * q] : eng::Color32{};
            // The quad is flat across one axis; it is cut along the other two, the first one outermost.
            int across = 0;
            while (across < 3 && !(std::fabs(d[across]) < 0.5f)) ++across;
            // A quad with no axis under 0.5 adds no faces, though it still counts as a step.
            if (across < 3) {
                const int a = across == 0 ? 1 : 0, b = across == 2 ? 1 : 2;
                // With d = (3, 0, -2), across is 1 and the cut gives 3 x 2 = 6 faces. Steps are d
                // / count, so they keep the sign and fill the span: 2.5 gives two cells of 1.25.
                const int na = static_cast<int>(std::fabs(d[a]) / gridSize);
                const int nb = static_cast<int>(std::fabs(d[b]) / gridSize);
                const auto corner = [&](float u, float v) {
                    float p[3];
                    p[across] = p0[across];
                    p[a] = u;
                    p[b] = v;
                    return eng::Vec3{p[0], p[1], p[2]};
                };
                for (int i = 0; i < na; ++i)
                    for (int j = 0; j < nb; ++j) {
                        const float ua = p0[a] + i * d[a] / na, ub = ua + d[a] / na;
                        const float va = p0[b] + j * d[b] / nb, vb = va + d[b] / nb;
                        // Faces across z go round their corners the other way.
                        const eng::Vec3 second = across == 2 ? corner(ua, vb) : corner(ub, va);
                        const eng::Vec3 fourth = across == 2 ? corner(ub, va) : corner(ua, vb);
                        addUnitFace({corner(ua, va), second, corner(ub, vb), fourth}, n, c, n[across]);
                    }
            }
            if (++steps_ == QuadsPerFrame) {
                steps_ = 0;
                return true;
            }
        }
        // The broken-up mesh replaces the importer's.
        auto mesh = eng::makeObject<eng::Mesh>();
        mesh->setName(model_->mMesh->name());
        mesh->setVertices(std::move(vertices_));
        mesh->setNormals(std::move(normals_));
        mesh->setColors32(std::move(colors_));
        mesh->setTriangles(std::move(triangles_));
        mesh->RecalculateBounds();
        // The old mesh goes only after its name and quads have been read; nothing below may use m,
        // mv, mn or mc.
        eng::Object::DestroyAsset(model_->mMesh.get());
        model_->mMesh = mesh;
        if (auto* filter = model_->mObj->GetComponent<eng::MeshFilter>()) filter->sharedMesh = mesh;
        model_->mRightColors.emplace(mesh->vertices().size() / 4);
        stage_ = Stage::Faces;
    }
    // Entered in the same call, with steps_ carried over: for 60 quads, the second call cuts the
    // last 10 and then greys up to 60 faces before it pauses at 70.
    if (stage_ == Stage::Faces) {
        std::vector<eng::Color32>& colors = model_->mMesh->mutableColors32();
        std::vector<eng::Color>& right = *model_->mRightColors;
        while (face_ < right.size()) {
            const std::size_t u = face_++;
            // The colour is saved before grey overwrites it; the four corners share one colour, so
            // the first is enough.
            const eng::Color c = colors[4 * u].toColor();
            right[u] = c;
            const eng::Color32 gray = eng::Color32::FromColor(Extension::StandardGrayColor(c));
            for (std::size_t k = 0; k < 4; ++k)
                colors[4 * u + k] = gray;
            if (++steps_ == FacesPerFrame) {
                steps_ = 0;
                return true;
            }
        }
        stage_ = Stage::Material;
    }
    if (stage_ == Stage::Material) {
        if (auto* r = model_->mObj->GetComponent<eng::MeshRenderer>()) r->setSharedMaterial(material_);
        stage_ = Stage::Finish;
        return true;
    }
    stage_ = Stage::Done;
    return false;
}
