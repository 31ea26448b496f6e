#pragma once
// Development behaviours of the cross-promotion, each in a scene of its own (content/scenes/promlet_*.scene.json);
// nothing in the game makes or uses them.
#include <memory>

#include "engine/anim/skeleton_graphic.h"
#include "engine/core/core.h"
#include "engine/render/material.h"

namespace promletsdk {

// The library's own harness for the window and the playable promotion: buttons "HideFullBtn", "ShowWindowBtn"
// and "ShowFullBtn" below its object, development keys A to G.
class test : public eng::Component {
public:
    eng::Ref<eng::Transform> mWindowPromletParent;
    eng::Ref<eng::GameObject> mWindowPromletObject;
    eng::Vec3 mWindowPromletPos{0, 0, 0};
    bool mCanShowWindowPromlet = false;
    bool mCanShowBigPromlet = false;

    void Start() override;
    void Update() override;

    void InitPromlet();
    void ShowWindowPromlet(eng::Transform* parent, eng::Vec3 position);
    void ShowFullPromlet() { mCanShowBigPromlet = true; }
    void HidePromlet();
    // One frame of the requests.
    void UpdateShowPromlet();

    static void OnSmallPromletClick(const std::string& name, const std::string& iosAppID);
    static void OnBigPromletClick(const std::string& name, const std::string& iosAppID);
    static int IsInstallApp(const std::string& packagename);
    void OnPromletClose(const std::string& name, const std::string& iosAppID);
};

}  // namespace promletsdk

// Swaps the skeletal animation of `sk` by key: A gives it data and mat, S data2 and mat2.
class PromletTest : public eng::Component {
public:
    eng::Ref<eng::SkeletonGraphic> sk;
    std::shared_ptr<eng::SkeletonDataAsset> data, data2;
    std::shared_ptr<eng::Material> mat, mat2;

    void Update() override;
    void Apply(const std::shared_ptr<eng::SkeletonDataAsset>& d, const std::shared_ptr<eng::Material>& m);
};
