/*
 * Localizes the notice and turns a tap on the OK button or on the mask into a close followed by an
 * interstitial. OnEnter stores the event and the origin passed by the opener, and BackToSeeVideo
 * reads them to decide whether an ad follows and at which placement. The steps after the close run
 * in a callback that holds copies of both values, so they do not depend on the page.
 */
#include "game/services/UGUI_Ads.h"

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/services/LineAdsManager.h"
#include "game/services/NormalEvent_BigAd.h"
#include "game/services/SDKManager.h"
#include "game/state/LocalizationManager.h"
#include "game/toolkit/Extension.h"

void UGUI_Ads::Init() {
    if (!resource) return;
    std::weak_ptr<UIBase> weak = weak_from_this();
    for (const char* path : {"board/ok", "mask"}) {
        eng::Transform* t = Extension::ExtFindChild(resource.get(), path);
        if (!t) continue;
        Extension::AttachUGUIOnClick(t->gameObject(), [weak](eng::GameObject*) {
            auto page = std::static_pointer_cast<UGUI_Ads>(weak.lock());
            // The lock is tested before the sound is played, so a tap on a locked page is silent
            // as well as without effect.
            if (!page || page->CheckIsLock()) return;
            page->OpenBtnSound();
            page->BackToSeeVideo();
        });
    }
    ScaleToScreen();
    LocalizationManager* texts = Single<LocalizationManager>::m_Instance();
    const std::pair<const char*, int> labels[] = {{"board/title", 1059}, {"board/content", 1201}, {"board/ok/des", 1063}};
    for (const auto& [path, id] : labels)
        if (eng::Transform* t = Extension::ExtFindChild(resource.get(), path))
            if (auto* label = t->gameObject()->GetComponent<eng::Text>()) label->setText(texts->GetText(id));
}

void UGUI_Ads::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    // A parameter that cannot be read falls back to null or 0. A null event makes BackToSeeVideo
    // close without an ad, and 0 selects the back-home placement.
    normal = ObjectListGet<std::shared_ptr<NormalEvent_FirstPlayBigAd>>(paras, 0).value_or(nullptr);
    adsComeFrom = ObjectListGet<int>(paras, 1).value_or(0);
}

void UGUI_Ads::BackToSeeVideo() {
    // Opened with no event (a debug key) there is nothing to finish and no placement to show at: the
    // page only closes.
    if (!normal) {
        eng::Log::info("advert notice closed with no interstitial to show");
        Close(false, false, nullptr, 1.0f);
        return;
    }
    // The callback does not keep the event alive. If the event has gone by then, only its flag is
    // skipped; the timer reset and the interstitial still follow.
    std::weak_ptr<NormalEvent_FirstPlayBigAd> event = normal;
    const int from = adsComeFrom;
    Close(false, false,
          [event, from] {
              if (auto e = event.lock()) e->isfinished = true;
              Single<Global>::m_Instance()->ResetBigAdTimer();
              Single<SDKManager>::m_Instance()->ShowBigAdWithPlaceMent(
                  from == 1 ? LineAdsManager::Placement_BigAd_Entergame : LineAdsManager::Placement_BigAd_BackHome);
          },
          1.0f);
}
