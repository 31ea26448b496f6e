/*
 * Checks real templates from the built bundles against what the code that uses them looks up. The
 * fixture makes an empty canvas with a UI root, points the bundle loader at the pack and starts
 * the two managers. One test then takes the loading page through opening and closing with
 * hand-made ticks, and the other inspects the toast's prefab without instantiating it.
 */
#include <gtest/gtest.h>

#include "engine/anim/anim_module.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/toolkit/Extension.h"

namespace {

// The templates of the content pack: the loading page opens and closes, and the toast has what its
// manager looks up.
class PackPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::reset();
        // Component types and asset loaders are registered before a template that names them is
        // loaded.
        eng::registerUiComponents();
        eng::registerAnimComponents();
        eng::registerAnimAssetLoaders();
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        eng::GameObject::Create("UI", canvas)->AddComponent<eng::RectTransform>();
        // The root is set before the loader's Init, and the page manager starts last because its
        // pages come from that loader.
        eng::AssetBundle::setRoot(DUDIRUZ_BUNDLE_DIR);
        ASSERT_TRUE(Single<ABManagerDepend>::m_Instance()->Init({}));
        ASSERT_TRUE(Single<ABUIManagerDepend>::m_Instance()->Init({}));
    }
};

TEST_F(PackPagesTest, TheLoadingPageOpensCoversTheScreenAndCloses) {
    ABUIManagerDepend* ui = Single<ABUIManagerDepend>::m_Instance();
    // The plain base class is enough to run the page, since the test needs no behaviour of its
    // own.
    auto page = ui->OpenUI<UIBase>("UGUI_Loading", false, nullptr, 1.0f, true);
    ASSERT_TRUE(page);
    eng::GameObject* obj = page->resource.get();
    ASSERT_NE(obj, nullptr);
    auto* rt = dynamic_cast<eng::RectTransform*>(obj->transform());
    // transform() gives the general type, and the cast is null for an object without a rectangle.
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->anchorMin(), eng::Vec2::zero());
    EXPECT_EQ(rt->anchorMax(), eng::Vec2::one());
    auto* des = Extension::ExtFindChild(obj, "des");
    auto* cur = Extension::ExtFindChild(obj, "cur");
    ASSERT_NE(des, nullptr);
    ASSERT_NE(cur, nullptr);
    // These stop the test on a missing text, because the lines below dereference it.
    ASSERT_NE(des->GetComponent<eng::Text>(), nullptr);
    ASSERT_NE(cur->GetComponent<eng::Text>(), nullptr);
    EXPECT_EQ(des->GetComponent<eng::Text>()->text(), "Loading");
    EXPECT_FALSE(cur->gameObject()->activeSelf()) << "the step text shows only in debug builds";

    eng::Animator* anim = page->FindAnimator();
    ASSERT_NE(anim, nullptr);
    for (const char* state : {"Enter", "Exit", "Update"})
        EXPECT_TRUE(anim->HasState(0, state)) << state;

    // The animators advance after the page manager's tick, as in a frame.
    auto frame = [&] {
        ui->Update(1.0f / 60.0f);
        anim->Update(1.0f / 60.0f);
    };
    // At most one second of ticks: a page that does not settle fails the check below instead of
    // looping on.
    for (int i = 0; i < 60 && page->state != UIBase::UIState::None; ++i)
        frame();
    EXPECT_EQ(page->state, UIBase::UIState::None);
    int closed = 0;
    ui->CloseUI(
        "UGUI_Loading", false, false, [&] { ++closed; }, 1.0f);
    // Stops on the tick that fires the callback, by which the page must also be inactive.
    for (int i = 0; i < 60 && !closed; ++i)
        frame();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ui->CheckIsActive("UGUI_Loading"));
}

TEST_F(PackPagesTest, TheToastTemplateHasAGroupAndAText) {
    ABManagerDepend* ab = Single<ABManagerDepend>::m_Instance();
    ab->LoadAssetBundle("ui/tips", false, false);
    auto tips = ab->GetResource<eng::GameObject>("ui/tips", "tips", false);
    ASSERT_TRUE(tips);
    EXPECT_NE(tips->GetComponent<eng::CanvasGroup>(), nullptr);
    // The text is looked up by the child's name, so renaming "des" in the template would break the
    // toast.
    eng::GameObject* des = tips->FindChild("des");
    ASSERT_NE(des, nullptr);
    EXPECT_NE(des->GetComponent<eng::Text>(), nullptr);
}

}  // namespace
