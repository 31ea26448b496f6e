/*
 * Runs the network steps of a launch: it takes the time, the settings and the picture lists,
 * checks each text, and hands the values to PlayerData and PngManager. A step ends by reporting
 * its number to Global, or, on a returning launch, by abandoning the load and entering the hall. A
 * first launch falls back on the local clock and the shipped texts instead. Text requests go
 * through FetchText, which ties an answer to the counter step_, so raising step_ silences answers
 * still under way. Init must run first, because it finds the downloader and the time component and
 * builds the addresses; Update then drives both fallback timers and the pause before a settings
 * retry.
 */
#include "game/state/NetWorManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/clock.h"
#include "game/colouring/PngManager.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/Global.h"
#include "game/frame/initCoroutine.h"
#include "game/services/SDKManager.h"
#include "game/state/AsyncDownLoadTimeStamp.h"
#include "game/state/DownloadPacket.h"
#include "game/state/PlayerData.h"
#include "game/state/WWWDownload.h"

namespace {

PlayerData* player() {
    return Single<PlayerData>::m_Instance();
}
PngManager* store() {
    return Single<PngManager>::m_Instance();
}
Global* global() {
    return Single<Global>::m_Instance();
}

// Keeps empty pieces and yields at least one: "a,,b" gives "a", "" and "b", and an empty text
// gives one empty piece. The pieces are views into the text, so they must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return pieces;
}

std::string_view Trim(std::string_view s) {
    // The cast matters: isspace is undefined for a negative char, which bytes from 0x80 up can be.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Lines without the blank ones (a line of a carriage return alone counts as blank).
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::string_view line : Split(text, '\n'))
        if (!Trim(line).empty()) lines.push_back(line);
    return lines;
}

std::string Shown(std::string_view line) {
    std::string s(Trim(line).substr(0, 80));
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return s;
}

// Catalogue addresses go into the catalogue cache, whose fields are parted by blanks and records by "|".
bool IsStorableAddress(std::string_view url) {
    // An empty address would leave a field out of the record, so it is refused too. Bytes from
    // 0x80 up pass, since the unsigned value lies above the blanks.
    if (url.empty()) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == '|';
    });
}

}  // namespace

// A missing scene object is only logged here; the fetch steps test both references themselves and
// take their fallback. Without a host the three addresses are cleared, which FetchText answers
// with a null packet.
bool NetWorManager::Init(const ObjectList& pParas) {
    eng::World& world = eng::World::current();
    if (eng::GameObject* o = world.findByName("ServiceTime"))
        timeStamper = eng::Ref<AsyncDownLoadTimeStamp>(o->GetComponent<AsyncDownLoadTimeStamp>());
    if (eng::GameObject* o = world.findByName("www"))
        downloader = eng::Ref<WWWDownload>(o->GetComponent<WWWDownload>());
    if (!timeStamper) eng::Log::error("NetWorManager: the scene has no ServiceTime; network time is never taken");
    if (!downloader) eng::Log::error("NetWorManager: the scene has no www; nothing is downloaded");
    if (SettingServerHost.empty()) {
        SettingUrl.clear();
        PicInfoPreUrl.clear();
        updateVersionPreUrl.clear();
    } else {
        const std::string base = "http://" + SettingServerHost + ":" + std::to_string(SettingServerPort) + "/";
        SettingUrl = base + "Setting";
        PicInfoPreUrl = base + "D";
        updateVersionPreUrl = base;
    }
    return BaseManager<NetWorManager>::Init(pParas);
}

void NetWorManager::Update(float SecTime) {
    // Pause before asking for the settings again. The local-version test keeps a retry from
    // starting once the shipped settings have been taken.
    if (settingRetryIn_ > 0.0f) {
        settingRetryIn_ -= SecTime;
        if (settingRetryIn_ <= 0.0f && !isUseLocalVersion && downloader) downloader->Retry(settingRetryIndex_);
    }
    if (FIsTimerCheck) {
        FNetDownLoadTimer -= SecTime;
        if (FNetDownLoadTimer <= 0.0f) {
            // The flag falls before the action runs, so an action that calls FStartTimer leaves
            // the new timer running.
            FIsTimerCheck = false;
            // A copy is called because the action may set FCB anew through FStartTimer, which
            // would destroy the function while it runs.
            std::function<void()> action = FCB;
            if (action) action();
        }
    }
    if (IsTimerCheck) {
        NetDownLoadTimer -= SecTime;
        if (NetDownLoadTimer <= 0.0f) {
            IsPassTime = true;
            // Cleared before GiveUp so that the timer fires once. GiveUp then raises step_, and an
            // answer that arrives after the timeout is dropped.
            IsTimerCheck = false;
            eng::Log::warning("delay jump");
            GiveUp(timerStep_);
        }
    }
}

// Starts the countdown over from NetAimTime. The caller also sets timerStep_, the label Update
// passes on at a timeout; it is kept as a bare pointer, so it has to be a string that lives on,
// such as a literal.
void NetWorManager::StartTimer() {
    NetDownLoadTimer = NetAimTime;
    IsTimerCheck = true;
    IsPassTime = false;
}

void NetWorManager::StopTimer() {
    IsTimerCheck = false;
}

// There is one slot: a second call replaces the earlier action and starts the countdown over.
void NetWorManager::FStartTimer(std::function<void()> action) {
    FCB = std::move(action);
    FNetDownLoadTimer = FNetAimTime;
    FIsTimerCheck = true;
}

void NetWorManager::FStopTimer() {
    FIsTimerCheck = false;
}

void NetWorManager::Report(int step) {
    global()->FinishFirstInitStep(step);
}

void NetWorManager::Abandon() {
    // Raised before anything else, so that no outstanding FetchText or returning-launch time
    // callback can still report a step after the hall is entered.
    ++step_;
    StopTimer();
    FStopTimer();
    if (initCoroutine* loader = global()->initCoroutine_.get()) {
        loader->JumpAndEnterHall();
        return;
    }
    // No loader component: the same ending without it.
    store()->SerializeConfig();
    player()->SaveData();
    global()->EnterHall();
}

// The event goes out before the load ends; a null or empty label skips the event but still
// abandons.
void NetWorManager::GiveUp(const char* stepLabel) {
    if (stepLabel && *stepLabel) Single<SDKManager>::m_Instance()->gameAnalyticsEvent({"LoadStep", stepLabel});
    Abandon();
}

// Without an address or a downloader, onAnswer gets a null packet before this function returns, so
// callers must test for null or rule that case out beforehand. Otherwise it may run more than
// once, because callers ask for retries from inside it; a retry does not raise step_, so its
// answer still counts.
void NetWorManager::FetchText(const std::string& url, std::function<void(DownloadPacket*)> onAnswer) {
    const uint64_t step = ++step_;
    if (url.empty() || !downloader) {
        onAnswer(nullptr);
        return;
    }
    downloader->AddDownloadProgress(
        url,
        [this, step, onAnswer = std::move(onAnswer)](DownloadPacket* packet) {
            if (step != step_) return;  // given up, timed out or superseded
            onAnswer(packet);
        },
        0);
}

// The day is offset by 10000: day 1 is sent as "10001" and day 12 as "10012".
void NetWorManager::UnlockAnalytics(int day) {
    Single<SDKManager>::m_Instance()->gameAnalyticsEvent({"Process", "UnlockPic_day", std::to_string(10000 + day)});
}

// ---- first launch ----

void NetWorManager::FirstFetchTimerStamp() {
    FirstTimeStampCount = 0;
    // Captures only this and is copied into the failure callback below, which runs after this
    // function has returned.
    auto useLocalClock = [this] {
        eng::Log::info("use local time");
        player()->SetPicUpdateTime(eng::Clock::localNow());
        Report(0);
        if (timeStamper) timeStamper->StopLoadTimeStamp();
    };
    // Step 0 has to be reported here as well, or the launch would wait for it without end.
    if (!timeStamper) {
        useLocalClock();
        return;
    }
    timeStamper->latestKnownTime = eng::DateTime::minValue();
    timeStamper->SetCallBack([this](eng::DateTime t) {
        eng::Log::info("use net time");
        player()->SetPicUpdateTime(t);
        Report(0);
    });
    timeStamper->SetFailCallBack(
        [this, useLocalClock] {
            // The first failure starts a second attempt and the second one takes the local clock.
            // Later failures change nothing, so the step is not reported again from here.
            ++FirstTimeStampCount;
            if (FirstTimeStampCount == 1) {
                timeStamper->StartLoadTimeStamp();
            } else if (FirstTimeStampCount == 2) {
                useLocalClock();
            }
        },
        3.0f);
    timeStamper->StartLoadTimeStamp();
}

void NetWorManager::FirstFetchVersionInfo() {
    // Must be reset first: UseLocalSetting returns at once while the flag is set, and step 1 would
    // then go unreported.
    isUseLocalVersion = false;
    // The callback below uses the packet without a null test. It may do so because this check
    // rules out both cases in which FetchText passes null.
    if (SettingUrl.empty() || !downloader) {
        UseLocalSetting();
        return;
    }
    // Started once, before the request, so it limits the first try and its retries together rather
    // than each one.
    FStartTimer([this] { UseLocalSetting(); });
    FetchText(SettingUrl, [this](DownloadPacket* packet) {
        if (isUseLocalVersion) return;
        if (!packet->CheckIsSuccess()) {
            // Tried again after a pause, one request at a time, until the fallback timer runs out.
            settingRetryIndex_ = packet->index;
            settingRetryIn_ = SettingRetrySeconds;
            return;
        }
        // Stopped before the text is read, since a settled answer must not be followed by the
        // fallback. A refused text goes to UseLocalSetting, which reports step 1 itself, hence the
        // return without a report.
        FStopTimer();
        eng::Log::info("use net set");
        if (!FirstParseVersionInfo(packet->GetText())) {
            UseLocalSetting();
            return;
        }
        Report(1);
    });
}

// Reached from the timer, from a refused answer and when there is no address; the flag lets the
// first call through and turns away the rest. Step 1 is reported even when the shipped text is
// damaged, so the launch goes on with whatever settings PlayerData holds.
void NetWorManager::UseLocalSetting() {
    if (isUseLocalVersion) return;
    FStopTimer();
    settingRetryIn_ = 0.0f;
    ++step_;  // a late server answer is ignored
    eng::Log::info("use local set");
    isUseLocalVersion = true;
    const std::optional<std::string> text = LoadShippedText("setting");
    if (!text || !FirstParseVersionInfo(*text)) eng::Log::error("the shipped settings text is missing or damaged");
    Report(1);
}

// Day 1 counts as unlocked and step 2 is reported even if the shipped list fails, so a damaged
// list costs pictures but does not stall the launch.
void NetWorManager::FirstFetchPicInfoList() {
    const std::optional<std::string> text = LoadShippedText("sd1");
    if (!text || !FirstParsePicInfo(*text)) eng::Log::error("the shipped picture list of day 1 is missing or damaged");
    UnlockAnalytics(1);
    Report(2);
}

// ---- returning launch ----

void NetWorManager::SecondFetchTimerStamp() {
    timeStampTicker = 0;
    // Until a settings text names another, the commit keeps the version already applied.
    player()->AimVersionCode = player()->GetVersionCode();
    if (!timeStamper) {
        eng::Log::warning("SecondFetchTimerStamp failed");
        Abandon();
        return;
    }
    // Both callbacks below compare this value. Once the load is abandoned or a later FetchText
    // raises step_, a late time answer or failure is ignored.
    const uint64_t step = ++step_;
    timeStamper->latestKnownTime = LastSyncTime();
    timeStamper->SetCallBack([this, step](eng::DateTime t) {
        if (step != step_) return;
        PlayerData* p = player();
        eng::DateTime anchor = p->GetPicUpdateTime();
        // Moving the anchor back lengthens the span: with TestDay 3, a network time two days after
        // the anchor counts as five days.
        if (global()->isDebug) anchor = anchor.addDays(-p->TestDay);
        const eng::TimeSpan span = t - anchor;
        if (span < eng::TimeSpan::zero()) {
            // A wrong clock somewhere: the anchor never moves back, which would unlock days early.
            eng::Log::warning("network time lies before the content anchor: a failed attempt");
            timeStamper->HaveGetFlag();  // the next attempt may answer
            // Goes through the same failure action as a request that failed, so a time before the
            // anchor uses up one of the two attempts.
            if (timeStamper->failAction) timeStamper->failAction();
            return;
        }
        p->DealTime(span);
        Report(0);
    });
    timeStamper->SetFailCallBack(
        [this, step] {
            if (step != step_) return;
            // The first failure starts the second attempt; the next one stops the time component
            // and abandons the load. No local clock is used on this path.
            ++timeStampTicker;
            if (timeStampTicker == 1) {
                timeStamper->StartLoadTimeStampWithLimit();
                return;
            }
            eng::Log::warning("SecondFetchTimerStamp failed");
            timeStamper->StopLoadTimeStamp();
            Abandon();
        },
        3.0f);
    timeStamper->StartLoadTimeStampWithLimit();
}

void NetWorManager::SecondFetchVersionInfo() {
    // Started before FetchText, which may answer at once: the callback then stops the timer.
    // Started afterwards, it would run on past an abandoned load and give up a second time.
    StartTimer();
    timerStep_ = "step_jump_5_8";
    FetchText(SettingUrl, [this](DownloadPacket* packet) {
        if (packet && packet->CheckIsSuccess()) {
            StopTimer();
            // A text that arrives but is refused is not asked for again; retries are for failed
            // requests.
            if (!SecondParseVersionInfo(packet->GetText())) {
                GiveUp("step_jump_5_8");
                return;
            }
            Report(1);
            return;
        }
        // One retry, asked for while retryTimes is 0. The timer is not restarted, so both tries
        // share its time.
        if (packet && packet->retryTimes == 0) {
            downloader->Retry(packet->index);
            return;
        }
        StopTimer();
        GiveUp("step_jump_5_8");
    });
}

void NetWorManager::FetchUpdateVersionInfo(int version) {
    StartTimer();
    timerStep_ = "step_jump_6_8";
    // The version is appended only to a set prefix. Without one the address stays empty, because a
    // bare number would look like an address to FetchText.
    FetchText(updateVersionPreUrl.empty() ? std::string() : updateVersionPreUrl + std::to_string(version),
              [this](DownloadPacket* packet) {
                  if (packet && packet->CheckIsSuccess()) {
                      StopTimer();
                      if (!ParseUpdateVersionInfo(packet->GetText())) {
                          GiveUp("step_jump_6_8");
                          return;
                      }
                      Report(2);
                      return;
                  }
                  if (packet && packet->retryTimes != 2) {
                      downloader->Retry(packet->index);
                      return;
                  }
                  StopTimer();
                  GiveUp("step_jump_6_8");
              });
}

void NetWorManager::SecondFetchFixedPicInfoList(int day) {
    StartTimer();
    timerStep_ = "step_jump_7_8";
    FetchText(PicInfoPreUrl.empty() ? std::string() : PicInfoPreUrl + std::to_string(day),
              [this, day](DownloadPacket* packet) {
                  if (packet && packet->CheckIsSuccess()) {
                      StopTimer();
                      if (!SecondParseFixedPicInfo(packet->GetText(), day)) {
                          GiveUp("step_jump_7_8");
                          return;
                      }
                      // A refused or failed list leaves through GiveUp, so SyncDataIndex takes
                      // only a day whose list was accepted.
                      Report(3);
                      SyncDataIndex = day;
                      return;
                  }
                  if (packet && packet->retryTimes < 3) {
                      downloader->Retry(packet->index);
                      return;
                  }
                  StopTimer();
                  GiveUp("step_jump_7_8");
              });
}

void NetWorManager::SecondFetchPicInfoList(int day) {
    // Days up to localResDay are read from the shipped texts and need no network. With localResDay
    // 7, day 7 loads "sd7" and day 8 is fetched from the server. A damaged shipped list is logged,
    // yet the day still counts as applied and step 4 is reported.
    if (day <= global()->localResDay) {
        const std::string name = "sd" + std::to_string(day);
        const std::optional<std::string> text = LoadShippedText(name);
        if (!text || !ApplyPicInfo(*text, day, PicFeed::Set))
            eng::Log::error("the shipped picture list of day " + std::to_string(day) + " is missing or damaged");
        MarkDayApplied(day);
        Report(4);
        return;
    }
    StartTimer();
    timerStep_ = "step_jump_8";
    FetchText(PicInfoPreUrl.empty() ? std::string() : PicInfoPreUrl + std::to_string(day),
              [this, day](DownloadPacket* packet) {
                  if (packet && packet->CheckIsSuccess()) {
                      StopTimer();
                      if (SecondParsePicInfo(packet->GetText(), day)) {
                          MarkDayApplied(day);
                          Report(4);
                          return;
                      }
                      // A refused list counts for nothing: only days applied before it are committed, so a
                      // false answer never moves the day offset on its own.
                      if (day > player()->updateBeginDay) CommitSync(day - 1);
                      GiveUp("step_jump_8");
                      return;
                  }
                  if (packet && packet->retryTimes < 3) {
                      downloader->Retry(packet->index);
                      return;
                  }
                  StopTimer();
                  // The days before this one count as unlocked.
                  CommitSync(day - 1);
                  GiveUp("step_jump_8");
              });
}

// Records the run of days applied in this launch. The end is simply overwritten, so days must come
// in rising order: 5, 6 and 7 with updateBeginDay 5 leave the range 5 to 7.
void NetWorManager::MarkDayApplied(int day) {
    PngManager* png = store();
    if (day == player()->updateBeginDay) {
        png->isHaveUpdateDay = true;
        png->UpdateBeginDay = day;
    }
    png->UpdateEndDay = day;
    UnlockAnalytics(day);
}

// Reads the "d" texts, not the "sd" ones used for whole days. It reports no step, and a failure is
// only logged.
void NetWorManager::LocalSecondFixedPicInfoList(int day) {
    const std::string name = std::string("d").append(std::to_string(day));
    const std::optional<std::string> text = LoadShippedText(name);
    if (!text || !SecondParseLocalFixedPicInfo(*text, day))
        eng::Log::error("the shipped list " + name + " of the kind migration is missing or damaged");
}

eng::DateTime NetWorManager::LastSyncTime() {
    // A commit leaves the offset at R - E + 1, so the real day R of the last committed sync is
    // offset + E - 1; its end bounds the network time seen then.
    const PlayerData* p = player();
    // Widened before adding so that the sum cannot overflow, and clamped so that damaged saved
    // values cannot give an absurd date. With R = 10 and E = 4 the offset is 7, the sum 11, and
    // the result the anchor plus 11 days.
    const long long days = std::clamp<long long>(
        static_cast<long long>(p->MissingUpdateDayCount) + p->GetCurUpdateDay(), 0, 2LL * PlayerData::MaxDayNumber);
    return p->GetPicUpdateTime().addDays(static_cast<double>(days));
}

// Callers may pass a day below the one reached, such as day - 1 at the start of a run. The larger
// of the two is committed: 4 with a current day of 6 commits 6.
void NetWorManager::CommitSync(int day) {
    PlayerData* p = player();
    p->SyncData(std::max(day, p->GetCurUpdateDay()));
}

// ---- parsers ----

bool NetWorManager::FirstParseVersionInfo(const std::string& text) {
    // All three values are parsed before the first is stored, so a refused text leaves the player
    // data untouched. Unlike SecondParseVersionInfo, there is no comparison with earlier values.
    const std::optional<std::vector<int>> values = ParseSettingText(text);
    if (!values) {
        eng::Log::warning("settings text refused: " + Shown(text));
        return false;
    }
    PlayerData* p = player();
    p->SetVersionCode((*values)[0]);
    p->MaxDay((*values)[1]);
    p->FirstDayNewPicNum((*values)[2]);
    return true;
}

bool NetWorManager::SecondParseVersionInfo(const std::string& text) {
    const std::optional<std::vector<int>> values = ParseSettingText(text);
    if (!values) {
        eng::Log::warning("settings text refused: " + Shown(text));
        return false;
    }
    PlayerData* p = player();
    // Versions and days only move on: a server that names fewer is wrong, and its answer is not applied.
    if ((*values)[0] < p->GetVersionCode() || (*values)[1] < p->GetCurUpdateDay()) {
        eng::Log::warning("settings text refused: version " + std::to_string((*values)[0]) + " or highest day " +
                          std::to_string((*values)[1]) + " lies below what was applied");
        return false;
    }
    // Only the target version is set here; the applied version code stays as it is, so a load that
    // breaks off before a commit does not claim the new version.
    p->AimVersionCode = (*values)[0];
    p->DealMax((*values)[1]);
    return true;
}

bool NetWorManager::ParseUpdateVersionInfo(const std::string& text) {
    const std::optional<std::vector<int>> days = ParseDayList(text);
    if (!days) {
        eng::Log::warning("changed-day list refused: " + Shown(text));
        return false;
    }
    const int reached = player()->GetCurUpdateDay();
    for (int day : *days) {
        // Days beyond the one reached are passed over, and duplicates are dropped against the
        // whole list, including entries from before this call. With day 5 reached, "3", "7", "3"
        // adds just 3. An empty text is accepted and adds nothing.
        if (day > reached) continue;
        if (std::find(needUpdateDaysList.begin(), needUpdateDaysList.end(), day) == needUpdateDaysList.end())
            needUpdateDaysList.push_back(day);
    }
    return true;
}

bool NetWorManager::ApplyShippedDayList(int day) {
    const std::optional<std::string> text = LoadShippedText("sd" + std::to_string(day));
    if (text && ApplyPicInfo(*text, day, PicFeed::Set)) return true;
    eng::Log::error("the shipped picture list of day " + std::to_string(day) + " is missing or damaged");
    return false;
}

bool NetWorManager::FirstParsePicInfo(const std::string& text) {
    return ApplyPicInfo(text, 1, PicFeed::Set);
}

bool NetWorManager::SecondParsePicInfo(const std::string& text, int day) {
    return ApplyPicInfo(text, day, PicFeed::SecondSet);
}

bool NetWorManager::SecondParseFixedPicInfo(const std::string& text, int day) {
    return ApplyPicInfo(text, day, PicFeed::SecondFixed);
}

bool NetWorManager::SecondParseLocalFixedPicInfo(const std::string& text, int day) {
    return ApplyPicInfo(text, day, PicFeed::SecondLocalFixed);
}

// The feed decides two things: how strictly lines are checked, since server lists face extra
// tests, and which PngManager method takes them. The whole text is parsed before the store is
// touched, so a refused list changes nothing, while single bad lines are merely left out of an
// accepted one.
bool NetWorManager::ApplyPicInfo(const std::string& text, int day, PicFeed feed) {
    const bool fromServer = feed == PicFeed::SecondSet || feed == PicFeed::SecondFixed;
    const std::optional<std::vector<PicInfoLine>> lines = ParsePicInfoLines(text, day, fromServer);
    if (!lines) {
        eng::Log::warning("picture list of day " + std::to_string(day) + " refused: " + Shown(text));
        return false;
    }
    PngManager* png = store();
    for (const PicInfoLine& l : *lines) {
        switch (feed) {
            case PicFeed::Set:
                png->SetConfig(l.id, day, l.unlockId, l.unlockCost, l.kind, l.url, l.sortValue);
                break;
            case PicFeed::SecondSet:
                png->SecondSetConfig(l.id, day, l.unlockId, l.unlockCost, l.kind, l.url, l.sortValue);
                break;
            case PicFeed::SecondFixed:
                png->SecondFixedConfig(l.id, day, l.unlockId, l.unlockCost, l.kind, l.url, l.sortValue);
                break;
            case PicFeed::SecondLocalFixed:
                png->SecondLocalFixedConfig(l.id, day, l.unlockId, l.unlockCost, l.kind, l.url, l.sortValue);
                break;
        }
    }
    return true;
}

std::optional<int> NetWorManager::ParseBoundedInt(std::string_view text, long long lo, long long hi) {
    text = Trim(text);
    // The lowest long long takes 20 characters with its sign, so longer texts are not worth
    // parsing.
    if (text.empty() || text.size() > 20) return std::nullopt;
    long long value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text, or "12a" would pass as 12. Overflow shows up
    // in ec. " 42\r" gives 42, since blanks were trimmed above; a leading "+" is refused.
    if (ec != std::errc() || ptr != text.data() + text.size() || value < lo || value > hi) return std::nullopt;
    // Lossless only while lo and hi themselves fit an int, which callers must see to.
    return static_cast<int>(value);
}

// Takes the second comma field of each of the first three lines: version, highest day and
// new-picture count. "x,12" gives 12. Lines after the third are ignored, but blank lines are not
// skipped here, so a leading one makes the text refused.
std::optional<std::vector<int>> NetWorManager::ParseSettingText(const std::string& text) {
    const std::vector<std::string_view> lines = Split(text, '\n');
    if (lines.size() < 3) return std::nullopt;
    const long long limits[3][2] = {{0, MaxVersion}, {0, MaxContentDay}, {0, MaxNewPicNum}};
    std::vector<int> values;
    for (int i = 0; i < 3; ++i) {
        const std::vector<std::string_view> fields = Split(lines[static_cast<std::size_t>(i)], ',');
        if (fields.size() < 2) return std::nullopt;
        const std::optional<int> v = ParseBoundedInt(fields[1], limits[i][0], limits[i][1]);
        if (!v) return std::nullopt;
        values.push_back(*v);
    }
    return values;
}

std::optional<std::vector<int>> NetWorManager::ParseDayList(const std::string& text) {
    const std::vector<std::string_view> lines = Lines(text);
    std::vector<int> days;
    for (std::string_view line : lines) {
        if (const std::optional<int> day = ParseBoundedInt(line, 1, MaxContentDay)) {
            days.push_back(*day);
        } else {
            eng::Log::warning("changed-day list: line refused: " + Shown(line));
        }
    }
    // Tells an empty list from a useless one: a blank text means no changed days, while a text
    // whose lines were all refused, such as an error page, is a failure.
    if (!lines.empty() && days.empty()) return std::nullopt;
    return days;
}

std::optional<std::string> NetWorManager::LoadShippedText(const std::string& name) {
    ABManagerDepend* loader = Single<ABManagerDepend>::m_Instance();
    const std::string key = loader->LoadAssetBundle("text/" + name, false, false);
    std::optional<std::string> text;
    // The text is copied into its own string before the bundle is released below, so the result
    // does not depend on the asset. The release also runs when the asset is missing, which keeps
    // the load and release calls paired.
    if (auto asset = loader->GetResource<eng::TextAsset>(key, name)) text = asset->text();
    loader->RealeaseByKeyPath(key, true);
    if (!text) eng::Log::error("text asset " + name + " missing in bundle " + key);
    return text;
}

bool NetWorManager::IsDownloadAddress(std::string_view url) {
    if (!IsStorableAddress(url)) return false;
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::size_t hostAt = 0;
    if (lower.rfind("http://", 0) == 0) {
        hostAt = 7;
    } else if (lower.rfind("https://", 0) == 0) {
        hostAt = 8;
    } else {
        return false;
    }
    return url.size() > hostAt && url[hostAt] != '/';
}

std::optional<std::vector<NetWorManager::PicInfoLine>> NetWorManager::ParsePicInfoLines(const std::string& text,
                                                                                        int day, bool fromServer) {
    // These lines and the fields cut from them are views into the caller's text; nothing of them
    // may be kept after the return.
    const std::vector<std::string_view> lines = Lines(text);
    // The header is not read, but a list starts with one of its six columns.
    if (lines.empty() || Split(lines[0], ',').size() < 6) return std::nullopt;
    const Global* g = global();
    const PngManager* png = store();
    const std::string where = "picture list of day " + std::to_string(day) + ": ";
    std::vector<PicInfoLine> parsed;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> f = Split(lines[i], ',');
        auto refuse = [&](const char* why) { eng::Log::warning(where + why + ": " + Shown(lines[i])); };
        if (f.size() < 6) {
            refuse("too few fields");
            continue;
        }
        // The upper bound excludes impPicIdBoard itself, so an accepted id lies below it.
        const std::optional<int> id = ParseBoundedInt(f[0], 1, static_cast<long long>(g->impPicIdBoard) - 1);
        const std::optional<int> unlockId = ParseBoundedInt(f[1], 0, 1000000);
        const std::optional<int> unlockCost = ParseBoundedInt(f[2], 0, 1000000000);
        const std::optional<int> kind = ParseBoundedInt(f[3], -1000000, 1000000);
        const std::optional<int> sortValue = ParseBoundedInt(f[5], -1000000000, 1000000000);
        if (!id || !unlockId || !unlockCost || !kind || !sortValue) {
            refuse("a number is missing or out of range");
            continue;
        }
        const std::string_view url = Trim(f[4]);
        if (fromServer) {
            // With DailyDays 31, the server may not name ids 100001 to 100031; otherwise a list
            // could overwrite calendar pictures.
            if (*id > 100000 && *id <= 100000 + g->DailyDays) {
                refuse("the id belongs to the calendar");
                continue;
            }
            // count is used rather than the index operator, which would add the unknown kind to a
            // map and does not work on a const one.
            if (*kind == 0 || !png->PNGListKindSortMap.count(*kind)) {
                refuse("the kind is not a picture kind");
                continue;
            }
            if (!IsDownloadAddress(url)) {
                refuse("the address is not a plain http or https address");
                continue;
            }
        } else if (!IsStorableAddress(url)) {
            refuse("the address is empty or holds a blank or \"|\"");
            continue;
        }
        // The address is copied into a string here because the view ends with the text. Fields
        // after the sixth are ignored.
        parsed.push_back({*id, *unlockId, *unlockCost, *kind, std::string(url), *sortValue});
    }
    // A header alone is a valid list without pictures. If there were picture lines but none
    // survived, the list is refused, so the caller does not count the day as applied.
    if (lines.size() > 1 && parsed.empty()) return std::nullopt;
    return parsed;
}
