/*
 * Waits up to five seconds for a rewarded ad and reports the result to the page that asked. Run
 * polls the requester's placement until an ad is ready or the time is up; the page then closes,
 * and Close's callback tells the offer page through CallBack. The timer's started flag also means
 * "still waiting": OnEnter raises it, and each outcome lowers it before closing, so later runs do
 * not close the page again.
 */
#include "game/secondary/UGUI_VideoLoading.h"

#include "engine/core/log.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/secondary/VideoOfferPage.h"
#include "game/services/LineAdsManager.h"

namespace {

struct Requester {
    const std::string* placement;
    const char* page;
};

const Requester* RequesterOf(int comeFrom) {
    static const Requester table[] = {
        {&LineAdsManager::Placement_Reward_HomePic, "UGUI_PicVideo"},
        {&LineAdsManager::Placement_Reward_PaintPot, "UGUI_PaintPot"},
        {&LineAdsManager::Placement_Reward_PaintPot, "UGUI_PaintBoom"},
        {&LineAdsManager::Placement_Reward_Imp, "UGUI_ImpVideo"},
    };
    // Codes start at 1 and the table at 0: code 3 picks table[2], the UGUI_PaintBoom entry. A code
    // outside 1 to 4 gives null.
    return comeFrom >= 1 && comeFrom <= 4 ? &table[comeFrom - 1] : nullptr;
}

bool IsShown(const UIBase& page) {
    // An active object is not enough: a page in one of the exit or destroy states counts as gone.
    return page.resource && page.resource->activeSelf() && page.state != UIBase::UIState::Exit &&
           page.state != UIBase::UIState::Destroy && page.state != UIBase::UIState::DontDestroy;
}

}  // namespace

void UGUI_VideoLoading::Init() {
    timer = clTimerBetweenValue(5.0f, 0.0f, 1.0f, false);
}

void UGUI_VideoLoading::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    ComeFrom = ObjectListGet<int>(paras, 0).value_or(0);
    timer.reset();
    timer.mbIsStarted = true;
}

void UGUI_VideoLoading::Run(float SecTime) {
    if (!timer.isHaveStart()) return;
    const Requester* requester = RequesterOf(ComeFrom);
    if (!requester) {
        eng::Log::warning("ad-wait page: no requester " + std::to_string(ComeFrom));
        timer.mbIsStarted = false;
        Close(false, false, nullptr, 1.0f);
        return;
    }
    // A copy for the callbacks, which then do not depend on this closing page.
    const int comeFrom = ComeFrom;
    // Asked before the timer moves on, so an ad that is ready on the last run still wins over the
    // timeout.
    if (Single<LineAdsManager>::m_Instance()->CheckReward(*requester->placement)) {
        timer.mbIsStarted = false;
        Close(false, false, [comeFrom] { CallBack(comeFrom, true); }, 1.0f);
        return;
    }
    timer.fRun(SecTime);
    if (!timer.isFinished()) return;
    timer.mbIsStarted = false;
    Close(false, false, [comeFrom] { CallBack(comeFrom, false); }, 1.0f);
}

void UGUI_VideoLoading::CallBack(int requester, bool ready) {
    const Requester* r = RequesterOf(requester);
    std::shared_ptr<UIBase> page = r ? Single<ABUIManagerDepend>::m_Instance()->Find(r->page) : nullptr;
    if (!page || !IsShown(*page)) {
        eng::Log::info("ad-wait page: the offer page has closed; nothing to call back");
        return;
    }
    // Find gives a plain UIBase; a page that is not a VideoOfferPage is left alone.
    auto offer = std::dynamic_pointer_cast<VideoOfferPage>(page);
    if (!offer) return;
    if (ready)
        offer->AfterLoadingThenWatchVideo();
    else
        offer->AfterLoadingThenFailed();
}
