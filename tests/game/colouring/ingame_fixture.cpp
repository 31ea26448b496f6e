/*
 * Builds pictures from text grids, starts the game in a fresh data folder and drives it through
 * frames, taps and direct board calls. SetUp prepares the folder and the screen but does not load
 * the main scene, so a test can change the simulated phone before it calls BootGame. After that a
 * picture goes into the store with AddPicture, and Open shows it on the board. The helpers act on
 * the game's singletons, so an effect of one call is still there for the next.
 */
#include "ingame_fixture.h"

#include <filesystem>
#include <map>

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/common/page_driver.h"
#include "game/frame/GameBoot.h"
#include "game/frame/Global.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/TipsManager.h"

namespace ingame_test {

namespace {

// A character that is neither '.' nor a key here makes GridTexture throw, because it looks colours
// up with at().
const std::map<char, eng::Color32> kColours = {
    {'r', {230, 57, 70, 255}},   {'g', {82, 183, 136, 255}},  {'b', {69, 123, 157, 255}},  {'w', {250, 250, 250, 255}},
    {'k', {29, 29, 29, 255}},    {'y', {255, 209, 102, 255}}, {'c', {72, 202, 228, 255}},  {'m', {181, 23, 158, 255}},
    {'o', {247, 127, 0, 255}},   {'p', {114, 9, 183, 255}},   {'n', {127, 79, 36, 255}},   {'s', {140, 140, 140, 255}},
    {'t', {42, 157, 143, 255}},  {'v', {128, 128, 0, 255}},   {'l', {170, 220, 90, 255}},  {'d', {3, 4, 94, 255}},
    {'A', {255, 180, 180, 255}}, {'B', {180, 255, 180, 255}}, {'C', {180, 180, 255, 255}}, {'D', {255, 255, 180, 255}},
    {'E', {255, 180, 255, 255}}, {'F', {180, 255, 255, 255}}, {'G', {90, 30, 30, 255}},    {'H', {30, 90, 30, 255}},
    {'I', {30, 30, 90, 255}},    {'J', {90, 90, 30, 255}},    {'K', {90, 30, 90, 255}},    {'L', {30, 90, 90, 255}},
};

// The 28 letters Bands picks from; each has to be a key of kColours.
const char kOrder[] = "rgbwkycmopnstvldABCDEFGHIJKL";

}  // namespace

// The width comes from the first row and indexing is unchecked, so the other rows must be at least
// as long. An empty grid gives width and height 0.
std::shared_ptr<eng::Texture2D> GridTexture(const Grid& rowsTopFirst) {
    const int h = static_cast<int>(rowsTopFirst.size());
    const int w = h ? static_cast<int>(rowsTopFirst[0].size()) : 0;
    auto t = eng::Texture2D::Create(w, h);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            const char c = rowsTopFirst[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
            // Texture rows count from the bottom, so the grid is flipped: with four rows, row 0
            // lands at y = 3 and the last string at y = 0.
            t->SetPixel32(x, h - 1 - row, c == '.' ? eng::Color32{0, 0, 0, 0} : kColours.at(c));
        }
    t->Apply();
    return t;
}

Grid Bands(int side, int colours) {
    Grid g;
    for (int row = 0; row < side; ++row)
        g.push_back(std::string(static_cast<std::size_t>(side), kOrder[row % colours]));
    // Bands(8, 4) gives rows r, g, b, w, r, g, b, w from the top. With fewer rows than colours,
    // just the first `side` letters appear; `colours` must not be 0.
    return g;
}

void InGameTest::SetUp() {
    data_ = std::make_unique<testing_support::TempDir>();
    page_driver::FreshRun(data_->path());
    // A small screen keeps the software rendering quick.
    page_driver::BootPlayScreen();
}

void InGameTest::TearDown() {
    // GoogleTest calls TearDown before the fixture's members are destroyed, so data_ still holds
    // the folder here.
    FinishPendingSaves();
}

void InGameTest::BootGame() {
    // PageTest, the rating dialog's tests and CalendarTest set the first-run prompts back for their roads.
    page_driver::BootGame();
}

void InGameTest::Frames(int n, float dt) { page_driver::Frames(n, dt); }

// Whole frames are run until their sum reaches s, so the wait can overshoot by part of a frame.
void InGameTest::Seconds(float s, float dt) {
    for (float t = 0.0f; t < s; t += dt)
        Frames(1, dt);
}

PNGPacket& InGameTest::AddPicture(int id, const Grid& rowsTopFirst) {
    return AddPicture(id, *GridTexture(rowsTopFirst));
}

PNGPacket& InGameTest::AddPicture(int id, const eng::Texture2D& source) {
    // The entry has to exist before GetPNGPacket, whose result is dereferenced unchecked. The
    // address is on a reserved domain that does not resolve, so the picture must come from the
    // files made below.
    store().SetConfig(id, 1, 0, 0, 1, "http://example.invalid/" + std::to_string(id) + ".png", 0);
    PNGPacket& p = *store().GetPNGPacket(id);
    EXPECT_TRUE(store().CreateTruePNG(source, id));
    p.gray = store().CreateGrayPNG(source, id);
    p.isFinish = true;
    return p;
}

// Returns the page after it has settled. The checks inside do not stop the test, so a caller
// should assert the result before using it.
std::shared_ptr<UGUI_NormalRun> InGameTest::Open(int id) {
    // As a home cell does: the home closes, then the board opens the picture.
    pages().CloseUI("UGUI_Home", false, false, nullptr, 1.0f);
    board().StartNormalGame(id, false);
    EXPECT_TRUE(board().isGaming);
    Settle();
    return Page();
}

std::shared_ptr<UGUI_NormalRun> InGameTest::Page() const {
    return pages().GetUI<UGUI_NormalRun>("UGUI_NormalRun");
}

// Paths start at the page's root object. A missing object is reported and null comes back, since a
// function with a return value cannot use ASSERT.
eng::GameObject* InGameTest::At(const std::string& path) const {
    auto page = Page();
    eng::Transform* t = page ? Extension::ExtFindChild(page->resource.get(), path) : nullptr;
    EXPECT_TRUE(t) << "no " << path << " on the in-game page";
    return t ? t->gameObject() : nullptr;
}

eng::Vec2 InGameTest::ScreenOf(const eng::GameObject* obj) { return page_driver::ScreenOf(obj); }

void InGameTest::TapScreen(eng::Vec2 screen) { page_driver::TapScreen(screen); }

void InGameTest::Tap(const eng::GameObject* obj) {
    // Ends this helper only; the calling test runs on after the failure.
    ASSERT_TRUE(obj);
    TapScreen(ScreenOf(obj));
}

eng::GameObject* InGameTest::Item(int number) const {
    return At("board/sr/grid/" + std::to_string(number));
}

void InGameTest::Settle() { page_driver::Settle(); }

void InGameTest::Leave() {
    Tap(At("top/back/click"));
    Settle();
    // Settle returns once the pages are at rest, so these frames let a later page change begin,
    // and the second Settle waits for it.
    Frames(3);
    Settle();
}

std::string InGameTest::TextAt(const std::string& path) const {
    eng::GameObject* obj = At(path);
    auto* t = obj ? obj->GetComponent<eng::Text>() : nullptr;
    // The placeholder makes a comparison fail with a readable message where no Text is found.
    return t ? t->text() : std::string("<no text>");
}

bool InGameTest::Toasted(const std::string& text) {
    const auto& list = TipsManager::m_Instance()->tipsList;
    if (list.empty() || !list.back()->obj) return false;
    eng::Transform* des = Extension::ExtFindChild(list.back()->obj.get(), "des");
    auto* label = des ? des->gameObject()->GetComponent<eng::Text>() : nullptr;
    return label && label->text() == text;
}

// Counts over the whole call log, so compare with a total and not with what the last action sent.
int InGameTest::Firebase(const std::string& name) {
    int n = 0;
    for (const eng::NativeCall& call : eng::NativeDevice::shared().callLog())
        if (call.method == "fiE" && !call.args.empty())
            if (const auto* s = std::get_if<std::string>(&call.args[0]); s && *s == name) ++n;
    return n;
}

void InGameTest::Rewarded(const std::string& result, double duration, double readyDelay) {
    // Works on a copy and sets it back whole, which keeps the profile's other settings.
    eng::NativeDeviceProfile profile = eng::NativeDevice::shared().profile();
    profile.rewarded.result = result;
    profile.rewarded.duration = duration;
    profile.rewarded.readyDelay = readyDelay;
    eng::NativeDevice::shared().setProfile(profile);
}

// Goes straight to the board, past the touch input and the page's buttons. The picture must be the
// open one, and the colour stays chosen afterwards.
void InGameTest::Paint(PNGPacket& p, int x, int y) {
    const int number = p.DudiRuzColorList.at(CellOf(p, x, y).flagCode).index;
    if (board().CurChooseColor != number) board().SelectColor(number);
    // Cells are 0.01 apart, so cell (3, 1) is clicked at BeginPos + (0.03, 0.01).
    board().Click(board().BeginPos + eng::Vec3{0.01f * static_cast<float>(x), 0.01f * static_cast<float>(y), 0.0f});
}

}  // namespace ingame_test
