/*
 * Builds one item per calendar day, pays out the day being claimed and plays the claim in timed
 * stages. Init creates the items in day order; a claim changes and saves the player data first and
 * only then starts the animation, which Run advances through cover fade, pause and rising pot. A
 * short delay later the page goes back by itself. The same Back serves the close button, and
 * curGetItem tells it whether the home should move to a claimed picture or merely be released.
 */
#include "game/secondary/UGUI_Daily.h"

#include <algorithm>

#include "engine/anim/skeleton_animation_state.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/colouring/PNGPacket.h"
#include "game/colouring/PngManager.h"
#include "game/frame/ABAudioManagerDepend.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/Global.h"
#include "game/frame/TimeTaskManager.h"
#include "game/home/UGUI_Home.h"
#include "game/state/LocalizationManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/UIChildren.h"

const eng::Color DailyLogin::DailyLoginParas::PS_Title_HaveClaimedColor = Extension::CreateColorByInt(213, 213, 213);
const eng::Color DailyLogin::DailyLoginParas::PS_Title_TodayClaimedColor = Extension::CreateColorByInt(255, 86, 250);
const eng::Color DailyLogin::DailyLoginParas::PS_Title_DontHaveClaimedColor =
    Extension::CreateColorByInt(172, 215, 255);

namespace {

constexpr const char* kBundle = "multi/ugui_daily";
constexpr int kTickTrack = 11;
constexpr int kIdleTrack = 12;
constexpr int kCloseTrack = 13;

LocalizationManager* Texts() {
    return LocalizationManager::m_Instance();
}

PlayerData* Player() {
    return PlayerData::m_Instance();
}

// Mixes each channel linearly, alpha included: t = 0 gives a and t = 1 gives b, and a channel
// going from 255 to 213 stands at 234 halfway. The rate is not clamped, so callers must keep it
// between 0 and 1.
eng::Color Blend(const eng::Color& a, const eng::Color& b, float t) {
    return eng::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

void Show(eng::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

// Switches the whole object that carries the component, children included, not just the component;
// an empty reference is skipped.
template <class T>
void Show(const eng::Ref<T>& c, bool on) {
    if (T* p = c.get()) p->gameObject()->SetActive(on);
}

// The claimed picture's cell on its kind's home row: its place in the kind's list, which the row follows.
int CellIndexInRow(const PNGPacket& p) {
    const std::vector<int>& ids = PngManager::m_Instance()->GetPngIdByKindId(p.PicKind);
    auto it = std::find(ids.begin(), ids.end(), p.PNGID);
    // A picture missing from its kind's list gives -1, which Back hands to the home unchanged.
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

}  // namespace

// ---- one day ----

UGUI_Daily::unitItem::unitItem(eng::GameObject* obj, PNGPacket* packet, int day)
    : mMainObj(obj), mAimPacket(packet), mDay(day) {
    // Without an object the references stay empty, but the record and the day are already stored,
    // so the day can still be claimed and only its display is lost.
    if (!obj) return;
    mGrayImage = UIChildren::Find<eng::Image>(obj, "board/gray");
    mCanvasGroup = UIChildren::Find<eng::CanvasGroup>(obj, "alphaGroup");
    mIcon = UIChildren::Find<eng::Image>(obj, "icon");
    mImage_Ok = UIChildren::Object(obj, "ok");
    mSkeleton_Ok = UIChildren::Find<eng::SkeletonGraphic>(obj, "okSkeleton");
    mSpint_Paint = UIChildren::Find<eng::SkeletonGraphic>(obj, "paintPot");
    mTitleBoard = UIChildren::Find<eng::Image>(obj, "title");
    mTitleDes = UIChildren::Find<eng::Text>(obj, "title/des");

    if (eng::Image* icon = mIcon.get())
        icon->setSprite(ABManagerDepend::m_Instance()->GetResource<eng::Sprite>(kBundle, std::to_string(day)));

    PlayerData* pd = Player();
    // Claimed means that the picture is owned, whichever way the player got it; the day counter
    // plays no part. This test comes first, so an owned picture shows as claimed even on the
    // current day.
    if (packet && packet->isBuy) {
        ApplyLook(Look::Claimed);
        // The tick rests a moment before it breathes once.
        eng::Ref<eng::SkeletonGraphic> tick = mSkeleton_Ok;
        // The task captures the graphic's reference instead of the item and looks it up again when
        // it fires, since the graphic or its state may be missing by then.
        TimeTaskManager::m_Instance()->AddAimTimeTask(
            0.3f,
            [tick] {
                eng::SkeletonGraphic* g = tick.get();
                if (auto* state = g ? g->AnimationState() : nullptr) {
                    state->ClearTracks();
                    state->SetAnimation(0, "idle2", false);
                }
            },
            kIdleTrack);
    } else if (packet && pd->DailyChance() && day == pd->CurDailyIndex()) {
        ApplyLook(Look::Today);
    } else {
        ApplyLook(Look::NotYet);
    }
}

int UGUI_Daily::unitItem::RewardPots() const {
    return mAimPacket ? mAimPacket->dailyRewardPaintPot : 0;
}

// Puts every part of the item into the end state of one look, with no transition. The claim
// animation therefore must not call it halfway, as the cover and title would jump to their final
// state.
void UGUI_Daily::unitItem::ApplyLook(Look l) {
    using P = DailyLogin::DailyLoginParas;
    look = l;
    if (eng::Image* gray = mGrayImage.get()) {
        std::shared_ptr<eng::Sprite> sprite = mAimPacket ? mAimPacket->graySprite : nullptr;
        gray->setSprite(sprite);
        gray->setEnabled(sprite != nullptr);
    }
    // The still tick image is hidden in every look; the animated tick stands for a claimed day.
    Show(mImage_Ok.get(), false);
    const bool claimed = l == Look::Claimed;
    if (mCanvasGroup) mCanvasGroup->alpha = claimed ? 0.0f : 1.0f;
    Show(mSkeleton_Ok, claimed);
    if (claimed) Show(mSpint_Paint, false);
    else SetPaintSkin();
    if (mTitleBoard)
        mTitleBoard->setColor(claimed ? P::PS_Title_HaveClaimedColor
                                      : l == Look::Today ? P::PS_Title_TodayClaimedColor : P::PS_Title_DontHaveClaimedColor);
    // Today has a fixed caption; every other day, claimed or not, is captioned with its number.
    if (mTitleDes)
        mTitleDes->setText(l == Look::Today ? Texts()->GetText(1013) : Texts()->GetTextByFormat(1012, {mDay}));
}

void UGUI_Daily::unitItem::SetPaintSkin() {
    eng::SkeletonGraphic* pot = mSpint_Paint.get();
    if (!pot) return;
    const int pots = RewardPots();
    // Other counts keep the pot as the template has it.
    if (pots != 10 && pots != 20) return;
    // The skin name is read during initialization, so it is set first and the rebuild is forced.
    // The rebuild also replaces the animation state, which is why the loop is started afterwards.
    pot->initialSkinName = pots == 10 ? "pifu" : "pifu2";
    pot->Initialize(true);
    pot->gameObject()->SetActive(true);
    if (auto* state = pot->AnimationState()) state->SetAnimation(0, "animation", true);
}

void UGUI_Daily::unitItem::RefreshToday() {
    PlayerData* pd = Player();
    if (pd->DailyChance() && mDay == pd->CurDailyIndex()) ApplyLook(Look::Today);
}

void UGUI_Daily::unitItem::PlayOkSkeleton(float frameTime) {
    // Queued before the graphic is looked up, so the sound plays even on an item that has no tick.
    TimeTaskManager::m_Instance()->AddAimTimeTask(
        0.2f, [] { ABAudioManagerDepend::m_Instance()->AddSound("audio_gou", 1.0f); }, kTickTrack);
    eng::SkeletonGraphic* tick = mSkeleton_Ok.get();
    if (!tick) return;
    tick->gameObject()->SetActive(true);
    eng::skel::AnimationState* state = tick->AnimationState();
    if (!state) return;
    state->ClearTracks();
    if (auto entry = state->SetAnimation(0, "animation", false)) {
        eng::Ref<eng::SkeletonGraphic> ref(tick);
        // Set on this one track entry, so the handover to "idle2" happens when the tick has played
        // through and does not carry over to later animations.
        entry->Complete = [ref](eng::skel::TrackEntry&) {
            eng::SkeletonGraphic* g = ref.get();
            if (auto* st = g ? g->AnimationState() : nullptr) {
                st->ClearTracks();
                st->SetAnimation(0, "idle2", false);
            }
        };
    }
    // Advances the new animation within this frame, so the tick does not first appear in the pose
    // it was left in.
    tick->Update(frameTime);
}

// ---- the page ----

UGUI_Daily::unitItem* UGUI_Daily::Item(int day) const {
    // Days count from 1 and the list from 0: day 1 is element 0, and with 12 items days 0 and 13
    // give null.
    if (day < 1 || day > static_cast<int>(dailyUnitList.size())) return nullptr;
    return dailyUnitList[static_cast<std::size_t>(day - 1)].get();
}

void UGUI_Daily::Init() {
    gameanalyticsName = "Daily";
    eng::GameObject* root = resource.get();
    if (!root) return;
    unitItemPrefab = UIChildren::Object(root, "board/sr/mask/grid/item");
    mItemGrid = UIChildren::Object(root, "board/sr/mask/grid");
    if (unitItemPrefab) unitItemPrefab->SetActive(false);

    PngManager* store = PngManager::m_Instance();
    const int days = Global::m_Instance()->DailyDays;
    // An item is added for every day, even without a record or a copy, because Item finds a day by
    // its position and a gap would shift all later days.
    for (int day = 1; day <= days; ++day) {
        auto id = store->DailyIndexToId.find(day);
        PNGPacket* packet = id == store->DailyIndexToId.end() ? nullptr : store->GetPNGPacket(id->second);
        if (!packet) eng::Log::warning("calendar day " + std::to_string(day) + " has no daily picture; shown as not yet");
        eng::GameObject* copy = nullptr;
        if (unitItemPrefab && mItemGrid) {
            copy = eng::GameObject::Instantiate(unitItemPrefab.get(), mItemGrid.get(), false);
            Extension::NormalLize(copy);
            // The copy is taken from the hidden template and would stay hidden too.
            copy->SetActive(true);
        }
        dailyUnitList.push_back(std::make_unique<unitItem>(copy, packet, day));
    }

    std::weak_ptr<UIBase> weak = weak_from_this();
    // All buttons go through this wrapper: it holds the page weakly and drops taps while the page
    // is locked, so the actions need no lock test of their own.
    auto bind = [&](const char* path, void (*action)(UGUI_Daily&)) {
        eng::GameObject* obj = UIChildren::Object(root, path);
        if (!obj) return;
        Extension::AttachUGUIOnClick(obj, [weak, action](eng::GameObject*) {
            auto page = std::static_pointer_cast<UGUI_Daily>(weak.lock());
            if (page && !page->CheckIsLock()) action(*page);
        });
    };
    bind("board/close", [](UGUI_Daily& p) { p.Back(); });
    bind("board/claim", [](UGUI_Daily& p) { p.ClickClaim(); });
    claimDes = UIChildren::Find<eng::Text>(root, "board/claim/des");
    // The stages of a claim: the cover's alpha goes from 1 to 0 in one second, a one-second pause
    // lets the tick play, then the pot rises from 52 to 100 in half a second.
    ani_board_alpha = clTimerBetweenValue(1.0f, 1.0f, 0.0f);
    ani_timeCounter = clTimerBetweenValue(1.0f, 0.0f, 1.0f);
    ani_paint_move = clTimerBetweenValue(0.5f, 52.0f, 100.0f);

    ScaleToScreen();
    LocalSet();
}

void UGUI_Daily::LocalSet() {
    eng::GameObject* root = resource.get();
    UIChildren::SetText(root, "board/title", Texts()->GetText(1011));
    UIChildren::SetText(root, "board/des", Texts()->GetText(1014));
    UIChildren::SetText(root, "board/des2", Texts()->GetText(1049));
}

void UGUI_Daily::RefreshClaimDes() {
    // The button's text depends on isCouldClaim alone, so this has to be called after each change
    // of the flag.
    if (claimDes) claimDes->setText(Texts()->GetText(isCouldClaim ? 1016 : 1063));
}

void UGUI_Daily::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    // Back reads this item to choose what the home does. Left over from an earlier visit, it would
    // send the home to the old picture again although nothing was claimed this time.
    curGetItem = nullptr;
    isBeginAnimation = false;
    isCouldClaim = Player()->CheckIsCouldDailyLogin();
    RefreshClaimDes();
}

void UGUI_Daily::Run(float SecTime) {
    if (eng::Input::backKeyDown() && !CheckIsLock()) Back();
    UpdateAnimation(SecTime);
}

void UGUI_Daily::ClickClaim() {
    // One button with two jobs: it claims while a claim is open and otherwise just closes the
    // page.
    if (isCouldClaim) Claim(Player()->CurDailyIndex());
    else Back();
}

void UGUI_Daily::Claim(int dayIndex) {
    // Cleared before anything else, so a further tap on the button can no longer reach the claim.
    isCouldClaim = false;
    RefreshClaimDes();
    unitItem* item = Item(dayIndex);
    // A day without an item stops here, before any player data has changed.
    if (!item) return;
    PlayerData* pd = Player();
    pd->DailyChance(false);
    // Claiming day 3 moves the index to 4, but the chance is closed as well, so day 4 does not get
    // today's look until a chance opens again.
    pd->CurDailyIndex(pd->CurDailyIndex() + 1);
    if (PNGPacket* p = item->mAimPacket) {
        pd->BuyPic(p->PNGID);
        pd->PaintPotNum(pd->PaintPotNum() + p->dailyRewardPaintPot);
    }
    // Saved before the animation starts, so leaving the game during it does not cost the player
    // the reward.
    pd->SaveData();
    if (auto& home = Global::m_Instance()->newHome) home->RefreshCalendarRedPoint();
    BeginAniamtion(dayIndex);
}

void UGUI_Daily::BeginAniamtion(int dayIndex) {
    ABAudioManagerDepend::m_Instance()->AddSound("audio_fade", 1.0f);
    // Keeps the buttons and the back key from closing the page under the running animation.
    Lock();
    isBeginAnimation = true;
    curGetItem = Item(dayIndex);
    if (curGetItem) {
        if (curGetItem->mTitleDes) curGetItem->mTitleDes->setText(Texts()->GetTextByFormat(1012, {dayIndex}));
        Show(curGetItem->mImage_Ok.get(), false);
        Show(curGetItem->mSkeleton_Ok, false);
        // Only the field is set here; the visible parts reach the claimed look gradually through
        // the stages.
        curGetItem->look = unitItem::Look::Claimed;
    }
    // The page is reused, so all timers are rewound. Only the first is started; each later one is
    // started by the stage before it.
    ani_board_alpha.reset();
    ani_timeCounter.reset();
    ani_paint_move.reset();
    ani_board_alpha.mbIsStarted = true;
}

// The stages are separate tests in order, not alternatives, so a stage that ends starts the next
// one within the same call. A missing item does not stop the timers, so the page still closes.
void UGUI_Daily::UpdateAnimation(float SecTime) {
    if (!isBeginAnimation) return;
    unitItem* item = curGetItem;
    if (ani_board_alpha.mbIsStarted) {
        // The timer's value falls from 1 to 0 and is used as the alpha as it stands, whereas the
        // title colour needs the rate, which grows from 0 to 1.
        const float alpha = ani_board_alpha.fRun(SecTime);
        if (item && item->mCanvasGroup) item->mCanvasGroup->alpha = alpha;
        if (item && item->mTitleBoard)
            item->mTitleBoard->setColor(Blend(DailyLogin::DailyLoginParas::PS_Title_TodayClaimedColor,
                                              DailyLogin::DailyLoginParas::PS_Title_HaveClaimedColor,
                                              ani_board_alpha.getRate()));
        if (ani_board_alpha.isFinished()) {
            ani_board_alpha.mbIsStarted = false;
            if (item) item->PlayOkSkeleton(SecTime);
            ani_timeCounter.mbIsStarted = true;
        }
    }
    if (ani_timeCounter.mbIsStarted) {
        ani_timeCounter.fRun(SecTime);
        if (ani_timeCounter.isFinished()) {
            ani_timeCounter.mbIsStarted = false;
            // Without paint pots to show there is nothing to raise, so the last stage and its
            // sound are skipped.
            if (!item || item->RewardPots() <= 0) {
                EndAnimation();
                return;
            }
            ABAudioManagerDepend::m_Instance()->AddSound("audio_unlockpaint", 1.0f);
            ani_paint_move.mbIsStarted = true;
        }
    }
    if (ani_paint_move.mbIsStarted) {
        const float y = ani_paint_move.fRun(SecTime);
        if (eng::SkeletonGraphic* pot = item ? item->mSpint_Paint.get() : nullptr) {
            Extension::SetLocalPosY(pot->gameObject(), y);
            // Fades the pot as it rises: at rate 0.25 its alpha is 0.75, and it is gone at the
            // top.
            Extension::SetAlpha(pot, 1.0f - ani_paint_move.getRate());
        }
        if (ani_paint_move.isFinished()) {
            ani_paint_move.mbIsStarted = false;
            EndAnimation();
        }
    }
}

void UGUI_Daily::EndAnimation() {
    // Stops the updates at once; the finished item then stays in view for half a second before the
    // page goes back.
    isBeginAnimation = false;
    std::weak_ptr<UIBase> weak = weak_from_this();
    TimeTaskManager::m_Instance()->AddAimTimeTask(
        0.5f,
        [weak] {
            if (auto page = std::static_pointer_cast<UGUI_Daily>(weak.lock())) page->Back();
        },
        kCloseTrack);
}

void UGUI_Daily::Back() {
    std::weak_ptr<UIBase> weak = weak_from_this();
    Close(
        false, false,
        [weak] {
            auto page = std::static_pointer_cast<UGUI_Daily>(weak.lock());
            const std::shared_ptr<UGUI_Home>& home = Global::m_Instance()->newHome;
            if (!home) return;
            // The action runs after closing, so the page is looked up again. If it is gone,
            // nothing was claimed or the day has no record, the home is simply released.
            PNGPacket* claimed = page && page->curGetItem ? page->curGetItem->mAimPacket : nullptr;
            // The unlock on the home takes over the calendar's hold on it.
            if (claimed) home->AutoMoveOnDailyReward(CellIndexInRow(*claimed), claimed->PicKind);
            else home->ReleaseLock();
        },
        1.0f);
}

void UGUI_Daily::RefreshToday() {
    const int day = Player()->CurDailyIndex();
    // After the last day has been claimed the index lies past the calendar, 13 for 12 days, and no
    // item is left to mark.
    if (day > Global::m_Instance()->DailyDays) return;
    if (unitItem* item = Item(day)) item->RefreshToday();
}
