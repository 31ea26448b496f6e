/*
 * Replaces the default image mesh with a single quad whose corners come from the StrenchImageMono
 * in icm. The first four default vertices are kept in list, which supplies the texture coordinates
 * and, through TakeCorners, the starting corners. EditorTest is a request to the next mesh build
 * to take everything afresh; ChangeSprite and ResetSize raise it and then mark the vertices dirty.
 * The corner order left-bottom, left-top, right-top, right-bottom is shared by the mesh, the
 * colours and the handles.
 */
#include "game/toolkit/StrenchImage.h"

#include "engine/core/registry.h"
#include "game/toolkit/MathExtension.h"

namespace {
const char* const kCornerNames[4] = {"LeftBottom", "LeftTop", "RightTop", "RightBottom"};
}

void StrenchImageMono::registerType() {
    eng::ComponentRegistry::add<StrenchImageMono>("StrenchImageMono")
        .field("LeftBottom", &StrenchImageMono::LeftBottom)
        .field("LeftTop", &StrenchImageMono::LeftTop)
        .field("RightTop", &StrenchImageMono::RightTop)
        .field("RightBottom", &StrenchImageMono::RightBottom)
        .field("size", &StrenchImageMono::size);
}

void StrenchImagePoint::registerType() {
    eng::ComponentRegistry::add<StrenchImagePoint>("StrenchImagePoint")
        .field("si", &StrenchImagePoint::si)
        .field("index", &StrenchImagePoint::index);
}

void UGUISpriteAssetEditor::registerType() { eng::ComponentRegistry::add<UGUISpriteAssetEditor>("UGUISpriteAssetEditor"); }

void StrenchImage::Start() {
    EditorTest = false;
    isInit = false;
}

// Copies positions only, in the order of the default mesh. With no icm or fewer than four kept
// vertices the stored corners stay as they are.
void StrenchImage::TakeCorners() {
    if (!icm || list.size() < 4) return;
    auto at = [&](int i) { return eng::Vec3{list[static_cast<std::size_t>(i)].position.x, list[static_cast<std::size_t>(i)].position.y, 0.0f}; };
    icm->LeftBottom = at(0);
    icm->LeftTop = at(1);
    icm->RightTop = at(2);
    icm->RightBottom = at(3);
}

void StrenchImage::OnPopulateMesh(eng::VertexHelper& vh) {
    if (!sprite()) return;
    eng::Image::OnPopulateMesh(vh);
    if (vh.currentVertCount() < 4) return;
    auto defaults = [&] { return std::vector<eng::UIVertex>(vh.vertices().begin(), vh.vertices().begin() + 4); };
    // A requested retake overwrites the kept vertices and the corners, and puts the scale back to
    // 1. An ordinary build fills list only once and leaves the corners alone unless runResetPos is
    // set, so moved corners survive a rebuild.
    if (EditorTest) {
        list = defaults();
        TakeCorners();
        if (icm) icm->size = {1.0f, 1.0f, 1.0f};
        isInit = true;
        EditorTest = false;
    } else {
        if (list.empty()) list = defaults();
        if (runResetPos) TakeCorners();
    }
    // Leaving here keeps the default mesh, so the image still draws without an icm.
    if (!icm || list.size() < 4) return;
    const eng::Vec3 corners[4] = {icm->LeftBottom, icm->LeftTop, icm->RightTop, icm->RightBottom};
    const eng::Color colours[4] = {strenchColor, LeftTopCol, RightTopCol, RightBottomCol};
    eng::UIVertex q[4];
    for (int i = 0; i < 4; ++i) {
        const eng::Vec3 p = MathExtension::Mul(corners[i], icm->size);
        // The position comes from the moved corner but the texture coordinate from the kept
        // vertex, which is what stretches the picture along with the corner.
        q[i] = {{p.x, p.y}, list[static_cast<std::size_t>(i)].uv, eng::Color32::FromColor(colours[i])};
    }
    // The texture has to be read before Clear, which discards the quad it belongs to.
    std::shared_ptr<eng::Texture> texture = vh.quadTexture(0);
    vh.Clear();
    vh.AddQuad(q, texture);
}

void StrenchImage::ChangeSprite(std::shared_ptr<eng::Sprite> sp2) {
    isInit = false;
    setSprite(std::move(sp2));
    // Raised before the vertices are marked dirty, so that the rebuild takes its corners from the
    // new sprite and not from the old one.
    EditorTest = true;
    SetNativeSize();
    SetVerticesDirty();
}

void StrenchImage::CreatePoint() {
    // Old handles go first so that repeated calls don't pile them up. DeletePoint also lowers
    // isCreatePoint, so the flag is raised after it.
    DeletePoint();
    isCreatePoint = true;
    const eng::Vec3 corners[4] = {icm ? icm->LeftBottom : eng::Vec3{}, icm ? icm->LeftTop : eng::Vec3{},
                                  icm ? icm->RightTop : eng::Vec3{}, icm ? icm->RightBottom : eng::Vec3{}};
    for (int i = 0; i < 4; ++i) {
        eng::GameObject* handle = eng::GameObject::Create(kCornerNames[i], gameObject());
        auto* point = handle->AddComponent<StrenchImagePoint>();
        point->index = i;
        point->si = eng::Ref<StrenchImage>(this);
        handle->transform()->setLocalPosition(corners[i]);
        createPointList.emplace_back(handle);
    }
}

void StrenchImage::DeletePoint() {
    isCreatePoint = false;
    // A handle that was already destroyed elsewhere leaves an empty reference and is skipped.
    for (auto& handle : createPointList)
        if (handle) eng::World::current().destroyImmediate(handle.get());
    createPointList.clear();
}

void StrenchImage::ResetSize() {
    strenchColor = LeftTopCol = RightTopCol = RightBottomCol = eng::Color::white();
    EditorTest = true;
    DeletePoint();
    SetNativeSize();
    SetVerticesDirty();
}

void StrenchImage::registerType() {
    eng::ComponentRegistry::add<StrenchImage>("StrenchImage")
        .inherit<eng::Image>()
        .field("icm", &StrenchImage::icm)
        .field("runResetPos", &StrenchImage::runResetPos)
        .field("strenchColor", &StrenchImage::strenchColor)
        .field("LeftTopCol", &StrenchImage::LeftTopCol)
        .field("RightTopCol", &StrenchImage::RightTopCol)
        .field("RightBottomCol", &StrenchImage::RightBottomCol);
}
