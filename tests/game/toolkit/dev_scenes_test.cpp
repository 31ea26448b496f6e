// The developer scenes load and run their keys without a warning or an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/prefab_document.h"
#include "engine/core/core.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/runtime/runtime.h"
#include "game/frame/GameBoot.h"
#include "support/temp_dir.h"

namespace {

class DevSceneTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DevSceneTest, RunsItsKeysQuietly) {
    testing_support::TempDir data;
    // Data goes to a temporary folder, so a run neither reads nor changes files kept by an earlier
    // one.
    eng::DataFolders::setRoot(data.path());
    eng::World::reset();
    eng::Input::reset();
    // The scenes folder lies beside the bundle folder, so their common parent serves both the boot
    // and the scene path below.
    const auto content = std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path();
    eng::bootEngine({content, 270, 480});
    RegisterGameComponents();
    LoadGameFonts();
    std::vector<std::string> bad;
    // The sink goes in after the boot, so only lines logged while the scene loads and runs can
    // count against it.
    auto previous = eng::Log::setSink([&bad](eng::LogLevel level, const std::string& line) {
        if (level == eng::LogLevel::Warning || level == eng::LogLevel::Error) bad.push_back(line);
    });
    auto roots = eng::PrefabDocument::loadSceneFile((content / "scenes" / (std::string(GetParam()) + ".scene.json")).string());
    ASSERT_FALSE(roots.empty());
    // A key is down for one frame and then 30 frames pass, half a second at 1/60 s, so its effect
    // can play before the next key.
    for (eng::KeyCode k : {eng::KeyCode::A, eng::KeyCode::S, eng::KeyCode::D, eng::KeyCode::J, eng::KeyCode::X}) {
        eng::Input::keyDown(k);
        eng::World::current().frame(1.0f / 60.0f);
        eng::Input::keyUp(k);
        for (int i = 0; i < 30; ++i) eng::World::current().frame(1.0f / 60.0f);
    }
    // Another 300 frames, five seconds, give slower effects time to finish or to complain.
    for (int i = 0; i < 300; ++i) eng::World::current().frame(1.0f / 60.0f);
    eng::Log::setSink(previous);
    // One failure per collected line puts the logged text itself into the test report.
    for (const std::string& line : bad) ADD_FAILURE() << line;
    eng::World::reset();
}

INSTANTIATE_TEST_SUITE_P(Scenes, DevSceneTest, ::testing::Values("dev_toolkit", "dev_layout"));

}  // namespace
