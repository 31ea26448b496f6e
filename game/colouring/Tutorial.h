#pragma once
// A step-by-step tutorial: a TutorialScene opens the full-screen page "UGUI_Tutorial" (one skeletal hand,
// child "spine") and runs a queue of steps; each step shows the hand and ends when the game reports the step's
// check id. The owner sets `isStart`, calls Run every frame and Check with the ids it reaches; nothing in the
// game creates a scene yet, so the framework stays idle.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "engine/core/core.h"
#include "game/frame/BaseManager.h"
#include "game/frame/UIBase.h"
#include "game/toolkit/clTimerBetweenValue.h"

namespace eng {
class SkeletonGraphic;
}

class UGUI_Tutorial : public UIBase {
public:
    UGUI_Tutorial();

    eng::Ref<eng::SkeletonGraphic> sk;

    void Init() override;
    void OnEnter(const ObjectList& paras) override;
};

class TutorialStepBase {
public:
    TutorialStepBase(std::shared_ptr<UGUI_Tutorial> ui, int id) : ui(std::move(ui)), CheckID(id) {}
    virtual ~TutorialStepBase() = default;

    std::shared_ptr<UGUI_Tutorial> ui;
    int32_t CheckID = 0;

    bool Check(int id) const { return id == CheckID; }
    virtual void Enter() {}
    virtual void Run(float SecTime) { (void)SecTime; }
    virtual void Exit() {}
};

// Fades the hand in over half a second while it plays "click" in a loop.
class TutorialStep1 : public TutorialStepBase {
public:
    TutorialStep1(std::shared_ptr<UGUI_Tutorial> ui, int id);

    eng::Ref<eng::SkeletonGraphic> sk;
    int32_t curStep = 1;
    clTimerBetweenValue btv{0.5f, 0.0f, 1.0f};

    void Enter() override;
    void Run(float SecTime) override;
};

class TutorialStep2 : public TutorialStep1 {
public:
    using TutorialStep1::TutorialStep1;
};

class TutorialScene {
public:
    TutorialScene();

    std::function<void()> finishCB;
    std::deque<std::unique_ptr<TutorialStepBase>> Queue;
    eng::Ref<eng::SkeletonGraphic> sk;
    bool isStart = false;
    int32_t curStep = 0;

    void Run(float SecTime);
    // True when this check finished the last step.
    bool Check(int id);
};

class GuideMaskManager : public BaseManager<GuideMaskManager> {
public:
    eng::Ref<eng::GameObject> root;
    bool Init(const ObjectList& pParas) override { return BaseManager<GuideMaskManager>::Init(pParas); }
};
