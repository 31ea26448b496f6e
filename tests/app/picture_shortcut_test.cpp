// The --picture shortcut on a fresh data folder: the picture opens as its cell would, grey cells and all,
// although the gallery's loader may still be reading the grey images when the home comes up.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/PictureOpener.h"
#include "engine/assets/prefab_document.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "game/colouring/PNGPacket.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/ExtensionColor.h"
#include "ingame_fixture.h"

namespace {

class PictureShortcut : public ingame_test::InGameTest {};

TEST_F(PictureShortcut, OnAFreshFolderTheBoardDrawsThePicturesGreyCells) {
    auto roots = eng::PrefabDocument::loadSceneFile(
        (std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path() / "scenes" / "main.scene.json").string());
    ASSERT_FALSE(roots.empty());
    app::PictureOpener opener(1101);
    // Frame by frame as the program runs them, the shortcut looking after each.
    ASSERT_TRUE(Until([&] {
        opener.afterFrame();
        return opener.done() && board().isGaming && !page_driver::AnyPageMoving();
    }, 30.0f)) << "the picture never opened";
    ASSERT_EQ(board().CurPNGPacket->PNGID, 1101);

    // The first game's help card comes first; closed, the board shows the picture's grey cells.
    Settle();
    if (pages().CheckIsActive("UGUI_Help")) {
        Tap(Extension::ExtFindChild(pages().GetUI<UIBase>("UGUI_Help")->resource.get(), "board/layer/close/click")
                ->gameObject());
        Settle();
    }
    Frames(2);
    ASSERT_TRUE(board().grayLayer);
    ASSERT_TRUE(board().grayLayer->sprite) << "the grey layer shows nothing";
    PNGPacket& p = *board().CurPNGPacket;
    eng::Camera* cam = board().BoardCamera();
    ASSERT_TRUE(cam);
    int grey = 0, seen = 0;
    for (int y = 4; y < p.PixelHeight; y += 4)
        for (int x = 2; x < p.PixelWidth; x += 4) {
            if (!CellOf(p, x, y).isActive) continue;
            const eng::Vec3 at = cam->WorldToScreenPoint(board().BeginPos + eng::Vec3{0.01f * x, 0.01f * y, 0.0f});
            const eng::Color32 want = eng::Color32::FromColor(Extension::StandardGrayColor(board().GetTrueColor(x, y)));
            const eng::Color32 got = eng::Screen::frameBuffer().pixel(static_cast<int>(at.x), static_cast<int>(at.y));
            ++seen;
            grey += std::abs(got.r - want.r) <= 3 && std::abs(got.g - want.g) <= 3 && std::abs(got.b - want.b) <= 3;
        }
    ASSERT_GT(seen, 10);
    EXPECT_GE(grey, seen * 9 / 10) << grey << " of " << seen << " cells show their grey";
}

TEST_F(PictureShortcut, AnUnknownPictureLeavesTheHomeUp) {
    BootGame();
    app::PictureOpener opener(987654);
    opener.afterFrame();
    EXPECT_TRUE(opener.done());
    Settle();
    EXPECT_FALSE(board().isGaming);
    EXPECT_TRUE(pages().CheckIsActive("UGUI_Home"));
}

}  // namespace
