#pragma once
// The import offer: once the player owns an imported picture, one more photo import costs one watched
// rewarded video.
#include "game/secondary/VideoOfferPage.h"

class UGUI_ImpVideo : public VideoOfferPage {
public:
    UGUI_ImpVideo();

    void OnEnter(const ObjectList& paras) override;
    void Run(float SecTime) override;
    void Back() override;

protected:
    void Grant() override;
};
