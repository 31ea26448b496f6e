#pragma once
// The board's bench scene: the 2D board on a 100 x 100 picture of 99 colours, opened as the game opens it,
// with the component that ticks the board and draws its overlay after the board camera renders.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/core.h"
#include "engine/platform/data_folders.h"
#include "engine/render/render.h"
#include "engine/runtime/runtime.h"
#include "game/colouring/ControlManager.h"
#include "game/colouring/DudiRuzManager.h"
#include "game/colouring/NumFontMono.h"
#include "game/colouring/PngManager.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/ABUIManagerDepend.h"

namespace bench_board {

// Ticks the board as the hub does while a picture is open, and draws the overlay after the board camera
// renders, as the main scene's component does.
struct OverlayDriver : eng::Component {
    void Update() override {
        ControlManager::m_Instance()->Update(1.0f / 60.0f);
        DudiRuzManager::m_Instance()->SandCut();
        DudiRuzManager::m_Instance()->Update(1.0f / 60.0f);
    }
    void OnPostRender() override {
        DudiRuzManager* b = DudiRuzManager::m_Instance();
        b->DrawLine(line.get(), {0, 0, 0, 1});
        b->DrawNum(rect.get(), {0, 0, 0, 1});
    }
    std::shared_ptr<eng::Material> line = std::make_shared<eng::Material>();
    std::shared_ptr<eng::Material> rect = std::make_shared<eng::Material>();
};

inline std::shared_ptr<eng::Texture2D> bandPicture() {
    auto t = eng::Texture2D::Create(100, 100);
    for (int y = 0; y < 100; ++y) {
        const int band = y * 99 / 100;
        for (int x = 0; x < 100; ++x)
            t->SetPixel32(x, y,
                          {static_cast<std::uint8_t>(band * 7), static_cast<std::uint8_t>(band * 13 + 50),
                           static_cast<std::uint8_t>(255 - band * 2), 255});
    }
    t->Apply();
    return t;
}

// The board's scene in a fresh data folder below the temporary folder, on a screen of that size, with the
// picture opened as picture 1201; false when the content pack or the picture is missing.
inline bool openBoardScene(const char* dataName, int width, int height, const eng::Texture2D& source,
                           bool withOverlay) {
    const auto data = std::filesystem::temp_directory_path() / dataName;
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    eng::DataFolders::setRoot(data);
    eng::bootEngine({std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path(), width, height});
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->transform()->setPosition({0, 0, -10});
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->orthographic = true;
    camera->nearClipPlane = 0.01f;
    camera->backgroundColor = {0.96f, 0.94f, 0.9f, 1};
    if (withOverlay) cam->AddComponent<OverlayDriver>();
    eng::GameObject* root = eng::GameObject::Create("PixelRoot");
    int order = 0;
    for (const char* name : {"gray", "mask", "choose", "order"})
        eng::GameObject::Create(name, root)->AddComponent<eng::SpriteRenderer>()->sortingOrder = order++;

    ABManagerDepend::m_Instance()->Init({});
    ABUIManagerDepend::m_Instance()->Init({});
    PngManager* store = PngManager::m_Instance();
    store->Init({});
    ControlManager::m_Instance()->Init({});
    DudiRuzManager* board = DudiRuzManager::m_Instance();
    board->Init({});
    store->SetConfig(1201, 1, 0, 0, 1, "http://example.invalid/1201.png", 0);
    if (!store->CreateTruePNG(source, 1201)) return false;
    store->GetPNGPacket(1201)->gray = store->CreateGrayPNG(source, 1201);
    store->GetPNGPacket(1201)->isFinish = true;
    board->StartNormalGame(1201, false);
    return board->isGaming;
}

// The band picture at 1080 x 1920 with the grid and the numbers, made once.
inline bool openBoard() {
    static const bool ok = openBoardScene("dudiruz_bench_board", 1080, 1920, *bandPicture(), true) &&
                           DudiRuzManager::m_Instance()->NumFont() != nullptr;
    return ok;
}

}  // namespace bench_board
