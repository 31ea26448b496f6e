/*
 * Advances a black screen mask and the colour effect of clicked buttons from Update calls. A fade
 * goes from eEnter to eExit once a delayed task has set PauseFlag, then back to eWait, and runs
 * one callback at the end of each phase. Init must come before StartFade, since it looks up the
 * image that the mask is painted on. ButtonManager holds a Unit for each graphic, runs its colour
 * out and back, and drops it when done.
 */
#include "game/toolkit/FadeManager.h"

#include <vector>

#include "engine/platform/device.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "game/frame/TimeTaskManager.h"

bool FadeManager::Init(const ObjectList& pParas) {
    eng::GameObject* obj = eng::GameObject::Find(FadePath);
    // With no such object the pointer stays null; ShowImage and SetFadeMask test for that, so a
    // fade still runs its phases and callbacks.
    FadeImage = obj ? obj->GetComponent<eng::Image>() : nullptr;
    const int h = eng::Device::screenHeight();
    // A height of zero would divide by zero, so the ratio falls back to 1.
    Aspect = h > 0 ? static_cast<float>(eng::Device::screenWidth()) / static_cast<float>(h) : 1.0f;
    IsStart = false;
    CurState = State::eWait;
    ShowImage(false);
    return BaseManager<FadeManager>::Init(pParas);
}

void FadeManager::ShowImage(bool on) {
    if (eng::Image* i = FadeImage.get()) i->setEnabled(on);
}

void FadeManager::SetFadeMask(float value) {
    CurMaskRate = value;
    if (eng::Image* i = FadeImage.get()) i->setColor({0.0f, 0.0f, 0.0f, value});
}

void FadeManager::StartFade(float, std::function<void()> EnterCb, std::function<void()> ExitCb) {
    // A request during a running fade is dropped together with its callbacks.
    if (IsStart) return;
    Tbv = clTimerBetweenValue(0.4f, 1.0f, 0.0f, false);
    Tbv.mbIsStarted = true;
    Curve = clTimerBezierCurve(0.6f, {1, 1, 0}, {0.8f, 0.9f, 0}, {0.1f, 0.8f, 0}, {0, 0, 0});
    Curve.mbIsStarted = true;
    ShowImage(true);
    SetFadeMask(0.0f);
    EnterFinishCallback = std::move(EnterCb);
    ExitFinishCallback = std::move(ExitCb);
    CurState = State::eEnter;
    IsStart = true;
    // A flag left set by the previous fade would send eEnter to eExit on the first Update.
    PauseFlag = false;
}

void FadeManager::StartCoolFade(std::function<void()> EnterCb, std::function<void()> ExitCb) {
    EnterFinishCallback = std::move(EnterCb);
    ExitFinishCallback = std::move(ExitCb);
}

void FadeManager::Update(float SecTime) {
    if (!IsStart) return;
    switch (CurState) {
        case State::eEnter:
            if (Tbv.isHaveStart() && !Tbv.isFinished()) {
                SetFadeMask(Tbv.fRunReverse(SecTime));
                // The enclosing test shuts this block once the timer has finished, so the task is
                // added and the callback run once per fade.
                if (Tbv.isFinished()) {
                    Single<TimeTaskManager>::m_Instance()->AddAimTimeTask(
                        0.15f, [] { Single<FadeManager>::m_Instance()->PauseFlag = true; }, 0);
                    // The callback is moved out and the member cleared before the call, so
                    // whatever it captured is released afterwards. IsStart is still true here, so
                    // a StartFade from inside it is ignored.
                    auto cb = std::move(EnterFinishCallback);
                    EnterFinishCallback = nullptr;
                    if (cb) cb();
                }
            }
            // Tested outside the timer block, because the flag is set by the delayed task, when
            // the timer has already finished.
            if (PauseFlag) {
                CurState = State::eExit;
                Tbv.reset();
                Tbv.mbIsStarted = true;
            }
            break;
        case State::eExit:
            if (Tbv.isHaveStart() && !Tbv.isFinished()) {
                SetFadeMask(Tbv.fRun(SecTime));
                if (Tbv.isFinished()) {
                    CurState = State::eWait;
                    Tbv.reset();
                    IsStart = false;
                    ShowImage(false);
                    // All state is back at rest before the call, so the callback may start the
                    // next fade itself without having it overwritten.
                    auto cb = std::move(ExitFinishCallback);
                    ExitFinishCallback = nullptr;
                    if (cb) cb();
                }
            }
            break;
        case State::eWait:
            break;
    }
}

ButtonManager::Unit::Unit(eng::Graphic* graphic, type kind) : tp(kind) {
    (kind == type::Image ? img : raw) = graphic;
    if (graphic) graphic->setColor(beginColor);
}

eng::Graphic* ButtonManager::Unit::Target() const { return tp == type::Image ? img.get() : raw.get(); }

// Blends each channel linearly: f = 0 gives beginColor and 1 gives endColor, so a channel going
// from 1.0 to 0.6 is 0.8 at f = 0.5.
void ButtonManager::Unit::Paint(float f) {
    if (eng::Graphic* g = Target())
        g->setColor({beginColor.r + (endColor.r - beginColor.r) * f, beginColor.g + (endColor.g - beginColor.g) * f,
                     beginColor.b + (endColor.b - beginColor.b) * f, beginColor.a + (endColor.a - beginColor.a) * f});
}

bool ButtonManager::Unit::Run(float SecTime) {
    eng::Graphic* g = Target();
    // A graphic that is gone or hidden counts as finished, so RunList drops its unit instead of
    // keeping it waiting.
    if (!g || !g->gameObject()->activeInHierarchy()) return true;
    switch (st) {
        case state::Enter:
            Paint(tbv.fRun(SecTime));
            if (tbv.isFinished()) {
                // The same timer then runs in reverse for the way back, so it has to be reset
                // first.
                tbv.reset();
                st = state::Exit;
            }
            break;
        case state::Exit:
            Paint(tbv.fRunReverse(SecTime));
            if (tbv.isFinished()) st = state::Finish;
            break;
        case state::Finish:
            break;
    }
    return st == state::Finish;
}

void ButtonManager::Unit::Reset() {
    if (eng::Graphic* g = Target()) g->setColor(beginColor);
    st = state::Enter;
    tbv.reset();
}

void ButtonManager::Unit::Release() {
    if (eng::Graphic* g = Target()) g->setColor(beginColor);
}

bool ButtonManager::Init(const ObjectList& pParas) {
    imageList.clear();
    rawList.clear();
    return BaseManager<ButtonManager>::Init(pParas);
}

void ButtonManager::Add(std::map<eng::Graphic*, Unit>& list, eng::Graphic* g, Unit::type kind) {
    if (!g) return;
    auto it = list.find(g);
    if (it != list.end()) {
        // Another click on a graphic still in the list restarts its effect from beginColor rather
        // than adding a second unit.
        it->second.Reset();
        return;
    }
    list.emplace(g, Unit(g, kind));
}

void ButtonManager::AddButtonClickEffect(eng::Image* img) { Add(imageList, img, Unit::type::Image); }
void ButtonManager::AddButtonClickEffect(eng::RawImage* img) { Add(rawList, img, Unit::type::RawImage); }

void ButtonManager::RunList(std::map<eng::Graphic*, Unit>& list, float SecTime) {
    // The keys are copied and looked up again, so erasing a unit cannot upset the walk. They serve
    // only for the lookup and are not dereferenced.
    std::vector<eng::Graphic*> keys;
    keys.reserve(list.size());
    for (const auto& [k, _] : list) keys.push_back(k);
    for (eng::Graphic* k : keys) {
        auto it = list.find(k);
        if (it == list.end()) continue;
        if (it->second.Run(SecTime)) {
            // The colour is put back before the erase, which destroys the unit.
            it->second.Release();
            list.erase(it);
        }
    }
}

void ButtonManager::Update(float SecTime) {
    RunList(imageList, SecTime);
    RunList(rawList, SecTime);
}
