/*
 * Checks two pieces that are wired up but have no visible effect: a page whose buttons have click
 * handlers that leave it open, and an event that keeps running without finishing. The page is
 * built by hand from bare objects, with no game booted.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/frame/Global.h"
#include "game/secondary/UGUI_Video.h"
#include "game/toolkit/EventTriggerListener.h"

namespace {

TEST(VideoPage, FindsItsGreyImageAndAttachesTwoButtonsThatDoNothing) {
    eng::World::reset();
    eng::GameObject* root = eng::GameObject::Create("UGUI_Video");
    eng::GameObject* board = eng::GameObject::Create("board", root);
    auto* gray = eng::GameObject::Create("gray", board)->AddComponent<eng::Image>();
    // The close handler sits on the child "click", whereas "buy" carries its own.
    eng::GameObject* close = eng::GameObject::Create("click", eng::GameObject::Create("close", board));
    eng::GameObject* buy = eng::GameObject::Create("buy", board);
    auto page = std::make_shared<UGUI_Video>();
    // Set before Init, which has to find the image and buttons beneath this root.
    page->resource = eng::Ref<eng::GameObject>(root);
    page->Init();
    EXPECT_EQ(page->mGray.get(), gray);
    for (eng::GameObject* button : {close, buy}) {
        EventTriggerListener* listener = button->GetComponent<EventTriggerListener>();
        ASSERT_TRUE(listener && listener->onClick) << button->name();
        listener->onClick(button);
        EXPECT_TRUE(root->activeSelf()) << "nothing happens";
    }
    eng::World::reset();
}

TEST(PushVideoEvent, WaitsForAPushVideoThatNeverComes) {
    Global* g = Single<Global>::m_Instance();
    // Raised beforehand so that the last check would notice the event clearing it.
    g->resumeNeedPlayBigAd = true;
    NormalEvent_AutoPlayPushVideo event;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(event.Run(0.1f));
    EXPECT_TRUE(g->resumeNeedPlayBigAd) << "the resume interstitial stays armed";
}

}  // namespace
