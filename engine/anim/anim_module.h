#pragma once
// Plugging engine/anim into the engine (installAnim is declared in animator.h).
namespace eng {

// Registers the Animator and the SkeletonGraphic with their fields (calling it twice is harmless).
void registerAnimComponents();
// Registers the asset loaders for ".controller.json" (AnimatorController), ".curve.json"
// (AnimationCurveAsset), ".atlas.txt" (SkeletonAtlasAsset) and ".skeleton.json" (SkeletonDataAsset, over the
// bundle's "<name>.atlas.txt"). A file that does not parse yields no asset and a log line.
void registerAnimAssetLoaders();

}  // namespace eng
