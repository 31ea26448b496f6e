#pragma once
// What the picture and import offer pages share: the watch button asks for a rewarded video (or waits for one
// on the ad-wait page), the page stays locked while the video plays, and the reward is granted once per video
// asked for, by the native result or by the safety rule when the automatic unlock after 4 s finds no result
// and 18 s of clock time since the start. A result that comes after the page has closed goes to
// GrantWhenClosed, which grants nothing unless the page says otherwise.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/frame/UIBase.h"

class VideoOfferPage : public UIBase {
public:
    struct Offer {
        const std::string* placement = nullptr;  // advert placement of the watch button
        int rewardSource = 0;                    // rewarded-video source of this page
        int waitRequester = 0;                   // requester number of the ad-wait page
        std::vector<std::pair<const char*, int>> texts;
    };

    explicit VideoOfferPage(Offer offer) : offer_(std::move(offer)) {}

    void Init() override;
    void Destroy() override;
    void Run(float SecTime) override;

    void AfterLoadingThenWatchVideo();
    void AfterLoadingThenFailed();
    void WatchVideoSuccess();
    void WatchVideoUnSuccess();
    virtual void Back();

    // Open and not closing.
    bool IsShown() const;
    // A video was asked for and has not answered yet.
    bool isWaitVideo = false;

protected:
    // Closes the page and hands out the reward.
    virtual void Grant() = 0;
    // A watched video whose page has closed meanwhile.
    virtual void GrantWhenClosed() {}
    void ClickVideo();
    const Offer offer_;
};
