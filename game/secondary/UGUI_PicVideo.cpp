/*
 * Adapts VideoOfferPage to a single picture: OnEnter looks the picture up by id and shows its grey
 * sprite, and Grant hands it over and leads on to colouring. Grant works on the packet that
 * OnEnter stored, so the page must have been entered first.
 */
#include "game/secondary/UGUI_PicVideo.h"

#include "game/colouring/DudiRuzManager.h"
#include "game/colouring/PNGPacket.h"
#include "game/colouring/PngManager.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/services/LineAdsManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/Extension.h"

UGUI_PicVideo::UGUI_PicVideo()
    : VideoOfferPage({&LineAdsManager::Placement_Reward_HomePic,
                      5,
                      1,
                      {{"board/title", 1028}, {"board/video/des1", 1031}, {"board/video/des2", 1032}}}) {}

void UGUI_PicVideo::Init() {
    VideoOfferPage::Init();
    if (eng::Transform* gray = Extension::ExtFindChild(resource.get(), "board/gray"))
        mAimImage = gray->gameObject()->GetComponent<eng::Image>();
}

void UGUI_PicVideo::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    const int id = ObjectListGet<int>(paras, 0).value_or(0);
    mAimPacket = Single<PngManager>::m_Instance()->GetPNGPacket(id);
    // An id without a packet clears the sprite, so the picture of an earlier opening does not stay
    // on show.
    if (mAimImage) mAimImage->setSprite(mAimPacket ? mAimPacket->graySprite : nullptr);
}

void UGUI_PicVideo::Grant() {
    if (!mAimPacket) {
        UnLock();
        return;
    }
    // Copied by value, so the two nested callbacks need neither this page nor the packet: the
    // first closes the home page, the second starts the game.
    const int id = mAimPacket->PNGID;
    PlayerData* player = Single<PlayerData>::m_Instance();
    player->BuyPic(id);
    mAimPacket->SetLoaded();
    player->SaveData();
    Close(
        false, false,
        [id] {
            Single<ABUIManagerDepend>::m_Instance()->CloseUI(
                "UGUI_Home", false, false, [id] { Single<DudiRuzManager>::m_Instance()->StartNormalGame(id, false); },
                1.0f);
        },
        1.0f);
}
