#pragma once
// The app-tracking warm-up page: a title, a description, a privacy-policy link and one button that
// closes the page and asks for the system's tracking prompt.
#include "game/frame/UIBase.h"

class UGUI_AttPanel : public UIBase {
public:
    // System-language codes that the development key U steps through, from its second press on.
    static constexpr int kLanguageCycle[7] = {6, 10, 22, 23, 15, 14, 28};

    void Init() override;
    void Run(float SecTime) override;
    // The animation shrinks on screens narrower than 9:16, again after a resize.
    void OnScreenResize() override;
    void ClickBtn();
    // Text 1130 with the two-character sequences \n and \r turned into a line break and a return.
    static std::string TitleText(const std::string& raw);

    int languageKeyCount = 0;
    eng::Vec3 showBackScale{1.0f, 1.0f, 1.0f};  // the template's, kept on screens at least as wide as 9:16
};
