#pragma once
// The main scene's entry point, on the board camera "Main Camera": starts the hub when the scene starts,
// hands it the frame time every frame, has the board draw its grid and numbers after the camera renders,
// and applies the focus rules (save on focus loss; the resume interstitial after 30 s away).
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/render/material.h"
#include "engine/ui/text.h"

class NumFontMono;

class GameMain : public eng::Component {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnPostRender() override;
    void OnApplicationFocus(bool focused) override;

    // The frame-rate text for a frame time; 0 for a frame time of zero or less (never infinity).
    static int FrameRateOf(float frameTime);

    eng::Ref<eng::Text> Fps;
    // The shader of the grid-line material, which is made from it when the scene sets none.
    std::string lineShader = "Unlit/Texture";
    std::shared_ptr<eng::Material> lineMaterial;
    std::shared_ptr<eng::Material> RectMaterial;
    eng::Color lineColor{0, 0, 0, 1};
    // The glyph sheet of the cell numbers: the scene's, else the NumFontMono on this object.
    eng::Ref<NumFontMono> numfontMono;
    eng::Ref<eng::GameObject> promletObj;
    // When the app last lost focus after the home was entered; the earliest date until then.
    eng::DateTime FocusOffTimer;

    static void RegisterType();
};
