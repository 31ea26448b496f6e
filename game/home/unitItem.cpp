/*
 * Joins a picture record to a cell object on screen. Create fills the fields and calls Bind, which
 * finds the child parts, stores the cell in the record's slot for its role and hooks up the input.
 * After that the record's flags drive the cell: SetLoaded reads price, sprites and finish state to
 * choose the look, while OnClick and LongPressed read the download and purchase state to choose
 * what opens. Both input handlers do nothing while the home is locked.
 */
#include "game/home/unitItem.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/colouring/DudiRuzManager.h"
#include "game/colouring/PNGPacket.h"
#include "game/colouring/PngManager.h"
#include "game/frame/ABAudioManagerDepend.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/home/UGUI_Home.h"
#include "game/home/UGUI_PicInfo.h"
#include "game/secondary/UGUI_Daily.h"
#include "game/services/SDKManager.h"
#include "game/state/LocalizationManager.h"
#include "game/state/NetWorManager.h"
#include "game/state/PlayerData.h"
#include "game/state/WWWDownload.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/ExtensionColor.h"
#include "game/toolkit/OnButtonPressed.h"
#include "game/toolkit/TipsManager.h"

const eng::Color unitItem::DailyLockCol = Extension::CreateColorByInt(187, 187, 187);
const eng::Color unitItem::DailyUnLockCol = Extension::CreateColorByInt(255, 255, 255);

namespace {

eng::GameObject* Child(eng::GameObject* obj, const char* path) {
    eng::Transform* t = Extension::ExtFindChild(obj, path);
    return t ? t->gameObject() : nullptr;
}

void Show(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

// A home page that is not there counts as unlocked here, whereas LongPressed gives up when there
// is no home.
bool HomeLocked() {
    auto home = ABUIManagerDepend::m_Instance()->GetUI<UGUI_Home>("UGUI_Home");
    return home && home->CheckIsLock();
}

}  // namespace

std::shared_ptr<unitItem> unitItem::Create(eng::GameObject* obj, PNGPacket* packet, bool isLatestLayer, int index,
                                           RowItem* rowItem, int specialValue, bool isNeedInitMat) {
    // The board has no per-cell material: the daily unlock fades the cell's own colour instead.
    (void)isNeedInitMat;
    auto item = eng::makeObject<unitItem>();
    // The record must be set before Bind runs, since Bind registers the cell in it and takes the
    // long press id from it.
    item->mAimPacket = packet;
    item->mIndex = index;
    item->mRowItem = rowItem;
    item->Bind(obj, isLatestLayer, specialValue);
    return item;
}

// A child that is missing leaves its reference null. Show and the setters below test for that, so
// a cell prefab may leave out icons it does not use.
void unitItem::FindParts(eng::GameObject* obj) {
    mMainObj = obj;
    isLoaded = false;
    if (!obj) return;
    mBoard = obj->GetComponent<eng::Image>();
    mLoading = Child(obj, "loading");
    mNewIcon = Child(obj, "new");
    mFinishIcon = Child(obj, "finish");
    mDownload = Child(obj, "download");
    mWatchTv = Child(obj, "videoIcon");
    mLockIcon = Child(obj, "lockIcon");
    if (mLockIcon) mLockIconImage = mLockIcon->GetComponent<eng::Graphic>();
}

void unitItem::Bind(eng::GameObject* obj, bool isLatestLayer, int specialValue) {
    FindParts(obj);
    if (!obj) return;
    if (eng::GameObject* g = Child(obj, "gray")) mGray = g->GetComponent<eng::Image>();
    if (eng::GameObject* m = Child(obj, "gray/mask")) mMask = m->GetComponent<eng::Image>();

    if (mAimPacket) {
        eng::Ref<unitItem> self(this);
        // The role is tested before isLatestLayer, so a cell with specialValue 1 or 2 ignores the
        // layer flag. Each slot holds one cell: binding another with the same role replaces the
        // earlier one in the record.
        if (specialValue == 2) mAimPacket->homeMoreUI = self;
        else if (specialValue == 1) mAimPacket->homeMineUI = self;
        else if (isLatestLayer) mAimPacket->homeUpdateUI = self;
        else mAimPacket->homeNormalUI = self;
    }

    // The tap and the press sit on the parent of the thumbnail: the cell itself.
    eng::GameObject* target = obj;
    // Without a gray image, or when it has no parent, the input goes on the cell object itself.
    if (mGray && mGray->gameObject()->transform()->parent())
        target = mGray->gameObject()->transform()->parent()->gameObject();
    eng::Ref<unitItem> self(this);
    // The press carries the picture id as text, which LongPressed turns back into a number. The
    // callbacks hold a reference to the cell and test it before each use.
    if (specialValue == 1 && mAimPacket) {
        OnButtonPressed* press = target->GetComponent<OnButtonPressed>();
        if (!press) press = target->AddComponent<OnButtonPressed>();
        press->SetCallBack(
            [self](const std::string& s) {
                if (unitItem* me = self.get()) me->LongPressed(s);
            },
            std::to_string(mAimPacket->PNGID));
    }
    eng::Button* button = target->GetComponent<eng::Button>();
    if (!button) button = target->AddComponent<eng::Button>();
    button->onClick.AddListener([self] {
        if (unitItem* me = self.get()) me->OnClick();
    });
}

// Takes the sprites off the cell and hides the state icons. The board colour and the lock icon are
// left as they were; SetLoaded sets those.
void unitItem::SetEmpty() {
    isLoaded = false;
    if (mGray) {
        mGray->setSprite(nullptr);
        mGray->gameObject()->SetActive(false);
    }
    if (mMask) {
        mMask->setSprite(nullptr);
        mMask->gameObject()->SetActive(false);
    }
    Show(mLoading, false);
    Show(mNewIcon, false);
    Show(mFinishIcon, false);
    Show(mDownload, false);
    if (mAimPacket && mAimPacket->PicClass == 1) eng::Log::info("SetEmpty:" + std::to_string(mAimPacket->PNGID));
}

void unitItem::SetDownLoading() {
    Show(mLoading, true);
    Show(mNewIcon, false);
    Show(mFinishIcon, false);
    Show(mDownload, false);
}

void unitItem::SetWaitDownLoad() {
    Show(mDownload, true);
    Show(mLoading, false);
    Show(mNewIcon, false);
    Show(mFinishIcon, false);
}

void unitItem::SetLoaded() {
    PNGPacket* p = mAimPacket;
    if (!p) return;
    // A picture that costs more than 1000 and is not bought stops here: 1000 goes on to the loaded
    // look, 1001 gets the lock. isLoaded is not set on this path and the sprites are not touched.
    if (p->UnlockCost() > 1000 && !p->isBuy) {
        if (mBoard) mBoard->setColor(DailyLockCol);
        Show(mLockIcon, true);
        return;
    }
    if (mBoard) mBoard->setColor(eng::Color(1.0f, 1.0f, 1.0f, 1.0f));
    Show(mLockIcon, false);
    isLoaded = true;
    if (mGray) {
        mGray->setSprite(p->graySprite);
        mGray->gameObject()->SetActive(true);
        mGray->setEnabled(true);
    }
    if (mMask) {
        mMask->setSprite(p->maskSprite);
        // The mask is shown only with a sprite, so a picture without one shows its gray image
        // alone.
        mMask->gameObject()->SetActive(p->maskSprite != nullptr);
    }
    Show(mWatchTv, false);
    if (p->isDrawOver) {
        Show(mFinishIcon, true);
        Show(mNewIcon, false);
    } else {
        Show(mFinishIcon, false);
        // The new icon is for unfinished pictures only; a finished one shows the finish icon even
        // if it is among the latest.
        Show(mNewIcon, p->isLatest);
    }
}

void unitItem::OnClick() {
    if (HomeLocked()) return;
    PNGPacket* p = mAimPacket;
    if (!p) return;
    if (p->isFinish) {
        // The data has arrived but is not loaded yet, so the tap is dropped rather than starting a
        // game or another download.
        if (!p->isHaveLoaded) return;
        // An unbought daily picture never starts from here: the tap opens the daily page while a
        // chance is left, otherwise it shows a tip.
        if (p->dailyIndex > 0 && !p->isBuy) {
            if (PlayerData::m_Instance()->DailyChance()) {
                eng::Log::info("open daily");
                // Unlike the calendar button, the cell leaves the home unlocked; a claim locks it for the unlock
                // animation that follows.
                ABUIManagerDepend::m_Instance()->OpenUI<UGUI_Daily>("UGUI_Daily", false, nullptr, 1.0f, true);
            } else {
                TipsManager::m_Instance()->Add(LocalizationManager::m_Instance()->GetText(1051), 2.5f, true, -60.0f,
                                               60.0f, 1.0f, 0.0f, 0.8f);
            }
            return;
        }
        ABAudioManagerDepend::m_Instance()->AddSound("audio_pic", 1.0f);
        // The id is copied because the game starts in the close callback, which then needs neither
        // the cell nor its record.
        const int id = p->PNGID;
        ABUIManagerDepend::m_Instance()->CloseUI(
            "UGUI_Home", false, false, [id] { DudiRuzManager::m_Instance()->StartNormalGame(id, true); }, 1.0f);
        return;
    }
    // The flag goes up before the retry, so further taps do not ask for the same download again
    // while it is set.
    if (!p->isDownloading) {
        p->isDownloading = true;
        if (WWWDownload* d = NetWorManager::m_Instance()->downloader.get()) d->RetryNoAddTime(p->downloadIndex);
        SetDownLoading();
    }
}

void unitItem::LongPressed(const std::string& str) {
    Global* g = Global::m_Instance();
    if (!g->newHome || g->newHome->CheckIsLock()) return;
    int id = 0;
    // std::stoi throws on text that is not a number or does not fit an int; such a press is
    // ignored.
    try {
        id = std::stoi(str);
    } catch (...) {
        return;
    }
    PngManager* store = PngManager::m_Instance();
    // impPicIdBoard divides the ids: those below it are looked up among the ordinary pictures,
    // that id and above among the imports.
    PNGPacket* p = id < g->impPicIdBoard ? store->GetPNGPacket(id) : store->GetImpPNGPacket(id);
    if (!p || !p->isFinish || !p->isHaveLoaded) return;
    // The lock comes before the page opens, so the home takes no further tap meanwhile. The dialog
    // gives the lock back when it closes.
    g->newHome->Lock();
    SDKManager::m_Instance()->gameAnalyticsEvent({"Process", "Delete_Show"});
    auto page = ABUIManagerDepend::m_Instance()->OpenUI<UGUI_PicInfo>("UGUI_PicInfo", false, nullptr, 1.0f, true,
                                                                {p->PNGID, p->PicClass});
    // With no page there is nobody to release the lock, so it is undone here; otherwise the home
    // would stay blocked.
    if (!page) g->newHome->UnLock();
}
