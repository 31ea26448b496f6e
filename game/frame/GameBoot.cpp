/*
 * Holds three free functions for starting and ending the game: one registers the component types,
 * one loads the default text font, and one flushes saves. They share no state and do not call each
 * other. Registration has to come before anything looks a component up by name in the registry.
 */
#include "game/frame/GameBoot.h"

#include <utility>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/text_asset.h"
#include "engine/render/font.h"
#include "engine/ui/text.h"
#include "game/colouring/ColouringComponents.h"
#include "game/frame/CoroutineHelper.h"
#include "game/frame/GameMain.h"
#include "game/frame/Global.h"
#include "game/frame/PageAnimationTestComponents.h"
#include "game/frame/initCoroutine.h"
#include "game/model3d/Single3DScene.h"
#include "game/promotion/PromotionComponents.h"
#include "game/secondary/EffectToPNG.h"
#include "game/services/ATTController.h"
#include "game/services/SDKCallBack.h"
#include "game/services/WebViewTools.h"
#include "game/state/NetComponents.h"
#include "game/state/StateComponents.h"
#include "game/toolkit/ToolkitComponents.h"
#include "game/toolkit/ToolkitTweenComponents.h"

void RegisterGameComponents() {
    static bool done = false;
    // Repeated calls do nothing, so more than one start path may call this.
    if (done) return;
    done = true;
    eng::ComponentRegistry::add<CoroutineHelper>("CoroutineHelper");
    GameMain::RegisterType();
    initCoroutine::RegisterType();
    Single3DScene::RegisterType();
    RegisterPageAnimationTestComponents();
    SDKCallBack::RegisterType();
    PrivacyWebViewTools::WebViewTools::RegisterType();
    MyATT::ATTController::RegisterType();
    RegisterStateComponents();
    RegisterNetComponents();
    RegisterColouringComponents();
    RegisterToolkitComponents();
    RegisterToolkitTweenComponents();
    RegisterPromotionComponents();
    effectToPNG::registerType();
}

void LoadGameFonts() {
    // The Latin face first, the CJK face behind it for the glyphs it lacks.
    auto bundle = eng::AssetBundle::LoadFromKeyPath("single/font/main");
    if (!bundle) {
        eng::Log::error("the font bundle single/font/main is missing; texts stay empty");
        // Returns without setting a default font and does not stop the start of the game.
        return;
    }
    std::shared_ptr<eng::Font> latin, cjk;
    // The faces keep the archive's bytes themselves (several megabytes, not copied).
    if (auto bytes = bundle->takeFile("latin.ttf")) latin = eng::Font::FromMemory(std::move(*bytes), "latin", 0);
    // Each face is optional, and one that is missing leaves its pointer null.
    if (auto bytes = bundle->takeFile("cjk.ttc")) cjk = eng::Font::FromMemory(std::move(*bytes), "cjk", 0);
    if (latin && cjk) latin->addFallback(cjk);
    // Without the Latin face the CJK face becomes the default by itself.
    eng::Text::setDefaultFont(latin ? latin : cjk);
    // The bundle itself is not needed any more.
    bundle->Unload(false);
}

void FinishPendingSaves() {
    // The check keeps a shutdown before the game has started from asking for a Global that does
    // not exist yet.
    if (Single<Global>::HasInstance()) Single<Global>::m_Instance()->FinishPendingSaves();
}
