#pragma once
// The coin overlay over every page: bursts of coins fly from the claim page's coin icon to the older
// gallery's coin counter, which counts up as they arrive; it closes itself when the last burst has counted
// in. Bursts are kept for reuse.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "game/frame/TimeTask.h"
#include "game/frame/UIBase.h"
#include "game/secondary/CoinsAmt.h"

namespace eng {
class Animator;
}

class UGUI_Coins : public UIBase {
public:
    UGUI_Coins();

    void Init() override;
    // paras: come-from, the counter's value before the new coins, the new coins, an optional action
    // (std::function<void()>) run when they have counted in.
    void virtualEnter(const ObjectList& paras) override;
    void OnExit(const ObjectList& paras) override;
    void Run(float SecTime) override;

    void EnterEvent(const ObjectList& paras);
    void AddCoinsGroup(int coins, std::function<void()> arrive, std::function<void()> finish);
    void PlayCoinAnimation();
    void AddBase(int n);
    void ReduceBase(int n);

    eng::Ref<eng::GameObject> root;
    eng::Ref<eng::GameObject> coinTemplate;
    int index = 1;
    std::vector<std::shared_ptr<CoinsAmt>> coinsUseList;
    std::vector<std::shared_ptr<CoinsAmt>> coinsBackList;
    int BaseCoins = 0;
    bool isStart = false;
    int comeFrom = 0;
    eng::Ref<eng::Text> aimLabel;
    eng::Ref<eng::Animator> coinsAniamtor;
    Timer::TimeTask mAddScoreAudio;
    bool isPlayAddScoreAudio = false;

private:
    void ShowValue(int value);
};
