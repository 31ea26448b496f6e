/*
 * Turns atlas and skeleton texts into assets, then plays a parsed skeleton as a canvas mesh. The
 * data asset is parsed against an atlas asset made before it, and the graphic reads both.
 * Initialize builds a skeleton and an animation state from the same data; each Update advances the
 * state, applies it to the skeleton and works out the bones' world matrices. Update marks the mesh
 * dirty only when a hash of that pose differs from the last one, and OnPopulateMesh turns the
 * current pose into quads and triangles.
 */
#include "engine/anim/skeleton_graphic.h"

#include "engine/core/log.h"
#include "engine/core/redraw.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"

namespace eng {

std::shared_ptr<SkeletonAtlasAsset> SkeletonAtlasAsset::CreateRuntimeInstance(
    const std::string& atlasText, const std::vector<std::shared_ptr<Texture>>& textures, const std::string& shaderName,
    std::string* error) {
    // Moves only when a page matches no name: with two textures, unmatched pages x.png and y.png
    // get textures[0] and textures[1], and a third gets null.
    size_t nextByOrder = 0;
    auto loader = [&](const std::string& page) -> std::shared_ptr<Texture> {
        // By name first (with or without the image ending), then the next texture in order.
        std::string stem = page.substr(0, page.rfind('.'));
        for (const auto& t : textures)
            if (t && (t->name() == page || t->name() == stem)) return t;
        return nextByOrder < textures.size() ? textures[nextByOrder++] : nullptr;
    };
    std::string why;
    auto atlas = skel::Atlas::parse(atlasText, loader, shaderName, &why);
    if (!atlas) {
        Log::warning("skeleton atlas refused: " + why);
        if (error) *error = why;
        return nullptr;
    }
    auto a = std::make_shared<SkeletonAtlasAsset>();
    a->atlas = std::move(atlas);
    return a;
}

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::CreateRuntimeInstance(const std::string& skeletonJson,
                                                                            std::shared_ptr<SkeletonAtlasAsset> atlas,
                                                                            float scale, std::string* error) {
    std::string why;
    std::shared_ptr<skel::SkeletonData> data;
    if (!atlas || !atlas->atlas) why = "no atlas";
    else data = skel::SkeletonData::parse(skeletonJson, *atlas->atlas, scale, &why);
    if (!data) {
        Log::warning("skeleton data refused: " + why);
        if (error) *error = why;
        return nullptr;
    }
    auto a = std::make_shared<SkeletonDataAsset>();
    // The asset holds on to the atlas because drawing still needs its page textures and material
    // after parsing.
    a->atlasAsset = std::move(atlas);
    a->skeletonData = std::move(data);
    a->scale = scale;
    return a;
}

void SkeletonGraphic::Clear() {
    skeleton_.reset();
    state_.reset();
    // Without a skeleton Update returns before its hash test, so the request to drop the old mesh
    // has to come from here.
    SetVerticesDirty();
}

void SkeletonGraphic::Initialize(bool overwrite) {
    if (skeleton_ && !overwrite) return;
    // Clearing comes before the data check, so an overwrite with missing data leaves the graphic
    // empty instead of playing the old skeleton.
    Clear();
    auto data = skeletonDataAsset ? skeletonDataAsset->GetSkeletonData() : nullptr;
    if (!data) {
        if (!warned_) Log::warning("skeleton graphic " + (gameObject() ? gameObject()->name() : std::string()) +
                                   ": no skeleton data");
        warned_ = true;
        return;
    }
    skeleton_ = std::make_shared<skel::Skeleton>(data);
    state_ = std::make_shared<skel::AnimationState>(data);
    if (!initialSkinName.empty() && initialSkinName != "default" && !skeleton_->SetSkin(initialSkinName))
        Log::warning("skeleton graphic: skin '" + initialSkinName + "' is missing");
    skeleton_->SetToSetupPose();
    if (!startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
    // A zero step poses the first frame at once. It runs even when freeze is set, since only the
    // Update without arguments looks at freeze.
    Update(0.0f);
}

void SkeletonGraphic::Awake() {
    if (skeletonDataAsset && !skeleton_) Initialize(false);
}

void SkeletonGraphic::Update() {
    if (!freeze) Update(Time::deltaTime);
}

void SkeletonGraphic::Update(float dt) {
    if (!skeleton_) return;
    state_->Update(dt * timeScale);
    // A callback may have cleared or rebuilt the skeleton.
    if (!skeleton_) return;
    state_->Apply(*skeleton_);
    // The world matrices follow from the pose Apply just wrote, and both the hash and the mesh
    // read them, so this step must stay between the two.
    skeleton_->UpdateWorldTransform();
    const uint64_t pose = PoseHash();
    if (pose == poseHash_) return;
    poseHash_ = pose;
    SetVerticesDirty();
}

// What the mesh is built from: the bones' world matrices, the slots' colours and attachments, the order.
uint64_t SkeletonGraphic::PoseHash() const {
    // Folding in the skeleton's pointer lets a rebuilt skeleton at another address count as a
    // change even in the same pose.
    uint64_t h = Redraw::fold(Redraw::kSeed, skeleton_.get());
    h = Redraw::fold(h, skeleton_->skin());
    for (const skel::Bone& b : skeleton_->bones())
        for (float v : {b.a, b.b, b.c, b.d, b.worldX, b.worldY})
            h = Redraw::fold(h, v);
    for (const skel::Slot& s : skeleton_->slots()) {
        h = Redraw::fold(h, s.color);
        h = Redraw::fold(h, s.attachment);
    }
    for (int i : skeleton_->drawOrder())
        h = Redraw::fold(h, i);
    return h;
}

std::shared_ptr<Texture> SkeletonGraphic::mainTexture() const {
    // A material without a texture does not end the search; the atlas's first page material is
    // asked next.
    if (material)
        if (auto t = material->mainTexture()) return t;
    if (skeletonDataAsset && skeletonDataAsset->atlasAsset) {
        if (auto m = skeletonDataAsset->atlasAsset->PrimaryMaterial()) return m->mainTexture();
    }
    return nullptr;
}

void SkeletonGraphic::OnPopulateMesh(VertexHelper& vh) {
    if (!skeleton_) return;
    const skel::Atlas* atlas =
        skeletonDataAsset && skeletonDataAsset->atlasAsset ? skeletonDataAsset->atlasAsset->atlas.get() : nullptr;
    Canvas* c = canvas();
    // Data read at scale 0.01 makes a 64 pixel wide region 0.64 units wide, and the factor 100
    // brings it back to 64 UI units.
    float ppu = c ? c->referencePixelsPerUnit : 100.0f;
    Color base = color_ * skeleton_->color;
    for (int si : skeleton_->drawOrder()) {
        const skel::Slot& slot = skeleton_->slots()[static_cast<size_t>(si)];
        const skel::Attachment* a = slot.attachment;
        if (!a) continue;
        Color col = base * slot.color * a->color;
        if (col.a <= 0) continue;
        Color32 c32 = Color32::FromColor(col);
        std::shared_ptr<Texture> tex;
        // Page 0 leaves tex null and is drawn with the graphic's main texture; only later pages
        // pass their own.
        if (a->page > 0 && atlas && static_cast<size_t>(a->page) < atlas->pages().size())
            tex = atlas->pages()[static_cast<size_t>(a->page)].texture;
        int n = skeleton_->ComputeWorldVertices(slot, world_);
        if (a->type == skel::AttachmentType::Region) {
            UIVertex v[4];
            for (int i = 0; i < 4; ++i) v[i] = {{world_[static_cast<size_t>(i)].x * ppu, world_[static_cast<size_t>(i)].y * ppu}, a->uvs[i], c32};
            vh.AddQuad(v, tex);
            continue;
        }
        // A trailing group of fewer than three indices is dropped: with 7 indices t takes 0 and 3,
        // then stops at 6 because 8 < 7 is false.
        for (size_t t = 0; t + 2 < a->triangles.size(); t += 3) {
            UIVertex v[3];
            for (int k = 0; k < 3; ++k) {
                int vi = a->triangles[t + static_cast<size_t>(k)];
                if (vi >= n) continue;
                v[k] = {{world_[static_cast<size_t>(vi)].x * ppu, world_[static_cast<size_t>(vi)].y * ppu},
                        a->meshUvs[static_cast<size_t>(vi)], c32};
            }
            vh.AddTriangle(v[0], v[1], v[2], tex);
        }
    }
}

void SkeletonGraphic::registerType() {
    ComponentRegistry::add<SkeletonGraphic>("SkeletonGraphic")
        .inherit<Graphic>()
        .field("skeletonDataAsset", &SkeletonGraphic::skeletonDataAsset)
        .field("material", &SkeletonGraphic::material)
        .field("initialSkinName", &SkeletonGraphic::initialSkinName)
        .field("startingAnimation", &SkeletonGraphic::startingAnimation)
        .field("startingLoop", &SkeletonGraphic::startingLoop)
        .field("timeScale", &SkeletonGraphic::timeScale)
        .field("freeze", &SkeletonGraphic::freeze);
}

}  // namespace eng
