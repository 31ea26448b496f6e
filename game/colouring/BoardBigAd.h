#pragma once
// The interstitial decisions of the 2D board and the model game: entering, going back home and the end
// of the finish replay. They follow one rule; each trigger is one row of parameters.
#include <string>

class BoardBigAd {
public:
    struct Rule {
        const std::string* placement;  // LineAdsManager placement
        const char* location;          // the opportunity's analytics location and theoretical name
        const char* firebaseShould;    // the Firebase event of a counted opportunity
        int kind;                      // the pending interstitial event (Global::AddNormalEventForBigAd)
        bool onlyOldPlan;              // nothing at all under ad plan 2
        bool theoryFirst;              // the theoretical cooldown is asked before the interstitial cooldown
        bool marksFirstPlay;           // a show sets Global::isFirstPlayBigAdFlag (entering only; going home and finishing do not)
    };

    enum class Result {
        None,     // no opportunity (cooldown running, or not under this plan)
        Shown,    // an interstitial was shown now
        Pending,  // one interstitial event was left to show it once one is ready
        Missed,   // an opportunity, but nothing shown or left (plan 2)
    };

    static const Rule SwitchIn;
    static const Rule SwitchOut;
    // Going home from a model asks the cooldown before the theoretical one.
    static const Rule ModelSwitchOut;
    static const Rule Finish;

    // `is3D` is the parameter of the finish event (the finished item is a model).
    static Result Decide(const Rule& rule, bool is3D = false);
};
