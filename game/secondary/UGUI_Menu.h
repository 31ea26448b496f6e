#pragma once
// The older gallery's menu: the player's coins, help, the feedback mail, the maker's "like" page, the store
// rating and the notification switch; in developer builds the test day and a coin grant. Closing it unlocks
// the older gallery.
#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "game/secondary/SwitchPage.h"

class UGUI_Menu : public SwitchPage {
public:
    static constexpr int DebugCoins = 200;

    void Init() override;
    void OnEnter(const ObjectList& paras) override;
    void Run(float SecTime) override;

    void Back();
    void UpdateCoins();
    // Developer builds only: 200 coins more.
    void AddCoins();

    eng::Ref<eng::Text> coins;
    eng::Ref<eng::GameObject> grid;
};
