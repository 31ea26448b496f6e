// Pop-up pages on screens of every shape: the page shrinks to fit a screen narrower than 9:16, but its
// dimmed backdrop still covers the whole screen, when built there and after resizes.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/render/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/colouring/UGUI_PaintPot.h"
#include "game/home/UGUI_PicInfo.h"
#include "game/secondary/UGUI_Daily.h"
#include "game/secondary/UGUI_Help.h"
#include "game/secondary/UGUI_Rate.h"
#include "game/secondary/UGUI_Set.h"
#include "game/secondary/UGUI_PicVideo.h"
#include "game/secondary/import/UGUI_CheckBox.h"
#include "game/services/UGUI_GDPR.h"
#include "game/toolkit/Extension.h"
#include "ingame_fixture.h"

namespace {

using ingame_test::InGameTest;

// Pairs a page's name with a type-erased call that preloads it, so one parameterised test can run
// over pages of different C++ classes.
struct PopupCase {
    const char* page;
    std::function<void(ABUIManagerDepend&)> preload;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the page name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.page; }

template <class T>
PopupCase Popup(const char* page) {
    // The lambda copies only the pointer, so the name must outlive the case; the string literals
    // passed below do.
    return {page, [page](ABUIManagerDepend& ui) { ui.PreLoad<T>(page, true); }};
}

class PopupScreenTest : public InGameTest, public ::testing::WithParamInterface<PopupCase> {
protected:
    // The page's own background, else its full-screen child "mask".
    static eng::RectTransform* Backdrop(UIBase& page) {
        eng::GameObject* obj = page.resource.get();
        // A root that draws an Image is its own backdrop. Otherwise "mask" is used, and a page
        // with neither gives null, which ExpectCovers reports as a failure.
        if (obj && !obj->GetComponent<eng::Image>()) {
            eng::Transform* mask = Extension::ExtFindChild(obj, "mask");
            obj = mask ? mask->gameObject() : nullptr;
        }
        return obj ? dynamic_cast<eng::RectTransform*>(obj->transform()) : nullptr;
    }
    static void ExpectCovers(UIBase& page, const std::string& when) {
        SCOPED_TRACE(when);
        eng::RectTransform* rt = Backdrop(page);
        // A fatal assertion leaves only this helper, so the test goes on to its next size.
        ASSERT_TRUE(rt) << "no backdrop";
        eng::Vec3 c[4];
        // Corner 0 is the bottom left and corner 2 the top right, so these two are enough to bound
        // the rectangle.
        rt->GetWorldCorners(c);
        const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
        // Half a pixel of slack absorbs rounding in the scaled layout.
        EXPECT_LE(c[0].x, 0.5f);
        EXPECT_LE(c[0].y, 0.5f);
        EXPECT_GE(c[2].x, w - 0.5f);
        EXPECT_GE(c[2].y, h - 0.5f);
    }
    static void Resize(int w, int h) {
        ASSERT_TRUE(eng::Screen::setSize(w, h));
        // Runs a few frames so that the layout has followed the new size before anything is
        // measured.
        Frames(4);
    }
};

TEST_P(PopupScreenTest, TheBackdropCoversTheScreenAtEverySizeAndAfterResizes) {
    BootGame();
    // Must come before the preload, so the page is built while the screen is narrow: 240/500 is
    // 0.48, against 0.5625 for 9:16.
    Resize(240, 500);
    GetParam().preload(pages());
    auto page = pages().GetUI<UIBase>(GetParam().page);
    ASSERT_TRUE(page && page->resource);
    ExpectCovers(*page, "built on a narrow screen");
    // The board itself still shrinks to the width.
    if (eng::Transform* board = Extension::ExtFindChild(page->resource.get(), "board")) {
        eng::Vec3 c[4];
        dynamic_cast<eng::RectTransform*>(board)->GetWorldCorners(c);
        EXPECT_GE(c[0].x, -0.5f);
        EXPECT_LE(c[2].x, 240.5f);
    }
    Resize(200, 500);
    ExpectCovers(*page, "narrower still");
    Resize(270, 480);
    ExpectCovers(*page, "back at 9:16");
    Resize(400, 400);
    ExpectCovers(*page, "square");
    // Coming from 400x400, a backdrop that kept its old size would now be 100 pixels too short.
    Resize(240, 500);
    ExpectCovers(*page, "narrow again");
}

INSTANTIATE_TEST_SUITE_P(Pages, PopupScreenTest,
                         ::testing::Values(Popup<UGUI_Set>("UGUI_Set"), Popup<UGUI_Rate>("UGUI_Rate"),
                                           Popup<UGUI_GDPR>("UGUI_GDPR"), Popup<UGUI_Help>("UGUI_Help"),
                                           Popup<UGUI_PicVideo>("UGUI_PicVideo"),
                                           Popup<UGUI_PaintPot>("UGUI_PaintPot"),
                                           Popup<UGUI_PicInfo>("UGUI_PicInfo"),
                                           Popup<UGUI_CheckBox>("UGUI_CheckBox"),
                                           Popup<UGUI_Daily>("UGUI_Daily")),
                         [](const ::testing::TestParamInfo<PopupCase>& info) {
                             // Drops the five characters of "UGUI_", so "UGUI_Set" becomes "Set";
                             // a name shorter than five would make substr throw.
                             return std::string(info.param.page).substr(5);
                         });

}  // namespace
