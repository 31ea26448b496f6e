#pragma once
// What the two tool offer pages share: a rewarded video grants the tool, selects it on the in-game page
// and resumes the game; closing resumes it without a reward. The video itself (lock, ad-wait page, the
// safety rule of the automatic unlock) is the offer pattern of VideoOfferPage.
#include <string>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "game/secondary/VideoOfferPage.h"

class UGUI_NormalRun;

class ToolOfferPage : public VideoOfferPage {
public:
    // What differs between the pot page and the boom page.
    struct Offer {
        int titleTextId = 0;
        int rewardSource = 0;      // rewarded-video source of this page
        int waitRequester = 0;     // requester code of the ad-wait page
        const char* shouldEvent;   // Firebase event on entry
        const char* fillEvent;     // Firebase event on a close while a video is ready
        const char* watchedEvent;  // Firebase event on a watched video, or null
        const char* location;      // video opportunity location
        bool isPaintPot;           // the tool offered: paint pots, else paint booms
    };

    explicit ToolOfferPage(const Offer& offer);

    void Init() override;
    void OnEnter(const ObjectList& paras) override;
    void Back() override;

    void UpdateVideoBtn();
    void LocalSet();

    eng::Ref<eng::Image> videoBtnImage;
    eng::Color videoActiveColor{72.0f / 255.0f, 191.0f / 255.0f, 56.0f / 255.0f, 1.0f};
    eng::Color videoInActiveColor{141.0f / 255.0f, 141.0f / 255.0f, 141.0f / 255.0f, 1.0f};

protected:
    virtual int RewardCount() const = 0;
    // Grants the tools on the in-game page and selects the tool there.
    virtual void Award(UGUI_NormalRun& run) = 0;
    void Grant() override;
    void GrantWhenClosed() override;
    // The page name, "UGUI_" + name.
    std::string PageName() const { return "UGUI_" + name; }

private:
    const Offer& tool_;
};
