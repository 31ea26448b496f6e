// The model game's developer scene run headless: its keys open model 1 once however long they are held
// and save nothing before a model is open, without a warning or an error.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/prefab_document.h"
#include "engine/core/core.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/runtime/runtime.h"
#include "game/frame/GameBoot.h"
#include "game/model3d/DudiRuz3DManager.h"
#include "support/temp_dir.h"

TEST(ModelDevScene, HeldKeysOpenTheModelOnceAndSaveOnlyAnOpenModel) {
    testing_support::TempDir data;
    eng::DataFolders::setRoot(data.path());
    eng::Input::reset();
    const auto content = std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path();
    eng::bootEngine({content, 270, 480});
    RegisterGameComponents();
    LoadGameFonts();
    std::vector<std::string> bad;
    auto previous = eng::Log::setSink([&bad](eng::LogLevel level, const std::string& line) {
        if (level == eng::LogLevel::Warning || level == eng::LogLevel::Error) bad.push_back(line);
    });
    ASSERT_FALSE(eng::PrefabDocument::loadSceneFile((content / "scenes" / "dev_model.scene.json").string()).empty());
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i) eng::World::current().frame(1.0f / 60.0f);
    };
    frames(2);
    DudiRuz3DManager* m = DudiRuz3DManager::m_Instance();
    eng::Input::keyDown(eng::KeyCode::S);
    frames(1);
    eng::Input::keyUp(eng::KeyCode::S);
    frames(1);
    EXPECT_FALSE(std::filesystem::exists(m->ModelFolder(0))) << "nothing is saved for model 0";

    eng::Input::keyDown(eng::KeyCode::D);
    frames(10);
    eng::Input::keyUp(eng::KeyCode::D);
    frames(2);
    ASSERT_TRUE(m->isGaming);
    EXPECT_EQ(m->CurModeId, 1);
    // One start: every cube under the cube root belongs to the open model.
    int active = 0;
    eng::Transform* root = m->Root->transform();
    for (std::size_t i = 0; i < root->childCount(); ++i) active += root->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, static_cast<int>(m->cubeList->size()));

    eng::Input::keyDown(eng::KeyCode::S);
    frames(1);
    eng::Input::keyUp(eng::KeyCode::S);
    frames(1);
    EXPECT_TRUE(std::filesystem::exists(m->ModelFolder(1) / "drawColor.txt"));
    eng::Log::setSink(previous);
    for (const std::string& line : bad) ADD_FAILURE() << line;
}
