/*
 * Takes the home page, a partly painted board, the share panel and the paint pot in turn and
 * writes the frame buffer to PNG files under /tmp for viewing by eye; it compares nothing, so the
 * pictures are its only result.
 */
#include <gtest/gtest.h>
#include <fstream>
#include "engine/codec/png.h"
#include "engine/render/screen.h"
#include "engine/render/frame_buffer.h"
#include "ingame_fixture.h"

namespace ingame_test {
namespace {
void Shot(const char* path) {
    auto img = eng::Screen::frameBuffer().toImage();
    auto bytes = eng::codec::encodePng(img);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
}
TEST_F(InGameTest, DebugShots) {
    BootGame();
    Shot("/tmp/shot_home.png");
    AddPicture(1901, Bands(20, 7));
    auto page = Open(1901);
    Frames(5);
    Shot("/tmp/shot_game.png");
    board().SelectColor(1);
    page->ClickPaletteItem(2);
    // Rows 6 and 13 are the ones with y % 7 == 6, so they stay unpainted.
    for (int x = 0; x < 20; ++x) for (int y=0;y<20;++y) if (y%7!=6) Paint(*page->packet, x, y);
    Frames(30);
    Shot("/tmp/shot_game2.png");
    page->setShareAlpha(1); page->setUIAlpha(0);
    Frames(2);
    Shot("/tmp/shot_share.png");
    page->setShareAlpha(0); page->setUIAlpha(1);
    page->PropVideoPlay();
    Frames(60);
    Shot("/tmp/shot_badge.png");
    player().PaintPotNum(0);
    page->ResetPaintPot();
    Tap(At("board/tool/sv/grid/paintpot"));
    Frames(40);
    Shot("/tmp/shot_pot.png");
}
}
}
