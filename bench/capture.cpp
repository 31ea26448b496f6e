// The share capture of a finished 100 x 100 picture at 1080 x 1920: the board camera and then the watermark
// camera with its canvas (title image and caption) rendered off screen, read back and encoded to PNG, as the
// in-game page's share button does. Goal: under 30 ms.
#include <benchmark/benchmark.h>

#include "bench/board_scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/frame/GameBoot.h"
#include "game/secondary/ScreenShotManager.h"

namespace {

eng::RectTransform* place(eng::GameObject* o, eng::Vec2 size, eng::Vec2 pos) {
    auto* rt = o->AddComponent<eng::RectTransform>();
    rt->setAnchorMin({0.5f, 0.0f});
    rt->setAnchorMax({0.5f, 0.0f});
    rt->setPivot({0.5f, 0.0f});
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return rt;
}

// The watermark camera and its canvas, built as the main scene holds them.
eng::Camera* watermark() {
    LoadGameFonts();
    eng::GameObject* camObj = eng::GameObject::Create("UICamera");
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->orthographic = true;
    cam->clearFlags = eng::CameraClearFlags::Depth;
    cam->depth = 1;
    eng::GameObject* root = eng::GameObject::Create("ScreenShotCanvas");
    root->AddComponent<eng::RectTransform>();
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = eng::Ref<eng::Camera>(cam);
    eng::GameObject* title = eng::GameObject::Create("copyWrite", root);
    place(title, {420, 120}, {0, 96});
    ABManagerDepend* ab = ABManagerDepend::m_Instance();
    const std::string key = ab->LoadAssetBundle("ugui_home", true, false);
    auto* image = title->AddComponent<eng::Image>();
    if (auto sprite = ab->GetResource<eng::Sprite>(key, "title")) image->setSprite(sprite);
    image->setPreserveAspect(true);
    eng::GameObject* caption = eng::GameObject::Create("des", title);
    place(caption, {700, 56}, {0, -62});
    auto* text = caption->AddComponent<eng::Text>();
    text->setText("Coloured in Dudiruz");
    text->setFontSize(36);
    return cam;
}

void BM_ShareCaptureOfAFinishedPicture(benchmark::State& state) {
    if (!bench_board::openBoard()) {
        state.SkipWithError("the board did not open (content pack missing?)");
        return;
    }
    static eng::Camera* mark = watermark();
    ControlManager::m_Instance()->SetViewSize(1.1f);
    eng::World::current().frame(1.0f / 60.0f);
    ScreenShotManager* shots = ScreenShotManager::m_Instance();
    shots->Init({});
    const std::vector<eng::Camera*> cameras{DudiRuzManager::m_Instance()->BoardCamera(), mark};
    for (auto _ : state) {
        auto image = shots->CaptureCamera({0, 0, 1080, 1920}, -1, cameras);
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(BM_ShareCaptureOfAFinishedPicture)->Unit(benchmark::kMillisecond);

}  // namespace
