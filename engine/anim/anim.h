#pragma once
// engine/anim: animator and controllers (.controller.json), animation clips, animation curves
// (.curve.json).
#include "engine/anim/anim_module.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_curve.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
