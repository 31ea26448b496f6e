/*
 * Counts the delay down, then polls each frame until a rewarded video is ready; it ends then even
 * if the page is not open.
 */
#include "game/colouring/NormalEvent_Prop_Check.h"

#include "game/colouring/UGUI_NormalRun.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/services/LineAdsManager.h"

bool NormalEvent_Prop_Check::Run(float SecTime) {
    if (mTime > 0.0f) {
        mTime -= SecTime;
        return false;
    }
    if (!Single<LineAdsManager>::m_Instance()->CheckReward("")) return false;
    if (auto page = Single<ABUIManagerDepend>::m_Instance()->GetUI<UGUI_NormalRun>("UGUI_NormalRun"))
        page->PropVideoPlay();
    return true;
}
