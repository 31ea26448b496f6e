/*
 * Builds one movement queue of four linked steps (grow, flight, pop, settle) and replays it for
 * each reward fly. StartAnimation records the tool and restarts the queue, and Update advances it
 * by the frame time. The step callbacks read mIsPaintPot when they run, so the one graph serves
 * both tools.
 */
#include "game/colouring/UIMono_GetProp.h"

namespace {

// A missing object yields a default Vec3 rather than a failure, so an unset reference does not
// stop the fly.
eng::Vec3 WorldOf(const eng::GameObject* obj) {
    return obj ? obj->transform()->position() : eng::Vec3{};
}

eng::Vec3 Uniform(float s) {
    return {s, s, s};
}

}  // namespace

void UIMono_GetProp::Start() {
    Build();
}

void UIMono_GetProp::Build() {
    // Later calls end here, so the callbacks are wired once and the kept event pointers stay the
    // ones inside the container.
    if (mContainer) return;
    if (eng::GameObject* root = mRoot.get()) {
        root->transform()->setLocalPosition(mOriginalPos);
        root->SetActive(false);
    }
    eng::GameObject* root = mRoot.get();
    auto grow = std::make_shared<QueueMovementScale>(root, Uniform(0.0f), Uniform(2.5f), 0.3f, false, mScaleMono.get());
    // Both end points are placeholders; the callback on grow sets the real ones before the flight.
    tempPosEvent =
        std::make_shared<QueueMovementPos>(root, false, eng::Vec3{}, eng::Vec3{}, 0.7f, false, mMoveMono.get());
    auto shrink = std::make_shared<QueueMovementScale>(root, Uniform(2.5f), Uniform(1.0f), 0.7f, false);
    numDesEvent =
        std::make_shared<QueueMovementScale>(nullptr, Uniform(0.6f), Uniform(0.9f), 0.15f, false, mNumMono.get());
    numDesEvent2 =
        std::make_shared<QueueMovementScale>(nullptr, Uniform(0.9f), Uniform(0.6f), 0.15f, false, mNumMono.get());

    // World positions are taken when the growth ends, not at build time, because the target
    // depends on the tool of the current fly and the objects may have moved since.
    grow->SetFinishCallBack([this] { tempPosEvent->ResetPos(WorldOf(mBeginGameObject.get()), WorldOf(EndObject())); });

    auto first = std::make_shared<QueueMovementItem>();
    first->AddEvent(grow);
    auto flight = first->AddNext();
    // Move and shrink share one step and both last 0.7, so the icon goes from scale 2.5 to 1 while
    // it travels.
    flight->AddEvent(tempPosEvent);
    flight->AddEvent(shrink);
    flight->SetFinishCallBack([this] {
        // The counter events were made without a target; they get the current tool's counter here,
        // before the pop scales it from 0.6 to 0.9 and the settle brings it back.
        numDesEvent->ResetGameObject(NumObject());
        numDesEvent2->ResetGameObject(NumObject());
        if (eng::GameObject* r = mRoot.get()) r->SetActive(false);
    });
    auto pop = flight->AddNext();
    pop->AddEvent(numDesEvent);
    pop->SetFinishCallBack([this] {
        if (mFinishCallBack) mFinishCallBack();
    });
    auto settle = pop->AddNext();
    settle->AddEvent(numDesEvent2);
    mContainer = std::make_unique<QueueMovementContainer>(first);
}

void UIMono_GetProp::Update() {
    if (mContainer) mContainer->Run(eng::Time::deltaTime);
}

void UIMono_GetProp::StartAnimation(bool isPaintPot) {
    Build();
    // Must be set before the lines below, since NumObject and EndObject choose by it.
    mIsPaintPot = isPaintPot;
    if (eng::Image* pot = mPaintPot.get()) pot->gameObject()->SetActive(isPaintPot);
    if (eng::Image* boom = mPaintBoom.get()) boom->gameObject()->SetActive(!isPaintPot);
    // The counters were retargeted by the last run; a reset must not leave one of them popped.
    numDesEvent->ResetGameObject(NumObject());
    numDesEvent2->ResetGameObject(NumObject());
    mContainer->Begin(true);
    if (eng::GameObject* root = mRoot.get()) {
        // Placed at the badge before it is activated, so a hidden icon does not show up where the
        // last fly ended.
        root->transform()->setPosition(WorldOf(mBeginGameObject.get()));
        root->SetActive(true);
    }
}

void UIMono_GetProp::StopAnimation() {
    if (!mContainer) return;
    mContainer->Reset();
    if (eng::GameObject* root = mRoot.get()) root->SetActive(false);
}

void UIMono_GetProp::registerType() {
    eng::ComponentRegistry::add<UIMono_GetProp>("UIMono_GetProp")
        .field("mRoot", &UIMono_GetProp::mRoot)
        .field("mPaintPot", &UIMono_GetProp::mPaintPot)
        .field("mPaintBoom", &UIMono_GetProp::mPaintBoom)
        .field("mOriginalPos", &UIMono_GetProp::mOriginalPos)
        .field("mScaleMono", &UIMono_GetProp::mScaleMono)
        .field("mMoveMono", &UIMono_GetProp::mMoveMono)
        .field("mNumMono", &UIMono_GetProp::mNumMono)
        .field("mPaintPotEndPos", &UIMono_GetProp::mPaintPotEndPos)
        .field("mPaintBoomEndPos", &UIMono_GetProp::mPaintBoomEndPos)
        .field("mPaintPotNumDes", &UIMono_GetProp::mPaintPotNumDes)
        .field("mPaintBoomNumDes", &UIMono_GetProp::mPaintBoomNumDes)
        .field("mBeginGameObject", &UIMono_GetProp::mBeginGameObject);
}
