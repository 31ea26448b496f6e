// Every page template of the content pack, laid out and drawn through its real components at 1080 x 1920:
// drawn in bands on four threads it gives the same bytes as drawn at once on one thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/raster_queue.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/screen.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/GameBoot.h"

namespace {

// One test parameter: where to load a page and which prefab to take from it.
struct Template {
    std::string bundle;  // "multi/<page name in lower case>"
    std::string name;    // the prefab's name
};

// Reads the source tree rather than the built bundles: a folder name gives the bundle and a file
// name the prefab. It runs before the tests start, and a missing pages folder throws.
std::vector<Template> shippedTemplates() {
    std::vector<Template> out;
    const std::filesystem::path pages = std::filesystem::path(DUDIRUZ_SOURCE_DIR) / "content" / "pages";
    for (const auto& dir : std::filesystem::directory_iterator(pages))
        for (const auto& f : std::filesystem::directory_iterator(dir.path())) {
            const std::string file = f.path().filename().string();
            const std::string ending = ".prefab.json";
            // The strict size check skips a file named just ".prefab.json", which would give an
            // empty name. "UGUI_Loading.prefab.json" gives "UGUI_Loading".
            if (file.size() > ending.size() && file.ends_with(ending))
                out.push_back({"multi/" + dir.path().filename().string(), file.substr(0, file.size() - ending.size())});
        }
    // Directory order is unspecified, so sorting keeps the order of the tests stable.
    std::sort(out.begin(), out.end(), [](const Template& a, const Template& b) { return a.bundle < b.bundle; });
    return out;
}

class BandedPages : public ::testing::TestWithParam<Template> {
protected:
    void SetUp() override {
        // Both settings are global to the rasteriser. They are saved before anything that can
        // fail, because TearDown restores them even after a failed SetUp.
        threads_ = eng::raster::bandThreads();
        minPixels_ = eng::raster::bandMinPixels();
        eng::World::reset();
        eng::bootEngine({std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path(), 1080, 1920});
        RegisterGameComponents();
        LoadGameFonts();
        eng::World& world = eng::World::current();
        auto* cam = world.createObject("UICamera")->AddComponent<eng::Camera>();
        cam->orthographic = true;
        // A mask of 0 selects no layer, which leaves the camera with its background colour.
        cam->cullingMask = 0;
        cam->backgroundColor = {0.95f, 0.93f, 0.9f, 1};
        eng::GameObject* canvas = world.createObject("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        auto* scaler = canvas->AddComponent<eng::CanvasScaler>();
        scaler->uiScaleMode = eng::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        // The reference equals the screen size, so the scale is 1920 / 1920 = 1 and the pages are
        // laid out at their own size.
        scaler->referenceResolution = {1080, 1920};
        scaler->matchWidthOrHeight = 1;
        ui_ = world.createObject("UI", canvas);
        auto* rt = ui_->AddComponent<eng::RectTransform>();
        // Anchors from corner to corner with no size difference stretch the root over the whole
        // canvas.
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({1, 1});
        rt->setSizeDelta({0, 0});
        // A fatal failure here skips the test body, so no page is loaded from a loader that did
        // not start.
        ASSERT_TRUE(Single<ABManagerDepend>::m_Instance()->Init({}));
    }
    void TearDown() override {
        eng::raster::setBandThreads(threads_);
        eng::raster::setBandMinPixels(minPixels_);
        eng::World::reset();
    }

    // Threads 0: drawn at once, nothing recorded.
    static std::vector<uint8_t> frame(int threads) {
        // The rasteriser is given at least one thread, so 0 becomes 1 and the difference lies in
        // the pixel limit: INT64_MAX is out of reach for banding, while 0 lets the smallest
        // drawing be banded.
        eng::raster::setBandThreads(std::max(threads, 1));
        eng::raster::setBandMinPixels(threads == 0 ? INT64_MAX : 0);
        eng::RenderPipeline::renderFrame(eng::World::current());
        const eng::FrameBuffer& fb = eng::Screen::frameBuffer();
        // Copies the pixels out, 4 bytes each, 1080 x 1920 x 4 = 8294400 in all. The copy is
        // needed because the next render changes the frame buffer. The cast makes the product a
        // size_t before it can overflow.
        return {fb.data(), fb.data() + static_cast<size_t>(fb.width()) * fb.height() * 4};
    }

    eng::GameObject* ui_ = nullptr;
    int threads_ = 1;
    int64_t minPixels_ = 0;
};

TEST_P(BandedPages, DrawnInBandsTheFrameIsByteForByteTheOneThreadFrame) {
    const Template& t = GetParam();
    ABManagerDepend* ab = Single<ABManagerDepend>::m_Instance();
    // The bundle has to be loaded first, since GetResource looks the prefab up under the same key.
    ab->LoadAssetBundleWithKeyPath(t.bundle, false);
    auto prefab = ab->GetResource<eng::GameObject>(t.bundle, t.name);
    ASSERT_TRUE(prefab) << t.bundle;
    eng::GameObject* page = eng::GameObject::Instantiate(prefab.get(), ui_);
    ASSERT_NE(page, nullptr);
    page->SetActive(true);
    // Inactive children count too, so a page that starts with hidden parts is accepted.
    EXPECT_FALSE(page->GetComponentsInChildren<eng::Graphic>(true).empty()) << "a page template draws something";
    // Layout, animators and the first frames of the page's own components.
    for (int i = 0; i < 10; ++i)
        eng::World::current().frame(1.0f / 60.0f);

    // The three renders follow the last world frame with no time passing between them, so
    // animations stand still and a difference comes from drawing alone.
    const std::vector<uint8_t> once = frame(0);
    // One thread tests the split into bands by itself; four add the concurrency.
    for (int threads : {1, 4}) {
        const std::vector<uint8_t> banded = frame(threads);
        // Checked first because this form of std::mismatch takes no end for the second range and
        // would read past a shorter one.
        ASSERT_EQ(once.size(), banded.size());
        const auto diff = std::mismatch(once.begin(), once.end(), banded.begin());
        if (diff.first != once.end()) {
            // Byte offset to pixel: offset 4324 is pixel 1081, which is x 1081 % 1080 = 1 and y
            // 1081 / 1080 = 1. The failure is not fatal, so the other thread count still runs.
            const size_t px = static_cast<size_t>(diff.first - once.begin()) / 4;
            ADD_FAILURE() << t.name << ", " << threads << " threads: first difference at pixel " << px % 1080 << ","
                          << px / 1080;
        }
    }
    EXPECT_NE(std::count(once.begin(), once.end(), once[0]), static_cast<std::ptrdiff_t>(once.size()))
        << "the frame is not one flat colour";
}

// The prefab's name becomes the end of the test name, so it must be unique across the pack and
// hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shipped, BandedPages, ::testing::ValuesIn(shippedTemplates()),
                         [](const ::testing::TestParamInfo<Template>& info) { return info.param.name; });

}  // namespace
