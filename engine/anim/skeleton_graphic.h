#pragma once
// 2D skeletal animation assets and the UI graphic that plays them in a canvas.
//
// Assets (bundle files, see docs/ARCHITECTURE.md):
// - "<name>.atlas.txt" -> SkeletonAtlasAsset "<name>": the text atlas; its page images are PNG files of the same
//   bundle named as the pages.
// - "<name>.skeleton.json" -> SkeletonDataAsset "<name>": the skeleton JSON, read with scale 0.01 against the
//   atlas "<name>.atlas.txt" of the same bundle.
// Both can also be made at run time from texts (the promotion reads them from a downloaded folder).
//
// SkeletonGraphic: a Graphic drawn in canvases like images (hierarchy order, its colour x the skeleton's and slots'
// colours, canvas-group alpha, mask clipping). Skeleton units become UI units through the canvas's reference pixels
// per unit (100), so with data scale 0.01 one pixel of the source art is one UI unit. The skeleton's origin lies
// at the RectTransform's pivot. Drawing uses the material's "_MainTex" for attachments on the first atlas page
// (the material defaults to the atlas's first page material), the page textures for the others.
//
// Lifecycle: Initialize builds the skeleton and animation state from skeletonDataAsset, sets initialSkinName
// ("" or "default": none), puts the skeleton in its setup pose and plays startingAnimation on track 0 (when set)
// with startingLoop. It runs by itself on Awake when skeletonDataAsset is set and nothing was built yet. Every
// frame (component Update) the graphic advances by Time::deltaTime x timeScale unless `freeze`; Update(dt) does
// the same step by hand (Update(0) poses the first frame at once). A graphic whose data is missing or refused draws
// nothing and logs once; AnimationState() and skeleton() are then null.
#include <memory>
#include <string>

#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_animation_state.h"
#include "engine/anim/skeleton_atlas.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"

namespace eng {

class SkeletonAtlasAsset : public Object {
public:
    static constexpr const char* kTypeName = "SkeletonAtlasAsset";
    // An atlas over the given page textures, matched to the pages by name, else in page order. Null with a log
    // line when the text is refused.
    static std::shared_ptr<SkeletonAtlasAsset> CreateRuntimeInstance(
        const std::string& atlasText, const std::vector<std::shared_ptr<Texture>>& textures,
        const std::string& shaderName, std::string* error = nullptr);

    std::shared_ptr<skel::Atlas> atlas;
    std::shared_ptr<Material> PrimaryMaterial() const { return atlas ? atlas->primaryMaterial() : nullptr; }
};

class SkeletonDataAsset : public Object {
public:
    static constexpr const char* kTypeName = "SkeletonDataAsset";
    static constexpr float kDefaultScale = 0.01f;

    // Reads the skeleton text against the atlas; null with a log line (and `error`) when refused.
    static std::shared_ptr<SkeletonDataAsset> CreateRuntimeInstance(const std::string& skeletonJson,
                                                                    std::shared_ptr<SkeletonAtlasAsset> atlas,
                                                                    float scale, std::string* error = nullptr);

    std::shared_ptr<SkeletonAtlasAsset> atlasAsset;
    std::shared_ptr<const skel::SkeletonData> skeletonData;
    float scale = kDefaultScale;
    std::shared_ptr<const skel::SkeletonData> GetSkeletonData() const { return skeletonData; }
};

class SkeletonGraphic : public Graphic {
public:
    // Page template fields.
    std::shared_ptr<SkeletonDataAsset> skeletonDataAsset;
    std::shared_ptr<Material> material;  // null: the atlas's first page material
    std::string initialSkinName;
    std::string startingAnimation;
    bool startingLoop = false;
    float timeScale = 1;
    bool freeze = false;

    // Builds (again, when overwrite is set or nothing was built) the skeleton and the animation state.
    void Initialize(bool overwrite);
    bool IsValid() const { return skeleton_ != nullptr; }
    // Clears the built skeleton (Initialize builds it anew).
    void Clear();

    skel::Skeleton* skeleton() const { return skeleton_.get(); }
    skel::Skeleton* Skeleton() const { return skeleton_.get(); }
    skel::AnimationState* AnimationState() const { return state_.get(); }

    // Advances the animation state by dt x timeScale, poses the skeleton and rebuilds the mesh.
    void Update(float dt);
    void Update() override;
    void Awake() override;

    std::shared_ptr<Texture> mainTexture() const override;
    static void registerType();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<skel::Skeleton> skeleton_;
    std::shared_ptr<skel::AnimationState> state_;
    std::vector<Vec2> world_;
    bool warned_ = false;
    uint64_t poseHash_ = 0;  // of the pose last drawn from, so that a pose that holds builds nothing
    uint64_t PoseHash() const;
};

}  // namespace eng
