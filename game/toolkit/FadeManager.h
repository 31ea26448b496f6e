#pragma once
// A full-screen fade through black on the image at "Canvas/Fade": 0.4 s to black, the enter callback
// while black, a 0.15 s hold, 0.4 s back, then the exit callback. An owner initialises it and ticks
// it; a fade asked for while one runs is ignored.
#include <functional>
#include <map>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "game/frame/BaseManager.h"
#include "game/toolkit/clTimerBetweenValue.h"
#include "game/toolkit/clTimerBezierCurve.h"


class FadeManager : public BaseManager<FadeManager> {
public:
    enum class State : int { eEnter = 0, eExit = 1, eWait = 2 };

    bool Init(const ObjectList& pParas) override;
    void Update(float SecTime) override;
    void StartFade(float costTime, std::function<void()> EnterCb, std::function<void()> ExitCb);
    void StartCoolFade(std::function<void()> EnterCb, std::function<void()> ExitCb);
    void SetFadeMask(float value);

    eng::Ref<eng::Image> FadeImage;
    std::string FadePath = "Canvas/Fade";
    std::function<void()> EnterFinishCallback;
    std::function<void()> ExitFinishCallback;
    clTimerBetweenValue Tbv{0.4f, 1.0f, 0.0f, false};
    State CurState = State::eWait;
    bool IsStart = false;
    bool PauseFlag = false;
    float Aspect = 1.0f;
    float CurMaskRate = 0.0f;
    bool IsHavePause = false;
    float speed = 1.0f;
    clTimerBezierCurve Curve;

private:
    void ShowImage(bool on);
};

// A click flash: a button's image goes to 80 % grey and back within 0.2 s, then its colour is white
// again and the flash is forgotten. A second click restarts it from white.
class ButtonManager : public BaseManager<ButtonManager> {
public:
    class Unit {
    public:
        enum class state : int { Enter = 0, Exit = 1, Finish = 2 };
        enum class type : int { Image = 0, RawImage = 1 };

        explicit Unit(eng::Graphic* graphic, type kind);
        // True when done (also at once for a destroyed or hidden button).
        bool Run(float SecTime);
        void Reset();
        void Release();

        state st = state::Enter;
        type tp = type::Image;
        eng::Ref<eng::Graphic> img;
        eng::Ref<eng::Graphic> raw;
        clTimerBetweenValue tbv{0.1f, 0.0f, 1.0f, false};
        eng::Color beginColor{1.0f, 1.0f, 1.0f, 1.0f};
        eng::Color endColor{0.8f, 0.8f, 0.8f, 1.0f};

    private:
        eng::Graphic* Target() const;
        void Paint(float f);
    };

    bool Init(const ObjectList& pParas) override;
    void Update(float SecTime) override;
    void AddButtonClickEffect(eng::Image* img);
    void AddButtonClickEffect(eng::RawImage* img);

    std::map<eng::Graphic*, Unit> imageList;
    std::map<eng::Graphic*, Unit> rawList;

private:
    void Add(std::map<eng::Graphic*, Unit>& list, eng::Graphic* g, Unit::type kind);
    static void RunList(std::map<eng::Graphic*, Unit>& list, float SecTime);
};
