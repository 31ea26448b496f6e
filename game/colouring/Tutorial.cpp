/*
 * Opens the tutorial page and works through a queue of steps, of which only the front one runs.
 * Check moves the queue on: a matching id exits and removes the front step, then enters the next
 * one or, when none is left, calls finishCB. The hand starts transparent and is faded in by Run,
 * so it stays unseen until the owner sets isStart.
 */
#include "game/colouring/Tutorial.h"

#include "engine/anim/skeleton_graphic.h"
#include "engine/core/log.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/toolkit/Extension.h"

namespace {
const char* const kPage = "UGUI_Tutorial";
}

UGUI_Tutorial::UGUI_Tutorial() { AllLockCount = 3; }

void UGUI_Tutorial::Init() {
    eng::Transform* spine = resource ? Extension::ExtFindChild(resource.get(), "spine") : nullptr;
    if (spine) sk = spine->gameObject()->GetComponent<eng::SkeletonGraphic>();
    if (!sk) eng::Log::warning("UGUI_Tutorial: no skeletal hand at spine");
}

void UGUI_Tutorial::OnEnter(const ObjectList& paras) { UIBase::OnEnter(paras); }

TutorialStep1::TutorialStep1(std::shared_ptr<UGUI_Tutorial> page, int id) : TutorialStepBase(std::move(page), id) {
    if (ui) sk = ui->sk;
    Extension::SetAlpha(sk.get(), 0.0f);
}

void TutorialStep1::Enter() {
    if (sk && sk->AnimationState()) sk->AnimationState()->SetAnimation(0, "click", true);
}

void TutorialStep1::Run(float SecTime) {
    // Once the fade is over curStep is 2 and further calls return here.
    if (curStep != 1) return;
    Extension::SetAlpha(sk.get(), btv.fRun(SecTime));
    if (btv.isFinished()) {
        if (sk) sk->timeScale = 1.0f;
        curStep = 2;
    }
}

TutorialScene::TutorialScene() {
    ABUIManagerDepend* pages = Single<ABUIManagerDepend>::m_Instance();
    auto page = pages->OpenUI<UGUI_Tutorial>(kPage, false, nullptr, 1.0f, true);
    pages->PushUp(kPage);
    Queue.push_back(std::make_unique<TutorialStep1>(page, 1));
    Queue.front()->Enter();
    isStart = false;
    // The scene's curStep holds the check id of the front step, not its place in the queue.
    curStep = Queue.front()->CheckID;
}

void TutorialScene::Run(float SecTime) {
    if (isStart && !Queue.empty()) Queue.front()->Run(SecTime);
}

bool TutorialScene::Check(int id) {
    if (Queue.empty() || !Queue.front()->Check(id)) return false;
    Queue.front()->Exit();
    Queue.pop_front();
    if (!Queue.empty()) {
        Queue.front()->Enter();
        curStep = Queue.front()->CheckID;
        return false;
    }
    if (finishCB) {
        auto cb = finishCB;  // the callback may drop this scene
        cb();
    }
    return true;
}
