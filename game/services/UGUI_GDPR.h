#pragma once
// The game's own consent page, asked for by the native consent dialog: a sentence with links to the
// privacy policy and the terms of service, and one OK button that reports consent to the native SDK.
// No other button; the back key does nothing here.
#include "game/frame/UIBase.h"

class UGUI_GDPR : public UIBase {
public:
    // The sentence of "board/title" as marked-up text; the template shows it with each link replaced
    // by its label.
    static std::string TitleMarkup();

    void Init() override;
    void OnEnter(const ObjectList& paras) override;
    void Run(float SecTime) override { (void)SecTime; }
    void ClickOk();
};
