/*
 * Runs the two start-up loaders as coroutines that alternate between asking the content sync for
 * data and making picture files. Each request is followed by a wait on one entry of firstStepFlag,
 * which FinishStep raises; entries used more than once are cleared before every request. Both
 * loaders write the catalogue cache, then save the player data, then enter the hall.
 * JumpAndEnterHall does the same early and stops the returning-launch loader. Lists that are
 * walked across frames are copied first, because other code may change them while a routine is
 * suspended.
 */
#include "game/frame/initCoroutine.h"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/platform/files.h"
#include "engine/render/texture.h"
#include "game/colouring/PngManager.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/secondary/UGUI_Loading.h"
#include "game/state/LocalizationManager.h"
#include "game/state/NetWorManager.h"
#include "game/state/PlayerData.h"

namespace {

PngManager* store() {
    return Single<PngManager>::m_Instance();
}
PlayerData* player() {
    return Single<PlayerData>::m_Instance();
}
NetWorManager* contentSync() {
    return Single<NetWorManager>::m_Instance();
}

// The map leads from calendar day to picture id, so finding an id means scanning its values.
bool IsCalendarPicture(int id) {
    for (const auto& [day, calendarId] : store()->DailyIndexToId)
        if (calendarId == id) return true;
    return false;
}

// The day lists of content days 1 to `lastDay`, copied: a day without a list is skipped, and a stored
// day far beyond the lists costs nothing.
std::vector<std::pair<int, std::vector<int>>> DayListsUpTo(int lastDay) {
    // Callers suspend between pictures, and an iterator into the live map might not survive a
    // change made meanwhile. Example: lists for days 0, 1, 3 and 8 with lastDay 5 give days 1 and
    // 3; a lastDay below 1 gives nothing.
    std::vector<std::pair<int, std::vector<int>>> days;
    const auto& map = store()->PNGListMap;
    for (auto it = map.lower_bound(1); it != map.end() && it->first <= lastDay; ++it)
        days.emplace_back(it->first, it->second);
    return days;
}

}  // namespace

bool initCoroutine::MakeFromPackage(int id, bool isDaily) {
    // Picture 25 is named "1025" in the ordinary bundles and "25" in the calendar ones. The sum is
    // made in long long so that an id near the int limit cannot overflow.
    const std::string name = std::to_string(isDaily ? static_cast<long long>(id) : static_cast<long long>(id) + 1000);
    const std::string key = (isDaily ? "single/pic/daily/" : "single/pic/") + name;
    ABManagerDepend* bundles = Single<ABManagerDepend>::m_Instance();
    bundles->LoadAssetBundleWithKeyPath(key, false);
    std::shared_ptr<eng::Texture2D> texture = bundles->GetResource<eng::Texture2D>(key, name);
    bool made = false;
    // A missing texture is logged rather than returned on, so that the bundle loaded above is
    // still released and the record is still marked as not present.
    if (!texture) {
        eng::Log::warning("picture " + std::to_string(id) + ": bundle " + key + " holds no picture " + name);
    } else {
        made = store()->InternetPNGCreate(id, std::move(texture));
    }
    // Present only when its files are there; otherwise a later start tries again.
    if (PNGPacket* p = store()->GetPNGPacket(id)) p->isFinish = made;
    bundles->RealeaseByKeyPath(key, true);
    return made;
}

eng::Routine initCoroutine::MakeDayPictures(initCoroutine* self, int day) {
    (void)self;
    const std::vector<int> ids = store()->GetPngIdByDayIndex(day);
    for (int id : ids) {
        // Calendar pictures sit on day 1 once the catalogue knows them (a cache kept after the player file
        // was lost): they come from their own bundles, made next when they are not made yet.
        const bool calendar = IsCalendarPicture(id);
        if (calendar && !player()->IsCreateDailyPic()) continue;
        MakeFromPackage(id, calendar);
        co_await eng::NextFrame{};
    }
}

eng::Routine initCoroutine::CreateDailyPictures(initCoroutine* self) {
    (void)self;
    PngManager* png = store();
    // Row 0 is not parsed. Starting at 1 also lets an empty table fall straight through.
    for (std::size_t i = 1; i < png->DailyFileInfo.size(); ++i) {
        const std::optional<PngManager::DailyLine> d = PngManager::ParseDailyLine(png->DailyFileInfo[i]);
        if (!d) {
            eng::Log::warning("daily table: line " + std::to_string(i) + " refused");
            continue;
        }
        png->SetConfig(d->id, 1, d->unlockId, d->unlockCost, d->kind, d->url, d->sortValue);
    }
    // The table rows are registered first, since the loop below makes only pictures that already
    // have a record.
    const std::map<int, int> calendar = png->DailyIndexToId;
    for (const auto& [day, id] : calendar) {
        if (!png->GetPNGPacket(id)) {
            eng::Log::warning("calendar day " + std::to_string(day) + ": the daily table has no picture " +
                              std::to_string(id));
            continue;
        }
        MakeFromPackage(id, true);
        co_await eng::NextFrame{};
    }
    // Set only after the whole loop, so a run stopped halfway leaves it unset and a later loader
    // goes through the calendar again. A single picture that could not be made does not hold it
    // back.
    player()->IsCreateDailyPic(true);
}

eng::Routine initCoroutine::CheckLocalPictures(initCoroutine* self) {
    (void)self;
    // The returned copy lives as long as the loop, across every suspension. GetPNGPacket is asked
    // again for each picture instead of keeping record pointers over a frame.
    for (const auto& [day, ids] : DayListsUpTo(player()->GetCurUpdateDay())) {
        for (int id : ids) {
            PNGPacket* p = store()->GetPNGPacket(id);
            if (!p) continue;
            if (p->isInterPacket) {
                // A shipped picture whose files went missing is made again from its bundle.
                if (PngManager::PictureFilesIntact(id, 0)) {
                    p->isFinish = true;
                } else {
                    MakeFromPackage(id, IsCalendarPicture(id));
                }
            } else {
                store()->LocalResCheck(id);
            }
            // A picture whose files are intact costs a frame too: 300 known pictures take at least
            // 300 frames. Ids without a record cost none.
            co_await eng::NextFrame{};
        }
    }
}

eng::Routine initCoroutine::FixKinds(initCoroutine* self) {
    (void)self;
    LocalizationManager* loc = Single<LocalizationManager>::m_Instance();
    PngManager* png = store();
    loc->LoadTextResByAssetBundle("changekind", "\r\n", "\t");
    // No frame is awaited from loading the table to releasing it, so PNGList can be walked
    // directly and the kinds and their flag change within one frame.
    for (const auto& p : png->PNGList) {
        const std::string cell = loc->GetDataByDictionary("changekind", std::to_string(p->PNGID), 1);
        if (const std::optional<int> kind = NetWorManager::ParseBoundedInt(cell, INT_MIN, INT_MAX)) {
            p->PicKind = *kind;
        } else {
            eng::Log::error("changekind: no kind for picture " + std::to_string(p->PNGID) + ", its kind stays");
        }
    }
    player()->IsFixedKindId(true);
    loc->RealeaseTextRes("changekind");
    const int reached = player()->GetCurUpdateDay();
    const int shippedDays = Single<Global>::m_Instance()->localResDay;
    // Stops at the smaller of the two limits: with 7 shipped days and day 3 reached, days 1, 2 and
    // 3 are handled.
    for (int d = 1; d <= shippedDays && d <= reached; ++d)
        contentSync()->LocalSecondFixedPicInfoList(d);
    const std::set<int> ids = png->needLocalInitPicIdList;
    for (int id : ids) {
        MakeFromPackage(id, IsCalendarPicture(id));
        co_await eng::NextFrame{};
    }
}

eng::Routine initCoroutine::FirstInit(initCoroutine* self) {
    PngManager* png = store();
    PlayerData* p = player();
    NetWorManager* net = contentSync();
    // A first launch after the player file was lost keeps the catalogue that was cached.
    if (p->playerFileLost) png->DeSerializeConfig();
    png->AddDailyList();
    self->Step(1);
    net->FirstFetchTimerStamp();
    // The flag is tested before the first wait, so an answer that arrives during the fetch call
    // itself costs no frame.
    while (!self->Flag(0))
        co_await eng::NextFrame{};
    self->Step(2);
    net->FirstFetchVersionInfo();
    while (!self->Flag(1))
        co_await eng::NextFrame{};
    self->Step(3);
    net->FirstFetchPicInfoList();
    while (!self->Flag(2))
        co_await eng::NextFrame{};
    self->Step(4);
    co_await self->StartCoroutine(MakeDayPictures(self, 1));
    if (!p->IsCreateDailyPic()) co_await self->StartCoroutine(CreateDailyPictures(self));
    self->Step(5);
    if (p->playerFileLost) png->RebuildListsFromFolders();
    png->SerializeConfig();
    // The first login is marked finished only after the pictures are made and the catalogue is
    // written, so a launch cut short before this point still counts as a first one.
    p->SetCurUpdateDay(1);
    p->FinishFirstLogin();
    p->IsFixedKindId(true);  // a new install never needs the kind migration
    p->theDayFromBeginDay = 1;
    p->SaveData();
    Single<Global>::m_Instance()->EnterHall();
    self->Step(6);
}

eng::Routine initCoroutine::AfterLogin(initCoroutine* self) {
    PngManager* png = store();
    PlayerData* p = player();
    NetWorManager* net = contentSync();
    // The catalogue has to be read before anything else here: the local check, the kind migration
    // and the calendar all work on its records.
    png->DeSerializeConfig();
    png->AddDailyList();
    self->Step(11);
    co_await eng::NextFrame{};
    co_await self->StartCoroutine(CheckLocalPictures(self));
    self->Step(12);
    if (!p->IsFixedKindId()) co_await self->StartCoroutine(FixKinds(self));
    self->Step(13);
    if (!p->IsCreateDailyPic()) co_await self->StartCoroutine(CreateDailyPictures(self));

    net->SecondFetchTimerStamp();
    while (!self->Flag(0))
        co_await eng::NextFrame{};
    self->Step(14);
    // When no day has passed, the version and picture requests are all skipped and the loader goes
    // straight to saving.
    if (p->isPassDay) {
        net->SecondFetchVersionInfo();
        while (!self->Flag(1))
            co_await eng::NextFrame{};
        self->Step(15);
        const int version = p->GetVersionCode();
        if (version < p->AimVersionCode) {
            // A long way behind: the oldest versions now, the rest at the next start.
            const long long last = std::min<long long>(
                p->AimVersionCode, static_cast<long long>(version) + NetWorManager::MaxVersionsPerStart);
            // The target is lowered to what this run really fetches. Example: with a limit of 5,
            // version 3 and target 40 give last = 8, so versions 4 to 8 are fetched. The cast
            // cannot lose anything, as last never exceeds the old int target.
            p->AimVersionCode = static_cast<int>(last);
            for (long long v = static_cast<long long>(version) + 1; v <= last; ++v) {
                // Cleared before the request, because the answer may come during the call;
                // clearing afterwards would wipe it out and the wait below would never end.
                self->ClearFlag(2);
                net->FetchUpdateVersionInfo(static_cast<int>(v));
                while (!self->Flag(2))
                    co_await eng::NextFrame{};
            }
            self->Step(16);
            const std::vector<int> days = net->needUpdateDaysList;
            for (int day : days) {
                self->ClearFlag(3);
                net->SecondFetchFixedPicInfoList(day);
                while (!self->Flag(3))
                    co_await eng::NextFrame{};
            }
            self->Step(17);
        }
        if (p->isNeedUpdate) {
            const int shippedDays = Single<Global>::m_Instance()->localResDay;
            for (int day = p->updateBeginDay; day <= p->updateEndDay; ++day) {
                self->ClearFlag(4);
                net->SecondFetchPicInfoList(day);
                while (!self->Flag(4))
                    co_await eng::NextFrame{};
                // Only days within the shipped range have their pictures made from the package
                // here.
                if (day >= 1 && day <= shippedDays) co_await self->StartCoroutine(MakeDayPictures(self, day));
            }
            self->Step(18);
        }
    }
    // Written before the commit and the player file, so a stop just after this line leaves the
    // catalogue ahead of the player's progress, not behind it.
    png->SerializeConfig();
    net->CommitSync(p->updateEndDay);
    p->SaveData();
    self->Step(19);
    Single<Global>::m_Instance()->EnterHall();
    co_await eng::NextFrame{};
    // Until this line JumpAfterLogin can still stop the routine; with the handle empty it does
    // nothing.
    self->loader_ = {};
}

eng::Routine initCoroutine::LoadLocalRes() {
    store()->DeSerializeConfig();
    co_await eng::NextFrame{};
    for (const auto& [day, ids] : DayListsUpTo(player()->GetCurUpdateDay())) {
        for (int id : ids) {
            store()->NewLocalResInitPNG(id);
            co_await eng::NextFrame{};
        }
    }
}

void initCoroutine::StartFirstInit() {
    // One flag each for the time stamp, the version info and the picture list. The routine's
    // handle is not kept, so JumpAfterLogin does not stop this loader.
    firstStepFlag.assign(3, false);
    jumped_ = false;
    StartCoroutine(FirstInit(this));
}

void initCoroutine::StartAfterLogin() {
    // Flags 0 and 1 serve the time stamp and the version info, once each. Flags 2, 3 and 4 are
    // reused for each version, each fixed day list and each new day.
    firstStepFlag.assign(5, false);
    jumped_ = false;
    loader_ = StartCoroutine(AfterLogin(this));
}

// An index outside the vector reads as not raised, so a loader waiting on one would wait for ever;
// the sizes assigned at the start must cover every index used.
bool initCoroutine::Flag(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < firstStepFlag.size() &&
           firstStepFlag[static_cast<std::size_t>(index)];
}

void initCoroutine::ClearFlag(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < firstStepFlag.size())
        firstStepFlag[static_cast<std::size_t>(index)] = false;
}

void initCoroutine::FinishStep(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= firstStepFlag.size()) {
        eng::Log::warning("initCoroutine: no loading step flag " + std::to_string(index));
        return;
    }
    firstStepFlag[static_cast<std::size_t>(index)] = true;
}

void initCoroutine::FinishPngStep(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= pngStepFlag.size()) {
        eng::Log::warning("initCoroutine: no picture step flag " + std::to_string(index));
        return;
    }
    pngStepFlag[static_cast<std::size_t>(index)] = true;
}

void initCoroutine::JumpAndEnterHall() {
    // Several failing requests may each give up; only the first call after a start saves and
    // enters the hall.
    if (jumped_) return;
    jumped_ = true;
    store()->SerializeConfig();
    player()->SaveData();
    JumpAfterLogin();
    Single<Global>::m_Instance()->EnterHall();
}

void initCoroutine::JumpAfterLogin() {
    if (!loader_) return;
    // The loader's own parts (pictures, checks) stop with it.
    StopAllCoroutines();
    loader_ = {};
}

void initCoroutine::Step(int step) {
    eng::Log::info("loading step " + std::to_string(step));
    // The loading page may already be gone, for instance at step 6, which comes after EnterHall;
    // the step is then only logged.
    if (auto page = Single<ABUIManagerDepend>::m_Instance()->GetUI<UGUI_Loading>("UGUI_Loading")) page->Set(step);
}

void initCoroutine::RegisterType() {
    eng::ComponentRegistry::add<initCoroutine>("initCoroutine");
}
