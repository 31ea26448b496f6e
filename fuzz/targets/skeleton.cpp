// The window animation of a promoted game: its skeleton data read over a small atlas, as a downloaded
// package's ".json" is; a refused file is null with an error, never a crash.
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_animation_state.h"
#include "engine/anim/skeleton_atlas.h"
#include "engine/anim/skeleton_data.h"
#include "engine/render/texture.h"
#include "fuzz/support.h"

namespace {

const eng::skel::Atlas& FixedAtlas() {
    static std::shared_ptr<eng::skel::Atlas> atlas = [] {
        auto page = eng::Texture2D::Create(16, 16);
        std::string error;
        return eng::skel::Atlas::parse("page.png\nsize: 16,16\nhead\n  bounds: 0, 0, 8, 8\nbody\n  bounds: 8, 8, 8, 8\n",
                                       [page](const std::string&) { return page; }, "", &error);
    }();
    if (!atlas) fuzz::Fail("the fixed atlas does not read");
    return *atlas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Boot();
    std::string error;
    auto skeleton = eng::skel::SkeletonData::parse(fuzz::Text(data, size), FixedAtlas(), 0.01f, &error);
    if (!skeleton) return 0;
    // Play every animation a little: keys drive poses and the draw order.
    eng::skel::Skeleton pose(skeleton);
    eng::skel::AnimationState state(skeleton);
    for (const auto& animation : skeleton->animations) {
        state.SetAnimation(0, animation.name, true);
        for (float dt : {0.0f, 0.3f, 1.7f}) {
            state.Update(dt);
            state.Apply(pose);
        }
    }
    return 0;
}
