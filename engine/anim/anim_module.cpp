#include "engine/anim/anim_module.h"

#include <string>

#include "engine/anim/animation_curve.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/assets/asset_loaders.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace eng {

void registerAnimComponents() {
    registerCoreComponents();
    Animator::registerType();
}

void registerAnimAssetLoaders() {
    AssetLoaders::add(".controller.json",
                      [](const std::vector<uint8_t>& bytes, const std::string& name,
                         const SiblingReader&) -> std::vector<LoadedAsset> {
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
                          asset->curve = std::move(*curve);
                          return {{name, asset}};
                      });
}

}  // namespace eng
