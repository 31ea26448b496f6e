/*
 * Boots the engine for the current world: registers component types and asset loaders, sets the
 * screen size and content roots, then adds the frame hooks and installs the modules. The
 * registration flag and the null audio back end are static and outlive a single boot, while hooks
 * go to whichever world is current at the call.
 */
#include "engine/runtime/runtime.h"

#include <cstdlib>
#include <memory>

#include "engine/anim/anim.h"
#include "engine/anim/anim_module.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_module.h"

namespace eng {

#ifndef DUDIRUZ_DEFAULT_CONTENT_DIR
#define DUDIRUZ_DEFAULT_CONTENT_DIR "content"
#endif

std::filesystem::path defaultContentDir() {
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("DUDIRUZ_CONTENT"); env && *env) return env;
    return DUDIRUZ_DEFAULT_CONTENT_DIR;
}

namespace {

void registerOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    registerCoreComponents();
    registerRenderComponents();
    registerRenderAssetLoaders();
    registerPhysicsComponents();
    registerUiComponents();
    registerAnimComponents();
    registerAnimAssetLoaders();
    registerAudioComponents();
    registerAudioAssetLoaders();
}

// Empty until a boot asks for null audio; the static then owns the back end for the rest of the
// process.
std::unique_ptr<NullAudioBackend>& nullAudio() {
    static std::unique_ptr<NullAudioBackend> b;
    return b;
}

}  // namespace

void bootEngine(const EngineOptions& options) {
    registerOnce();
    World& world = World::current();
    Screen::setSize(options.screenWidth, options.screenHeight);
    Device::setScreenSize(options.screenWidth, options.screenHeight);
    // An empty contentDir leaves the roots as they were.
    if (!options.contentDir.empty()) {
        AssetBundle::setRoot((options.contentDir / "bundles").string());
        Resources::setRoot((options.contentDir / "resources").string());
        NativeDevice::shared().stockSamplePictures(options.contentDir / "device");
    }
    // Step 1 of the frame: the phone's services move on before their messages are delivered.
    world.addHook(Phase::Platform, [] {
        NativeDevice::shared().update(Time::unscaledDeltaTime);
        HttpClient::shared().poll();
    });
    if (options.nullAudio) {
        // A later boot reuses the back end, but still adds the hook, because the current world may
        // be a new one.
        if (!nullAudio()) nullAudio() = std::make_unique<NullAudioBackend>(AudioMixer::shared());
        world.addHook(Phase::EndOfFrame, [] {
            if (nullAudio()) nullAudio()->advance(Time::unscaledDeltaTime);
        });
    }
    installInput(world);
    installUi(world);
    installAnim(world);
    installRender(world);
}

}  // namespace eng
