#pragma once
// Boots the whole game from the main scene in a fresh data folder, with the simulated phone's default
// profile, and steps frames of 1/60 s.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/prefab_document.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "engine/runtime/runtime.h"
#include "game/common/page_driver.h"
#include "game/frame/GameBoot.h"
#include "game/frame/Global.h"
#include "support/temp_dir.h"

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::DataFolders::setRoot(data.path());
        // A small screen keeps the gallery's software rendering quick.
        page_driver::BootSmallScreen();
    }
    void TearDown() override { FinishPendingSaves(); }

    void boot() {
        auto roots = eng::PrefabDocument::loadSceneFile(
            (std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path() / "scenes" / "main.scene.json").string());
        ASSERT_FALSE(roots.empty());
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) eng::World::current().frame(dt);
    }
    // Steps until the home was entered (a first launch makes its pictures one per frame).
    bool untilHome(int limit = 600) {
        for (int i = 0; i < limit && !Global::HaveEnterGame; ++i) frames(1);
        return Global::HaveEnterGame;
    }

    testing_support::TempDir data;
};
