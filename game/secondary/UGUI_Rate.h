#pragma once
// The rating dialog over the home page: one to five stars; four or five send the player to the store's
// rating pop-up, one to three turn to a page that offers a feedback mail. Rating or writing ends the
// prompts for good, closing the dialog ends them for the day. The back key does nothing here.
#include <array>
#include <string>

#include "engine/core/core.h"
#include "game/frame/UIBase.h"

class UGUI_Rate : public UIBase {
public:
    static constexpr int StarThreshold = 4;
    // Seconds between asking the native side and closing; timer track of that delay.
    static constexpr float CloseDelay = 1.5f;
    static constexpr int TimerTrack = 55;

    eng::Ref<eng::GameObject> page1;
    eng::Ref<eng::GameObject> page2;
    eng::Ref<eng::GameObject> starRoot;
    // The "light" of stars 1 to 5.
    std::array<eng::Ref<eng::GameObject>, 5> starList;

    void Init() override;
    void OnEnter(const ObjectList& paras) override;
    void LocalSet();
    void SetStars(int num);
    // Closes the dialog; once it is hidden the home takes input again.
    void Back();

    // Button handlers; each does nothing while the page is locked.
    void ClickStar(eng::GameObject* star);
    void ClickClose();
    void ClickEmail();

private:
    void BackLater(bool recordSuccess);
};
