#pragma once
// The reward fly of the prop-video offer on the in-game page: the offered tool's icon grows at the
// badge, flies to its tool button and shrinks, then that button's counter pops. The objects and curves
// come from the page template.
#include <functional>
#include <memory>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "game/toolkit/CurveMono.h"
#include "game/toolkit/QueueMovementContainer.h"
#include "game/toolkit/QueueMovementPos.h"
#include "game/toolkit/QueueMovementScale.h"

class UIMono_GetProp : public eng::Component {
public:
    eng::Ref<eng::GameObject> mRoot;
    eng::Ref<eng::Image> mPaintPot;
    eng::Ref<eng::Image> mPaintBoom;
    eng::Vec3 mOriginalPos;
    eng::Ref<CurveMono> mScaleMono;
    eng::Ref<CurveMono> mMoveMono;
    eng::Ref<CurveMono> mNumMono;
    eng::Ref<eng::GameObject> mPaintPotEndPos;
    eng::Ref<eng::GameObject> mPaintBoomEndPos;
    eng::Ref<eng::GameObject> mPaintPotNumDes;
    eng::Ref<eng::GameObject> mPaintBoomNumDes;
    eng::Ref<eng::GameObject> mBeginGameObject;
    std::unique_ptr<QueueMovementContainer> mContainer;
    std::shared_ptr<QueueMovementPos> tempPosEvent;
    std::shared_ptr<QueueMovementScale> numDesEvent;
    std::shared_ptr<QueueMovementScale> numDesEvent2;
    bool mIsPaintPot = false;
    // Runs at the top of the counter pop.
    std::function<void()> mFinishCallBack;

    void Start() override;
    void Update() override;

    void StartAnimation(bool isPaintPot);
    // Ends a fly at once: the icon hidden, the counters back at rest, no callback.
    void StopAnimation();
    bool IsPlaying() const { return mContainer && mContainer->mIsStart && !mContainer->mIsFinish; }

    static void registerType();

private:
    // The graph needs the template's objects, so it is made at the first start or fly, whichever comes first.
    void Build();
    eng::GameObject* EndObject() const { return (mIsPaintPot ? mPaintPotEndPos : mPaintBoomEndPos).get(); }
    eng::GameObject* NumObject() const { return (mIsPaintPot ? mPaintPotNumDes : mPaintBoomNumDes).get(); }
};
