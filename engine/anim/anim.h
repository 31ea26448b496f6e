#pragma once
// engine/anim: animator and controllers (.controller.json), animation clips, animation curves
// (.curve.json), 2D skeletal animation (skeleton JSON, text atlas, SkeletonGraphic).
#include "engine/anim/anim_module.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_curve.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_animation_state.h"
#include "engine/anim/skeleton_atlas.h"
#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_graphic.h"
