#pragma once
// What the buy page and the coin guide page share: a video for coins. Its button locks the page and arms a
// 4 s automatic unlock (the coin videos may start nothing, and the page must not stay locked); a watched
// video closes the page at once, pays the video's coins and shows them on the claim page.
#include "game/frame/UIBase.h"

class CoinVideoPage : public UIBase {
public:
    // `source`: the rewarded-video source of the page; `claimFrom`: its come-from on the claim page.
    CoinVideoPage(int source, int claimFrom) : source_(source), claimFrom_(claimFrom) {}

    void Init() override;
    void Destroy() override;

    void WatchVideoSuccess();
    void WatchVideoUnSuccess();
    // The picture the coins are for.
    virtual int PictureId() const = 0;

protected:
    // Lock, the automatic unlock, and the video when one is ready.
    void StartVideo();

private:
    const int source_;
    const int claimFrom_;
};
