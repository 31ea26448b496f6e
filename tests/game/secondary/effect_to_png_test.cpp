/*
 * Records a small effect through six world frames into a temporary folder, then checks the files
 * and the state the engine is left in. The scene is laid out so that one world unit is one pixel:
 * an opaque square covers columns 0 to 3 of an 8 by 6 screen and the rest is background. The
 * frames are read back from disk, so the export is checked as well as the cleanup of camera,
 * capture rate and time scale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/files.h"
#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "game/secondary/EffectToPNG.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::shared_ptr<eng::Texture2D> Frame(const fs::path& file) {
    auto bytes = eng::Files::readBytes(file);
    return bytes ? eng::Texture2D::FromImageBytes(*bytes) : nullptr;
}

TEST(EffectRecorder, WritesNumberedTransparentFramesAtTheCaptureRateAndThenRemovesItself) {
    testing_support::TempDir dir;
    eng::World::reset();
    eng::registerRenderComponents();
    eng::Screen::setSize(8, 6);
    eng::installRender(eng::World::current());

    // An orthographic main camera showing world (0..8, 0..6), one unit a pixel, and a red square on its
    // left half.
    eng::GameObject* camObj = eng::World::current().createObject("Main Camera");
    camObj->setTag("MainCamera");
    camObj->transform()->setPosition({4, 3, -10});
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 3;
    auto red = eng::Texture2D::Create(4, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x) red->SetPixel32(x, y, eng::Color32(255, 0, 0, 255));
    red->setFilterMode(eng::FilterMode::Point);
    red->Apply();
    auto* sr = eng::World::current().createObject("effect")->AddComponent<eng::SpriteRenderer>();
    sr->sprite = eng::Sprite::Create(red, {0, 0, 4, 6}, {0, 0}, 1.0f);

    eng::GameObject* toolObj = eng::World::current().createObject("sparkle");
    auto* tool = toolObj->AddComponent<effectToPNG>();
    tool->folder = dir.path().string();
    tool->frameCount = 3;
    tool->frameRate = 25;
    // Turns false once the object is destroyed, so it can still be asked after the loop, when
    // toolObj may point at nothing.
    eng::Ref<eng::GameObject> alive(toolObj);

    std::vector<float> steps;
    for (int i = 0; i < 6; ++i) {
        // Half a second is far from the 1/25 s expected below, so a step of 0.04 can only come
        // from the capture rate.
        eng::World::current().frame(0.5f);
        steps.push_back(eng::Time::unscaledDeltaTime);
    }
    // The capture rate takes over from the frame after the tool started, whatever the frames took.
    for (std::size_t i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(steps[i], 1.0f / 25.0f) << i;

    const fs::path folder = dir.path() / "sparkle";
    for (const char* name : {"0001.png", "0002.png", "0003.png"}) {
        auto frame = Frame(folder / name);
        ASSERT_TRUE(frame) << name;
        EXPECT_EQ(frame->width(), 8);
        EXPECT_EQ(frame->height(), 6);
        EXPECT_EQ(frame->GetPixel32(1, 2), eng::Color32(255, 0, 0, 255)) << name << ": the effect, opaque";
        EXPECT_EQ(frame->GetPixel32(6, 2).a, 0) << name << ": the background, transparent";
    }
    // Six frames were run but frameCount is 3, so the count ended the recording.
    EXPECT_FALSE(fs::exists(folder / "0004.png"));
    EXPECT_FALSE(alive) << "the tool removes itself";
    EXPECT_EQ(eng::Camera::allCameras().size(), 1u) << "and its export camera";
    EXPECT_EQ(eng::Time::captureFramerate, 0) << "the game runs on real time again";
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1.0f);
}

}  // namespace
