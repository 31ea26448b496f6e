#pragma once
// Not enough coins for a picture: how many the player has and lacks, and a video for coins. Closing it
// goes back to the buy page.
#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "game/secondary/CoinVideoPage.h"

class UGUI_GuideCoins : public CoinVideoPage {
public:
    UGUI_GuideCoins();

    void Init() override;
    // paras: the picture id.
    void OnEnter(const ObjectList& paras) override;
    int PictureId() const override { return PicId; }

    void ClickClose();
    void ClickWatch();

    int PicId = 0;
    eng::Ref<eng::Text> curCoins;
    eng::Ref<eng::Text> picCoins;
    bool isWatchInThisTime = false;
};
