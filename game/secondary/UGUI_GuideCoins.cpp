/*
 * Tells the player how many coins are missing for one picture and offers a video to earn some. The
 * picture id comes in on entry, yields the price for the texts and goes back to UGUI_Buy on
 * closing, so the player returns to the same picture. Watching uses the video start inherited from
 * CoinVideoPage, or shows a tip when no video is available.
 */
#include "game/secondary/UGUI_GuideCoins.h"

#include "game/colouring/PngManager.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/secondary/SecondaryPages.h"
#include "game/secondary/UGUI_Buy.h"
#include "game/secondary/UGUI_VideoClaim.h"
#include "game/services/SDKManager.h"
#include "game/state/LocalizationManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/TipsManager.h"
#include "game/toolkit/UIChildren.h"

namespace {
constexpr int kRewardGuideCoins = 1;
constexpr int kTextEarn = 1301;
constexpr int kTextCurrent = 1303;
constexpr int kTextMissing = 1304;
constexpr int kTextNoVideo = 1305;
}  // namespace

UGUI_GuideCoins::UGUI_GuideCoins() : CoinVideoPage(kRewardGuideCoins, UGUI_VideoClaim::FromGuideCoins) {}

void UGUI_GuideCoins::Init() {
    CoinVideoPage::Init();
    if (!resource) return;
    eng::GameObject* root = resource.get();
    curCoins = UIChildren::Find<eng::Text>(root, "board/content1");
    picCoins = UIChildren::Find<eng::Text>(root, "board/content2");
    AttachClick("board/close/click", &UGUI_GuideCoins::ClickClose);
    AttachClick("board/watch", &UGUI_GuideCoins::ClickWatch);
    SecondaryPages::SetTexts(root, {{"board/title", 1029}, {"board/watch/des", 1031}});
    // The reward amount is put into the text once, when the page is built, unlike the two coin
    // texts, which are filled in on each entry.
    UIChildren::SetText(root, "board/content3",
                        LocalizationManager::m_Instance()->GetTextByFormat(kTextEarn, {Global::videoAward}));
    ScaleToScreen();
}

void UGUI_GuideCoins::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    PicId = ObjectListGet<int>(paras, 0).value_or(0);
    const int coins = PlayerData::m_Instance()->GetGoldNum();
    const int price = PngManager::m_Instance()->GetCost(PicId);
    const LocalizationManager* texts = LocalizationManager::m_Instance();
    if (curCoins) curCoins->setText(texts->GetTextByFormat(kTextCurrent, {coins}));
    // The shortfall, not the price: with 40 coins and a price of 100 it reads 60. The buy page
    // comes here only when the price exceeds the balance, so the number is positive on that path.
    if (picCoins) picCoins->setText(texts->GetTextByFormat(kTextMissing, {price - coins}));
    isWatchInThisTime = false;
}

void UGUI_GuideCoins::ClickClose() {
    if (CheckIsLock()) return;
    // Copied, so the action that runs after closing does not depend on this page.
    const int id = PicId;
    Close(false, false, [id] {
        ABUIManagerDepend::m_Instance()->OpenUI<UGUI_Buy>("UGUI_Buy", false, nullptr, 1.0f, true, {id});
    }, 1.0f);
}

void UGUI_GuideCoins::ClickWatch() {
    if (CheckIsLock()) return;
    // Set before availability is checked, so it records that the player asked for a video, not
    // that one was shown.
    isWatchInThisTime = true;
    if (SDKManager::m_Instance()->CheckAwardVideo()) {
        StartVideo();
        return;
    }
    // The page stays open under the tip, so the player can try again or close it.
    TipsManager::m_Instance()->Add(LocalizationManager::m_Instance()->GetText(kTextNoVideo), 1.2f, true, -60.0f,
                                   60.0f, 1.0f, 0.0f, 0.8f);
}
