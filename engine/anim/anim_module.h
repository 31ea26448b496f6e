#pragma once
// Plugging engine/anim into the engine (installAnim is declared in animator.h).
namespace eng {

// Registers the Animator with its fields (calling it twice is harmless).
void registerAnimComponents();
// Registers the asset loaders for ".controller.json" (AnimatorController) and ".curve.json"
// (AnimationCurveAsset). A file that does not parse yields no asset and a log line.
void registerAnimAssetLoaders();

}  // namespace eng
