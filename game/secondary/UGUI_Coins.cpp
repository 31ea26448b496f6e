/*
 * Runs the coin counter from its old value to the new one while bursts of coins fly. Entering sets
 * the base value and adds a burst; each run then shows the base plus what every running burst has
 * counted so far. A finished burst is folded into the base and moved from the use list to the back
 * list, where the next request picks it up. The overlay closes when the use list is empty. Text,
 * animator and target position are borrowed from UGUI_Hall, the start position from
 * UGUI_VideoClaim.
 */
#include "game/secondary/UGUI_Coins.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "game/frame/ABAudioManagerDepend.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/home/UGUI_Hall.h"
#include "game/secondary/UGUI_VideoClaim.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/UIChildren.h"

UGUI_Coins::UGUI_Coins()
    : mAddScoreAudio([] { ABAudioManagerDepend::m_Instance()->AddSound("audio_addscore", 1.0f); }, 0.08f) {}

void UGUI_Coins::Init() {
    if (!resource) return;
    root = UIChildren::Object(resource.get(), "coinsRoot");
    coinTemplate = UIChildren::Object(resource.get(), "coinsRoot/coinPre");
    if (coinTemplate) coinTemplate->SetActive(false);
    ScaleToScreen();
}

void UGUI_Coins::virtualEnter(const ObjectList& paras) {
    // Without the second parameter the count starts from the player's present balance. EnterEvent
    // itself leaves the base alone, so calling it directly adds a burst to a count in progress.
    BaseCoins = ObjectListGet<int>(paras, 1).value_or(PlayerData::m_Instance()->GetGoldNum());
    EnterEvent(paras);
}

void UGUI_Coins::EnterEvent(const ObjectList& paras) {
    comeFrom = ObjectListGet<int>(paras, 0).value_or(0);
    const int coins = ObjectListGet<int>(paras, 2).value_or(0);
    std::function<void()> finish = ObjectListGet<std::function<void()>>(paras, 3).value_or(nullptr);
    isPlayAddScoreAudio = false;
    // Held weakly, so a burst whose coins arrive after the page is gone does nothing.
    std::weak_ptr<UIBase> weak = weak_from_this();
    AddCoinsGroup(
        coins,
        [weak] {
            if (auto page = std::static_pointer_cast<UGUI_Coins>(weak.lock())) page->PlayCoinAnimation();
        },
        std::move(finish));
    ABUIManagerDepend::m_Instance()->PushUp("UGUI_Coins");
}

void UGUI_Coins::AddCoinsGroup(int coins, std::function<void()> arrive, std::function<void()> finish) {
    isStart = true;
    std::shared_ptr<CoinsAmt> burst;
    // A returned burst keeps its object and coins and only gets a new finish action; a new group,
    // named by the running index, is made only when none is waiting.
    if (!coinsBackList.empty()) {
        burst = coinsBackList.front();
        coinsBackList.erase(coinsBackList.begin());
        burst->finishCallBack = std::move(finish);
    } else {
        eng::GameObject* group = nullptr;
        if (root) {
            group = eng::GameObject::Create(std::to_string(index), root.get());
            group->AddComponent<eng::RectTransform>();
            Extension::NormalLize(group);
        }
        ++index;
        burst = std::make_shared<CoinsAmt>(group, coinTemplate.get(), std::move(finish));
    }
    if (burst->root) burst->root->SetActive(true);
    coinsUseList.push_back(burst);
    if (comeFrom != 1) return;
    ABUIManagerDepend* pages = ABUIManagerDepend::m_Instance();
    if (auto hall = pages->GetUI<UGUI_Hall>("UGUI_Hall")) {
        aimLabel = hall->coins;
        hall->GetCoins();
        burst->aimPos = hall->coinsEndPos;
        coinsAniamtor = hall->coinsAnimator;
    }
    if (auto claim = pages->GetUI<UGUI_VideoClaim>("UGUI_VideoClaim")) {
        claim->GetCoins();
        burst->beginPos = claim->coinsBeingPos;
    }
    // Both end points have to be on the burst by now, which is why the two pages are asked first.
    burst->Init(0, coins, std::move(arrive));
    ABAudioManagerDepend::m_Instance()->AddSound("audio_coin2", 1.0f);
}

void UGUI_Coins::PlayCoinAnimation() {
    isPlayAddScoreAudio = true;
    if (eng::Animator* anim = coinsAniamtor.get()) {
        anim->setEnabled(true);
        // Starts at time 0, so the counter's animation begins afresh.
        anim->Play("coinsAmt", 0, 0.0f);
    }
}

void UGUI_Coins::ShowValue(int value) {
    if (aimLabel) aimLabel->setText(std::to_string(value));
}

void UGUI_Coins::AddBase(int n) {
    BaseCoins += n;
    // While a count runs, the next run paints from the changed base; when idle nothing would
    // repaint the label, so the balance is shown directly.
    if (!isStart) ShowValue(PlayerData::m_Instance()->GetGoldNum());
}

void UGUI_Coins::ReduceBase(int n) {
    BaseCoins -= n;
    if (!isStart) ShowValue(PlayerData::m_Instance()->GetGoldNum());
}

void UGUI_Coins::Run(float SecTime) {
    if (!isStart) return;
    if (isPlayAddScoreAudio) mAddScoreAudio.Run(SecTime);
    int value = BaseCoins;
    // A finish action may start a new burst: walk a copy, remove by identity.
    const std::vector<std::shared_ptr<CoinsAmt>> running = coinsUseList;
    for (const auto& burst : running) {
        const bool finished = burst->Run(SecTime);
        value += burst->GetUnitTotal();
        if (!finished) continue;
        // The burst leaves the list, so its total must move into the base or the counter would
        // drop on the next run. With base 100, one burst finished at 10 and another at 7, this run
        // shows 117 and the base becomes 110.
        BaseCoins += burst->GetUnitTotal();
        if (burst->root) burst->root->SetActive(false);
        coinsUseList.erase(std::remove(coinsUseList.begin(), coinsUseList.end(), burst), coinsUseList.end());
        coinsBackList.push_back(burst);
    }
    ShowValue(value);
    // Tested on the live list, so a burst added by a finish action keeps the overlay open.
    if (!coinsUseList.empty()) return;
    isStart = false;
    isPlayAddScoreAudio = false;
    Close(true, false, nullptr, 1.0f);
}

void UGUI_Coins::OnExit(const ObjectList& paras) {
    UIBase::OnExit(paras);
    // Bursts cut short by leaving are released and pooled as well, so the next entry starts with
    // none running.
    for (const auto& burst : coinsUseList) {
        burst->Realease();
        coinsBackList.push_back(burst);
    }
    coinsUseList.clear();
    isStart = false;
}
