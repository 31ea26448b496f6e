/*
 * Builds a scene with a Canvas/UI object, writes page bundles to a folder and starts the bundle
 * manager, then the page manager, on them. The page classes count the hooks the page manager
 * calls, so a test opens or closes a page, advances it with Tick and compares counters, state and
 * loaded bundles. Both managers are singletons that the fixture reaches through raw pointers and
 * does not own.
 */
#pragma once
// A scene with "Canvas/UI" and page bundles for the page manager tests, and pages that count what the
// manager calls on them.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bundles_fixture.h"
#include "engine/core/core.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/ABUIManagerDepend.h"

namespace pages_test {

// OnEnter and OnExit run the UIBase version before they count, so the base keeps its part of the
// work; Init and virtualEnter only count.
struct ProbePage : UIBase {
    int inits = 0;
    int enters = 0;
    int virtualEnters = 0;
    int exits = 0;
    void Init() override { ++inits; }
    void OnEnter(const ObjectList& paras) override {
        UIBase::OnEnter(paras);
        ++enters;
    }
    void OnExit(const ObjectList& paras) override {
        UIBase::OnExit(paras);
        ++exits;
    }
    void virtualEnter(const ObjectList& paras) override {
        (void)paras;
        ++virtualEnters;
    }
};

// A page with per-frame work: it stays in Run and is ticked every frame.
struct RunningPage : ProbePage {
    int runs = 0;
    void Run(float SecTime) override {
        (void)SecTime;
        ++runs;
    }
};

// Shares only UIBase with ProbePage, so a page of one class cannot be cast to the other.
struct OtherPage : UIBase {};

// The sizeDelta is not zero, so a page that ends with zero offsets proves that opening it reset
// the layout.
inline std::string PageTemplate(const std::string& name) {
    return R"({"name": ")" + name + R"(", "layer": "UI", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [10, 10]}],
        "children": [{"name": "board", "layer": "UI"}]})";
}

class PagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::reset();
        eng::registerUiComponents();
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        eng::GameObject* ui = eng::GameObject::Create("UI", canvas);
        ui->AddComponent<eng::RectTransform>();
        std::map<std::string, std::vector<std::string>> manifest;
        for (const char* page : {"UGUI_Probe", "UGUI_Running", "UGUI_Other", "UGUI_Loading"}) {
            std::string lower = Lower(page);
            manifest["multi/" + lower] = {};
            folder.Bundle("multi/" + lower, {{std::string(page) + ".prefab.json", PageTemplate(page)}});
        }
        // The bundle exists but holds no UGUI_Empty.prefab.json, so opening this page gets past
        // the name table and fails on the template.
        manifest["multi/ugui_empty"] = {};
        folder.Bundle("multi/ugui_empty", {{"other.txt", "no template"}});
        folder.Manifest(manifest);
        ab = Single<ABManagerDepend>::m_Instance();
        ASSERT_TRUE(ab->Init({}));
        ui_ = Single<ABUIManagerDepend>::m_Instance();
        ASSERT_TRUE(ui_->Init({}));
        // UGUI_Loading is left out because the manager's own table already has a row for it.
        for (const char* page : {"UGUI_Probe", "UGUI_Running", "UGUI_Other", "UGUI_Empty"})
            ui_->AddNameToABName(page, Lower(page));
    }
    static std::string Lower(std::string s) {
        // tolower is undefined for negative values other than EOF, hence the step through unsigned
        // char.
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    void Tick(int n = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            ui_->Update(dt);
    }
    bool BundleLoaded(const std::string& key) const { return ab->mABDictionary.count(key) != 0; }
    std::shared_ptr<ProbePage> OpenProbe(std::function<void()> cb = nullptr, bool jump = false) {
        return ui_->OpenUI<ProbePage>("UGUI_Probe", jump, std::move(cb), 1.0f, true);
    }

    bundles_test::BundleFolder folder;
    ABManagerDepend* ab = nullptr;
    ABUIManagerDepend* ui_ = nullptr;
};

}  // namespace pages_test
