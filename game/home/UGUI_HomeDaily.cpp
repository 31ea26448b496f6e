// The home's daily unlock: after a calendar claim the home scrolls to the new picture and unlocks its cell.
#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/colouring/PNGPacket.h"
#include "game/colouring/PngManager.h"
#include "game/frame/Global.h"
#include "game/frame/NormalEventBase.h"
#include "game/frame/TimeTaskManager.h"
#include "game/home/RowItem.h"
#include "game/home/UGUI_Home.h"
#include "game/home/unitItem.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/NormalEvent_ScollRect_AutoMove.h"
#include "game/toolkit/UGUICtrl_FreeScrollHost.h"

// Runs the unlock animation of the home once per frame until it reports the end.
class NormalEvent_UnlockPic_InHome : public NormalEventBase {
public:
    // The event holds the home weakly, so a queued animation does not keep a closed home alive.
    explicit NormalEvent_UnlockPic_InHome(std::weak_ptr<UGUI_Home> h) : home(std::move(h)) {}
    bool Run(float SecTime) override {
        auto h = home.lock();
        // A home that is gone counts as finished, so the event ends instead of waiting for an
        // animation that cannot go on.
        return !h || h->Animation_Update_UnlockPic(SecTime);
    }
    std::weak_ptr<UGUI_Home> home;
};

namespace {

constexpr int kTimeOutTrack = 14;

// Moves each channel, alpha included, in a straight line from a to b. With a.r 0.2, b.r 0.6 and t
// 0.5 the red is 0.2 + 0.4 * 0.5 = 0.4. t is not clamped, so a value outside 0 to 1 runs past the
// end colours.
eng::Color Blend(const eng::Color& a, const eng::Color& b, float t) {
    return eng::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

// Gives null for an unknown kind, an empty row pointer or an index outside the row, so callers
// have one result to test. The pointer is borrowed from the row: after a wait, look the cell up
// again.
unitItem* RowCell(const std::map<int, std::shared_ptr<RowItem>>& rows, int kind, int index) {
    auto it = rows.find(kind);
    if (it == rows.end() || !it->second) return nullptr;
    const auto& cells = it->second->mItemList;
    if (index < 0 || index >= static_cast<int>(cells.size())) return nullptr;
    return cells[static_cast<std::size_t>(index)].get();
}

}  // namespace

// Input is closed here and opened again in Animation_End_DailyPicUnlock, so an early way out has
// to go through that method. The normal path is AutoMove, Animation_Begin_DailyPicUnlock, then
// Animation_Update_UnlockPic once a frame.
void UGUI_Home::AutoMoveOnDailyReward(int ChildIndex, int kind) {
    Global::m_Instance()->CloseUiInput();
    unlockRunning_ = true;
    curUnlockItem = nullptr;
    // The number ties the timeout to its own sequence. If run 1 has ended and run 2 is going when
    // the first timeout fires, 2 != 1 and it leaves run 2 alone.
    const int run = ++unlockRun_;
    std::weak_ptr<UGUI_Home> weak = std::static_pointer_cast<UGUI_Home>(shared_from_this());
    TimeTaskManager::m_Instance()->AddAimTimeTask(
        DailyUnlockTimeOut,
        [weak, run] {
            auto home = weak.lock();
            if (!home || !home->unlockRunning_ || home->unlockRun_ != run) return;
            eng::Log::warning("daily unlock: timed out; the home takes input again");
            home->Animation_End_DailyPicUnlock();
        },
        kTimeOutTrack);

    if (CurBigPageIndex != NoBigPage) HomeEscapeBack();
    // The animation needs the cell and the scroll needs the kind's sort entry. With either missing
    // the sequence ends at once, and since curUnlockItem is still null the end changes no cell.
    if (!RowCell(mRowsMap, kind, ChildIndex) || !PngManager::m_Instance()->PNGListKindSortMap.count(kind)) {
        eng::Log::warning("daily unlock: no cell " + std::to_string(ChildIndex) + " on the row of kind " +
                          std::to_string(kind));
        Animation_End_DailyPicUnlock();
        return;
    }
    // The unlock hangs on the second callback, the one for the scroll inside the row. The first is
    // null, so reaching the row just starts that second scroll.
    AutoMove(kind, 0.7f, nullptr, ChildIndex, 1.0f,
             [weak, kind, ChildIndex](int) {
                 if (auto home = weak.lock()) home->Animation_Begin_DailyPicUnlock(kind, ChildIndex);
             },
             true);
}

// Scrolls in two stages: an event moves the home to the kind's row, and its callback then asks
// that row to move to the child cell. aim1Cb runs between the two, and aim2Cb is passed on to the
// row.
void UGUI_Home::AutoMove(int HostPageKindId, float aim1CostTime, std::function<void(int)> aim1Cb,
                         int ChildPageAimChildIndex, float aim2CostTime, std::function<void(int)> aim2Cb,
                         bool isLockHome) {
    // The lock is the calendar's hold, handed over: the end of the unlock gives it back.
    if (isLockHome) Lock();
    PngManager* store = PngManager::m_Instance();
    auto sort = store->PNGListKindSortMap.find(HostPageKindId);
    const int line = sort == store->PNGListKindSortMap.end() ? 0 : sort->second - 1;
    const float gridLength = contentBoard ? contentBoard->rect().height : 0.0f;
    std::weak_ptr<UGUI_Home> weak = std::static_pointer_cast<UGUI_Home>(shared_from_this());
    Global::m_Instance()->AddNormalEvent(std::make_shared<NormalEvent_ScollRect_AutoMove>(
        mSr.get(), mGrid.get(), static_cast<int>(store->PNGListKindSortList.size()), line, 1, aim1CostTime,
        [weak, HostPageKindId, ChildPageAimChildIndex, aim2CostTime, aim1Cb = std::move(aim1Cb),
         aim2Cb = std::move(aim2Cb)](int reached) {
            if (aim1Cb) aim1Cb(reached);
            auto home = weak.lock();
            if (!home) return;
            // The row is looked up after the first scroll, as the map may have changed meanwhile.
            // If the row is gone aim2Cb is not called, and a daily unlock then ends through its
            // timeout.
            auto row = home->mRowsMap.find(HostPageKindId);
            if (row == home->mRowsMap.end() || !row->second) return;
            row->second->AutoMove(ChildPageAimChildIndex, aim2CostTime, aim2Cb);
        },
        false, NormalEvent_ScollRect_AutoMove::AlignType::Center, gridLength, nullptr));
}

void UGUI_Home::Animation_Begin_DailyPicUnlock(int kind, int childIndex) {
    unitItem* cell = RowCell(mRowsMap, kind, childIndex);
    curUnlockItem = cell;
    PNGPacket* p = cell ? cell->mAimPacket : nullptr;
    if (!p) {
        eng::Log::warning("daily unlock: the cell went away");
        Animation_End_DailyPicUnlock();
        return;
    }
    if (eng::Image* gray = cell->mGray.get()) {
        gray->setSprite(p->graySprite);
        gray->gameObject()->SetActive(true);
        gray->setEnabled(true);
    }
    tbv_Unlock_Fade.reset();
    tbv_Pic_Fade.reset();
    tbv_Unlock_Fade.mbIsStarted = true;
    // The picture starts fully transparent in the same call that switches it on, so it does not
    // flash up before its fade begins.
    backUpColor.a = 0.0f;
    if (eng::Image* gray = cell->mGray.get()) gray->setColor(backUpColor);

    // The kind's page, when made, shows the cell unlocked at once.
    if (mRowsBigPageMap.count(kind)) {
        if (unitItem* big = p->homeMoreUI.get()) {
            if (eng::Image* gray = big->mGray.get()) {
                gray->setSprite(p->graySprite);
                gray->gameObject()->SetActive(true);
                gray->setEnabled(true);
            }
            if (big->mBoard) big->mBoard->setColor(unitItem::DailyUnLockCol);
            if (big->mLockIcon) big->mLockIcon->SetActive(false);
        }
    }
    Global::m_Instance()->AddNormalEvent(
        std::make_shared<NormalEvent_UnlockPic_InHome>(std::static_pointer_cast<UGUI_Home>(shared_from_this())));
}

// Runs two fades in turn, first the lock icon with the board colour, then the picture, and returns
// true once there is nothing left to do. The timers advance even when the cell is gone, so the
// sequence still reaches its end and input comes back.
bool UGUI_Home::Animation_Update_UnlockPic(float SecTime) {
    // A sequence ended otherwise (timed out) leaves nothing to animate.
    if (!unlockRunning_) return true;
    unitItem* cell = curUnlockItem.get();
    if (tbv_Unlock_Fade.mbIsStarted) {
        const float alpha = tbv_Unlock_Fade.fRun(SecTime);
        if (cell) {
            if (cell->mLockIconImage) Extension::SetAlpha(cell->mLockIconImage.get(), alpha);
            if (cell->mBoard)
                cell->mBoard->setColor(Blend(unitItem::DailyLockCol, unitItem::DailyUnLockCol, tbv_Unlock_Fade.getRate()));
        }
        if (tbv_Unlock_Fade.isFinished()) {
            tbv_Unlock_Fade.mbIsStarted = false;
            // The second fade starts within this call: the check below sees it started and gives
            // it its first step with the same SecTime.
            tbv_Pic_Fade.mbIsStarted = true;
            if (cell && cell->mLockIcon) cell->mLockIcon->SetActive(false);
        }
    }
    if (!tbv_Pic_Fade.mbIsStarted) return false;
    backUpColor.a = tbv_Pic_Fade.fRun(SecTime);
    if (cell && cell->mGray) cell->mGray->setColor(backUpColor);
    if (!tbv_Pic_Fade.isFinished()) return false;
    tbv_Pic_Fade.mbIsStarted = false;
    Animation_End_DailyPicUnlock();
    return true;
}

void UGUI_Home::Animation_End_DailyPicUnlock() {
    // An unfinished animation still leaves the cell unlocked.
    if (unitItem* cell = curUnlockItem.get()) {
        // The icon's alpha goes back to full although the icon is hidden next, so that it is not
        // left transparent if it is shown again.
        if (cell->mLockIconImage) Extension::SetAlpha(cell->mLockIconImage.get(), 1.0f);
        if (cell->mLockIcon) cell->mLockIcon->SetActive(false);
        if (cell->mBoard) cell->mBoard->setColor(unitItem::DailyUnLockCol);
        backUpColor.a = 1.0f;
        if (cell->mGray) cell->mGray->setColor(backUpColor);
    }
    tbv_Unlock_Fade.mbIsStarted = false;
    tbv_Pic_Fade.mbIsStarted = false;
    // With the flag cleared, a timeout still pending returns without acting and an animation event
    // still queued reports its end.
    unlockRunning_ = false;
    Global::m_Instance()->OpenUiInput();
    ReleaseLock();
}
