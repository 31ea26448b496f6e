/*
 * Connects the animation code to the engine in two steps: component types go into the registry,
 * and loaders are attached to file suffixes. A loader gets a file's bytes, its name without the
 * suffix and a reader for the other files of the same bundle; it returns one named asset, or an
 * empty list when the file is refused. The atlas and skeleton loaders share one helper, because a
 * skeleton is parsed against an atlas. There the data runs from PNG pages to textures, then to the
 * atlas, then to the skeleton data.
 */
#include "engine/anim/anim_module.h"

#include <string>

#include "engine/anim/animation_curve.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/assets/asset_loaders.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_module.h"

namespace eng {

// Runs the core and UI registrations itself, so a caller need not have made them first.
// ParticleSystem is registered here as well.
void registerAnimComponents() {
    registerCoreComponents();
    Animator::registerType();
    registerUiComponents();
    SkeletonGraphic::registerType();
    ParticleSystem::registerType();
}

namespace {

std::string text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The atlas "<name>.atlas.txt" of a bundle, its pages read from the bundle's PNG files named as the pages.
std::shared_ptr<SkeletonAtlasAsset> bundleAtlas(const std::vector<uint8_t>& bytes, const std::string& name,
                                                const SiblingReader& siblings) {
    // A page missing from the bundle gives a null texture, and Atlas::parse decides what that
    // means. The texture is named after the page up to its last dot: "hero.2.png" gives "hero.2".
    // A page without a dot keeps its whole name, since rfind then returns npos.
    auto loader = [&](const std::string& page) -> std::shared_ptr<Texture> {
        const std::vector<uint8_t>* png = siblings(page);
        if (!png) return nullptr;
        return Texture2D::FromImageBytes(*png, page.substr(0, page.rfind('.')));
    };
    std::string error;
    auto atlas = skel::Atlas::parse(text(bytes), loader, "Unlit/Texture", &error);
    if (!atlas) {
        // The refusal is logged here, so the two loaders that call this helper just return an
        // empty list on null.
        Log::warning("skeleton atlas " + name + ".atlas.txt refused: " + error);
        return nullptr;
    }
    auto asset = std::make_shared<SkeletonAtlasAsset>();
    asset->setName(name);
    asset->atlas = std::move(atlas);
    return asset;
}

}  // namespace

void registerAnimAssetLoaders() {
    AssetLoaders::add(".controller.json",
                      [](const std::vector<uint8_t>& bytes, const std::string& name,
                         const SiblingReader&) -> std::vector<LoadedAsset> {
                          // The name goes in with its suffix put back, and no warning is written
                          // here when the parse fails.
                          auto ctl = AnimatorController::parse(std::string(bytes.begin(), bytes.end()),
                                                               name + ".controller.json");
                          if (!ctl) return {};
                          ctl->setName(name);
                          return {{name, ctl}};
                      });
    AssetLoaders::add(".curve.json",
                      [](const std::vector<uint8_t>& bytes, const std::string& name,
                         const SiblingReader&) -> std::vector<LoadedAsset> {
                          std::string error;
                          auto curve = AnimationCurve::parse(std::string(bytes.begin(), bytes.end()), &error);
                          if (!curve) {
                              Log::warning("animation curve " + name + ".curve.json refused: " + error);
                              return {};
                          }
                          auto asset = std::make_shared<AnimationCurveAsset>();
                          asset->setName(name);
                          // The parsed curve is a plain value; it is moved into an Object so that
                          // it can be handed out as a shared asset.
                          asset->curve = std::move(*curve);
                          return {{name, asset}};
                      });
    AssetLoaders::add(".atlas.txt",
                      [](const std::vector<uint8_t>& bytes, const std::string& name,
                         const SiblingReader& siblings) -> std::vector<LoadedAsset> {
                          auto atlas = bundleAtlas(bytes, name, siblings);
                          if (!atlas) return {};
                          return {{name, atlas}};
                      });
    AssetLoaders::add(".skeleton.json",
                      [](const std::vector<uint8_t>& bytes, const std::string& name,
                         const SiblingReader& siblings) -> std::vector<LoadedAsset> {
                          // The atlas is found by name alone: "hero.skeleton.json" needs
                          // "hero.atlas.txt" in the same bundle. Its absence is logged here
                          // because bundleAtlas, which logs the other atlas failures, is not
                          // reached.
                          const std::vector<uint8_t>* atlasText = siblings(name + ".atlas.txt");
                          if (!atlasText) {
                              Log::warning("skeleton " + name + ".skeleton.json refused: " + name +
                                           ".atlas.txt is missing");
                              return {};
                          }
                          // This builds an atlas of the skeleton's own, a different object from
                          // the one the ".atlas.txt" loader yields for the same file.
                          auto atlas = bundleAtlas(*atlasText, name, siblings);
                          if (!atlas) return {};
                          std::string error;
                          auto data = skel::SkeletonData::parse(text(bytes), *atlas->atlas,
                                                                SkeletonDataAsset::kDefaultScale, &error);
                          if (!data) {
                              Log::warning("skeleton " + name + ".skeleton.json refused: " + error);
                              return {};
                          }
                          auto asset = std::make_shared<SkeletonDataAsset>();
                          asset->setName(name);
                          // Moved only now, because the parse above still dereferences it. From
                          // here on the asset keeps the atlas alive.
                          asset->atlasAsset = std::move(atlas);
                          asset->skeletonData = std::move(data);
                          return {{name, asset}};
                      });
}

}  // namespace eng
