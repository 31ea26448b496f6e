/*
 * Returns false while thumbnail jobs hold it back, and returns true once it has asked both pages
 * to close.
 */
#include "game/secondary/import/NormalEvent_AutoEnterImp.h"

#include "engine/core/log.h"
#include "game/colouring/DudiRuzManager.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/home/ThreadLoadManager.h"

bool NormalEvent_AutoEnterImp::Run(float SecTime) {
    waited += SecTime;
    if (Single<ThreadLoadManager>::m_Instance()->GetCurLoadQueueCount() > 0) {
        if (waited < MaxWaitSeconds) return false;
        eng::Log::warning("the thumbnail loader is still busy; the imported picture opens anyway");
    }
    ABUIManagerDepend* pages = Single<ABUIManagerDepend>::m_Instance();
    pages->CloseUI("UGUI_Wait", false, false, nullptr, 1.0f);
    // Colouring starts from the home page's close callback, so impCurId is read at that moment;
    // ClickFinishDone has set it before queuing this event.
    pages->CloseUI("UGUI_Home", false, false,
                   [] { Single<DudiRuzManager>::m_Instance()->StartNormalGame(Single<Global>::m_Instance()->impCurId, false); },
                   1.0f);
    return true;
}
