#include <gtest/gtest.h>

#include "game/home/UGUI_Home.h"

namespace {

// The calendar and the rating dialog open together each hold the home; it unlocks when the last lets go.
TEST(HomeLockHolds, TheHomeUnlocksOnlyWhenTheLastHolderLetsGo) {
    UGUI_Home home;
    home.HoldLock();
    home.HoldLock();
    home.ReleaseLock();
    EXPECT_TRUE(home.CheckIsLock());
    home.ReleaseLock();
    EXPECT_FALSE(home.CheckIsLock());
    home.ReleaseLock();
    EXPECT_FALSE(home.CheckIsLock());
    EXPECT_EQ(home.LockHolds(), 0);

    // A hold given back some other way (the home unlocked directly) is not counted against the next one.
    home.HoldLock();
    home.UnLock();
    home.HoldLock();
    home.ReleaseLock();
    EXPECT_FALSE(home.CheckIsLock());
}

}  // namespace
