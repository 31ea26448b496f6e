#pragma once
// Unlocks one picture for its coin price; short of coins it hands over to the coin guide page. Closing it
// unlocks the older gallery.
#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/secondary/CoinVideoPage.h"

class ImageTextCenter;

class UGUI_Buy : public CoinVideoPage {
public:
    UGUI_Buy();

    void Init() override;
    // paras: the picture id.
    void OnEnter(const ObjectList& paras) override;
    void Run(float SecTime) override;
    int PictureId() const override { return id; }

    void ClickVideo();
    void ClickClose();
    void ClickBuy();

    int id = 0;
    eng::Ref<eng::Text> goldNum;
    eng::Ref<eng::Text> picPrice;
    eng::Ref<eng::Image> gray;
    eng::Ref<ImageTextCenter> itc;
    eng::Ref<eng::GameObject> videoObj;

private:
    void ShowVideoButton();
};
