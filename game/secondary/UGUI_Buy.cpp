/*
 * Sells one picture for coins. Entering takes the picture id from the first parameter and fills in
 * the balance, the price and the gray art; a tap on buy then either spends the coins at once or
 * closes this page and carries the same id on to the coin guide. The click handlers do nothing
 * while the page is locked. Closing and buying both unlock UGUI_Hall once the page has closed,
 * while the guide path does not.
 */
#include "game/secondary/UGUI_Buy.h"

#include "game/colouring/PngManager.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/secondary/SecondaryPages.h"
#include "game/secondary/UGUI_Coins.h"
#include "game/secondary/UGUI_GuideCoins.h"
#include "game/secondary/UGUI_VideoClaim.h"
#include "game/services/SDKManager.h"
#include "game/state/LocalizationManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/ImageTextCenter.h"
#include "game/toolkit/UIChildren.h"

namespace {
constexpr int kRewardBuy = 2;
}

UGUI_Buy::UGUI_Buy() : CoinVideoPage(kRewardBuy, UGUI_VideoClaim::FromBuy) {}

void UGUI_Buy::Init() {
    CoinVideoPage::Init();
    if (!resource) return;
    eng::GameObject* root = resource.get();
    goldNum = UIChildren::Find<eng::Text>(root, "board/title/coins");
    picPrice = UIChildren::Find<eng::Text>(root, "board/buy/price/des");
    gray = UIChildren::Find<eng::Image>(root, "board/gray");
    itc = UIChildren::Find<ImageTextCenter>(root, "board/buy/price");
    videoObj = UIChildren::Object(root, "board/video");
    AttachClick("board/video/click", &UGUI_Buy::ClickVideo);
    AttachClick("board/close/click", &UGUI_Buy::ClickClose);
    AttachClick("board/buy", &UGUI_Buy::ClickBuy);
    SecondaryPages::SetTexts(root, {{"board/title/des", 1028}, {"board/buy/des", 1030}});
    UIChildren::SetText(root, "board/video/des", LocalizationManager::m_Instance()->GetTextByFormat(1092, {Global::videoAward}));
    ScaleToScreen();
}

void UGUI_Buy::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    id = ObjectListGet<int>(paras, 0).value_or(0);
    const PngManager* store = PngManager::m_Instance();
    if (goldNum) goldNum->setText(std::to_string(PlayerData::m_Instance()->GetGoldNum()));
    if (gray) {
        gray->setSprite(store->GetGraySprite(id));
        // A picture without gray art switches the image off, so neither an empty image nor the
        // previous picture's art stays visible.
        gray->setEnabled(gray->sprite() != nullptr);
    }
    if (picPrice) picPrice->setText(std::to_string(store->GetCost(id)));
    if (itc) itc->Deal();
    ShowVideoButton();
}

void UGUI_Buy::ShowVideoButton() {
    if (videoObj) videoObj->SetActive(SDKManager::m_Instance()->CheckAwardVideo());
}

void UGUI_Buy::Run(float SecTime) {
    (void)SecTime;
    // Asked again on each run because a video can become available, or stop being so, while the
    // page is open.
    ShowVideoButton();
}

void UGUI_Buy::ClickVideo() {
    if (CheckIsLock()) return;
    StartVideo();
}

void UGUI_Buy::ClickClose() {
    if (CheckIsLock()) return;
    Close(false, false, [] { ABUIManagerDepend::m_Instance()->UnLockUI("UGUI_Hall"); }, 1.0f);
}

void UGUI_Buy::ClickBuy() {
    if (CheckIsLock()) return;
    const int price = PngManager::m_Instance()->GetCost(id);
    PlayerData* pd = PlayerData::m_Instance();
    const int picture = id;
    // Exactly enough is enough: at a price of 100, a balance of 100 buys and leaves 0, while 99
    // goes to the guide.
    if (pd->GetGoldNum() < price) {
        Close(false, false, [picture] {
            ABUIManagerDepend::m_Instance()->OpenUI<UGUI_GuideCoins>("UGUI_GuideCoins", false, nullptr, 1.0f, true,
                                                                     {picture});
        }, 1.0f);
        return;
    }
    pd->ChangeGold(-price);
    pd->BuyPic(picture);
    // Saved after both changes, so the payment and the picture are stored together.
    pd->SaveData();
    ABUIManagerDepend* pages = ABUIManagerDepend::m_Instance();
    // A running coin overlay repaints the counter from its own base, so without this the spent
    // coins would reappear there.
    if (pages->CheckIsActive("UGUI_Coins"))
        if (auto overlay = pages->GetUI<UGUI_Coins>("UGUI_Coins")) overlay->ReduceBase(price);
    Close(false, false, [] { ABUIManagerDepend::m_Instance()->UnLockUI("UGUI_Hall"); }, 1.0f);
}
