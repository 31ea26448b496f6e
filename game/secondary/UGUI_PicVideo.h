#pragma once
// The picture offer: one watched rewarded video unlocks one picture and opens it for colouring. No screen of
// the game opens it; it answers the ad-wait page's requester 1.
#include "engine/ui/image.h"
#include "game/secondary/VideoOfferPage.h"

class PNGPacket;

class UGUI_PicVideo : public VideoOfferPage {
public:
    UGUI_PicVideo();

    void Init() override;
    void OnEnter(const ObjectList& paras) override;

    PNGPacket* mAimPacket = nullptr;
    eng::Ref<eng::Image> mAimImage;

protected:
    void Grant() override;
};
