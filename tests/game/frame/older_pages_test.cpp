// The earlier page managers: templates from the resources folder or from bundles of the earlier bundle
// loader, and the order in which each hides a closed page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/resources.h"
#include "game/frame/ABManager.h"
#include "game/frame/UGUIManager.h"
#include "pages_fixture.h"
#include "support/temp_dir.h"

namespace {

using pages_test::PageTemplate;
using pages_test::RunningPage;

// Page name and its lower-case bundle name; the second gets the prefix "multi/" when the bundle is
// written.
const std::pair<std::string, std::string> kPages[] = {{"UGUI_Probe", "ugui_probe"}, {"UGUI_Running", "ugui_running"}};

// A running page that calls `onRun` once, from inside the manager's tick.
struct OpenerPage : RunningPage {
    std::function<void()> onRun;
    void Run(float SecTime) override {
        RunningPage::Run(SecTime);
        // The base Run comes first, so this tick is already counted when the callback opens
        // another page.
        if (!onRun) return;
        // Moved out and cleared before the call, so the callback cannot fire again and could even
        // set a new onRun. The explicit null is needed because a moved-from std::function has an
        // unspecified value.
        auto f = std::move(onRun);
        onRun = nullptr;
        f();
    }
};

// Puts the same two templates in a bundle folder and in a resources folder, so both managers can
// open the same pages and be compared.
class OlderPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::reset();
        eng::registerUiComponents();
        // Opened pages are parented under "Canvas/UI", so this pair exists before the managers are
        // initialised.
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        eng::GameObject::Create("UI", canvas)->AddComponent<eng::RectTransform>();
        std::filesystem::create_directories(resources.path() / "UGUI");
        for (const auto& [page, lower] : kPages) {
            folder.Bundle("multi/" + lower, {{page + ".prefab.json", PageTemplate(page)}});
            std::ofstream(resources.path() / "UGUI" / (page + ".prefab.json")) << PageTemplate(page);
        }
        // The old state is cleared before the new root is set; the templates are already on disk
        // by then.
        eng::Resources::reset();
        eng::Resources::setRoot(resources.path().string());
        // The bundle loader is initialised before the page managers, because the bundle one keeps
        // its bundles there.
        ASSERT_TRUE(Single<ABManager>::m_Instance()->Init({}));
        ASSERT_TRUE(ugui()->Init({}));
        ASSERT_TRUE(abui()->Init({}));
        for (const auto& [page, lower] : kPages)
            abui()->AddNameToABName(page, lower);
    }
    // The temporary folder goes away with the fixture, so the resources must not keep pointing at
    // it.
    void TearDown() override { eng::Resources::reset(); }
    static UGUIManager* ugui() { return Single<UGUIManager>::m_Instance(); }
    static ABUIManager* abui() { return Single<ABUIManager>::m_Instance(); }
    // Also false for a page without a resource, so it can be asked in any phase of a close.
    static bool Shown(const std::shared_ptr<UIBase>& page) { return page->resource && page->resource->activeSelf(); }

    bundles_test::BundleFolder folder;
    testing_support::TempDir resources;
};

// The same steps run for both managers. First tick: the opener runs once and opens the second
// page, which has 0 runs. Second tick: the opener reaches 2 and the new page 1. Ticking it early
// would give it 1 run in the first.
TEST_F(OlderPagesTest, APageOpenedDuringATickIsFirstTickedOnTheNextFrame) {
    // Hides the different OpenUI signatures of the two managers behind one shape.
    struct Manager {
        const char* name;
        std::function<std::shared_ptr<UIBase>(const char*, bool)> open;
        std::function<void()> tick;
    };
    const Manager managers[] = {
        {"UGUIManager",
         [](const char* n, bool opener) -> std::shared_ptr<UIBase> {
             // The two OpenUI calls return different pointer types, and the conditional needs one,
             // so both are cast to the base.
             return opener ? std::static_pointer_cast<UIBase>(ugui()->OpenUI<OpenerPage>(n, true, nullptr, 1.0f))
                           : std::static_pointer_cast<UIBase>(ugui()->OpenUI<RunningPage>(n, true, nullptr, 1.0f));
         },
         [] { ugui()->Update(1.0f / 60.0f); }},
        {"ABUIManager",
         [](const char* n, bool opener) -> std::shared_ptr<UIBase> {
             return opener ? std::static_pointer_cast<UIBase>(abui()->OpenUI<OpenerPage>(n, true, nullptr, 1.0f, true))
                           : std::static_pointer_cast<UIBase>(abui()->OpenUI<RunningPage>(n, true, nullptr, 1.0f, true));
         },
         [] { abui()->Update(1.0f / 60.0f); }},
    };
    for (const Manager& m : managers) {
        SCOPED_TRACE(m.name);
        auto opener = std::dynamic_pointer_cast<OpenerPage>(m.open("UGUI_Probe", true));
        ASSERT_TRUE(opener);
        std::shared_ptr<RunningPage> opened;
        // Captures by reference are enough here, since the callback fires inside the tick below,
        // while both variables still exist.
        opener->onRun = [&] { opened = std::dynamic_pointer_cast<RunningPage>(m.open("UGUI_Running", false)); };
        m.tick();
        ASSERT_TRUE(opened);
        EXPECT_EQ(opener->runs, 1);
        EXPECT_EQ(opened->runs, 0);
        m.tick();
        EXPECT_EQ(opened->runs, 1);
        EXPECT_EQ(opener->runs, 2);
    }
}

TEST_F(OlderPagesTest, ResourcePagesHideAfterTheirCallbacksAndDropTheirTemplateWhenDestroyed) {
    // Opened without the jump flag; a single Update is enough to bring the page to the Run state.
    auto page = ugui()->OpenUI<pages_test::ProbePage>("UGUI_Probe", false, nullptr, 1.0f);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->resource->parent(), eng::GameObject::Find("Canvas/UI"));
    ASSERT_EQ(ugui()->ResourceList.count("UGUI_Probe"), 1u);
    ugui()->Update(0.1f);
    EXPECT_EQ(page->state, UIBase::UIState::Run);

    bool shownInCallback = false;
    // Closes with the jump flag and without destroying. The callback records whether the page is
    // still active, and the page must be hidden once both Updates are through.
    ugui()->CloseUI("UGUI_Probe", true, false, [&] { shownInCallback = Shown(page); }, 1.0f);
    ugui()->Update(0.1f);
    ugui()->Update(0.1f);
    EXPECT_TRUE(shownInCallback) << "hidden only after the callbacks";
    EXPECT_FALSE(Shown(page));
    // Closing without destroying keeps the same page object for the next opening.
    EXPECT_EQ(ugui()->GetUI<pages_test::ProbePage>("UGUI_Probe"), page);

    ugui()->OpenUI<pages_test::ProbePage>("UGUI_Probe", true, nullptr, 1.0f);
    // With the destroy flag the page and its ResourceList entry both go, so the next OpenUI has to
    // build a different page, initialised once.
    ugui()->CloseUI("UGUI_Probe", true, true, nullptr, 1.0f);
    ugui()->Update(0.1f);
    ugui()->Update(0.1f);
    EXPECT_FALSE(ugui()->GetUI<UIBase>("UGUI_Probe"));
    EXPECT_EQ(ugui()->ResourceList.count("UGUI_Probe"), 0u);
    auto again = ugui()->OpenUI<pages_test::ProbePage>("UGUI_Probe", true, nullptr, 1.0f);
    ASSERT_TRUE(again);
    EXPECT_NE(again, page);
    EXPECT_EQ(again->inits, 1);
}

TEST_F(OlderPagesTest, BundlePagesHideBeforeTheirCallbacksAndReleaseTheirBundleWhenDestroyed) {
    auto page = abui()->OpenUI<pages_test::ProbePage>("UGUI_Probe", true, nullptr, 1.0f, true);
    ASSERT_TRUE(page);
    // A reference to the live dictionary, so the later count sees the release without fetching it
    // again.
    auto& bundles = Single<ABManager>::m_Instance()->mABDictionary;
    EXPECT_EQ(bundles.count("UGUI_Probe"), 1u) << "the bundle is kept under the page name";
    EXPECT_TRUE(abui()->CheckIsActive("UGUI_Probe"));

    // Starts as true, so the check below also fails if the callback does not run.
    bool shownInCallback = true;
    abui()->CloseUI("UGUI_Probe", true, false, [&] { shownInCallback = Shown(page); }, 1.0f);
    abui()->Update(0.1f);
    abui()->Update(0.1f);
    EXPECT_FALSE(shownInCallback) << "hidden before the callbacks";
    EXPECT_FALSE(abui()->CheckIsActive("UGUI_Probe"));

    // Raising or lowering a name without a page changes nothing.
    eng::GameObject* ui = eng::GameObject::Find("Canvas/UI");
    // Compared after the calls, to show that an unknown name creates no object under the UI root.
    const size_t children = ui->childCount();
    abui()->PushUp("UGUI_Nothing");
    abui()->PushDown("UGUI_Nothing");
    EXPECT_EQ(ui->childCount(), children);

    abui()->OpenUI<pages_test::ProbePage>("UGUI_Probe", true, nullptr, 1.0f, true);
    // Destroying must release the bundle in both places: the loader's entry under the page name
    // and the engine's own record under the path "multi/ugui_probe".
    abui()->CloseUI("UGUI_Probe", true, true, nullptr, 1.0f);
    abui()->Update(0.1f);
    abui()->Update(0.1f);
    EXPECT_FALSE(abui()->GetUI<UIBase>("UGUI_Probe"));
    EXPECT_EQ(bundles.count("UGUI_Probe"), 0u);
    EXPECT_EQ(eng::AssetBundle::FindLoaded("multi/ugui_probe"), nullptr);
}

}  // namespace
