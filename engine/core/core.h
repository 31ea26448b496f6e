#pragma once
// engine/core: objects and checked handles, the scene tree, components, the world and its frame
// loop, frame time, routines, native messages, log, random, layers, the component registry,
// dates and UTF-16 helpers, a small open-addressed table.
#include "engine/core/component.h"
#include "engine/core/datetime.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/messages.h"
#include "engine/core/object.h"
#include "engine/core/open_table.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
