#pragma once
// A fresh world with the game's fonts and an overlay canvas, whose space is screen pixels: the text
// widgets are measured and laid out there.
#include "engine/assets/asset_bundle.h"
#include "engine/core/core.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"
#include "game/frame/GameBoot.h"

inline eng::GameObject* MakeFontCanvas() {
    eng::World::reset();
    eng::registerUiComponents();
    eng::AssetBundle::setRoot(DUDIRUZ_BUNDLE_DIR);
    LoadGameFonts();
    eng::GameObject* canvas = eng::GameObject::Create("Canvas");
    canvas->AddComponent<eng::RectTransform>();
    canvas->AddComponent<eng::Canvas>();
    return canvas;
}
