#pragma once
// The start-up content sync with the settings server: network time, the settings text, the changed-day
// lists of newer content versions and the picture lists of the days to unlock. The start-up loaders call
// one step at a time and wait for its report (Global::FinishFirstInitStep). A first launch always reports
// (local clock, shipped texts); on a returning launch every failure or time-out abandons loading
// (initCoroutine::JumpAndEnterHall). Main thread only.
//
// Server texts come over plain HTTP and are outside input: every number is read as a bounded integer,
// and a picture line with an id of the imported or daily ranges, a kind missing from "picturekind" or an
// address that is not http(s) or holds a blank or "|" is refused with a log line. An answer that does
// not parse fails its step, and so does a settings text that names a lower version or highest day than
// the ones applied; a refused answer commits nothing of its own (only days applied before it count).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/datetime.h"
#include "engine/core/object.h"
#include "game/frame/BaseManager.h"

class AsyncDownLoadTimeStamp;
class DownloadPacket;
class WWWDownload;

class NetWorManager : public BaseManager<NetWorManager> {
public:
    // Settings (tests and the command line may change them). The settings server is
    // "http://" + host + ":" + port + "/"; an empty host (the shipped default) means there is none:
    // a first launch takes the shipped texts at once and a returning launch abandons its sync.
    static inline std::string SettingServerHost;
    static inline int SettingServerPort = 8088;

    // Limits on what server texts may name.
    // The pause between two settings requests of the first launch.
    static constexpr float SettingRetrySeconds = 0.5f;
    static constexpr int MaxContentDay = 100000;
    static constexpr int MaxVersion = 1000000;
    static constexpr int MaxNewPicNum = 10000;
    // Versions whose changed-day lists one start fetches; the rest wait for the next start.
    static constexpr int MaxVersionsPerStart = 30;

    // One line of a day picture list.
    struct PicInfoLine {
        int id = 0;
        int unlockId = 0;
        int unlockCost = 0;
        int kind = 0;
        std::string url;
        int sortValue = 0;
    };

    NetWorManager() = default;

    bool Init(const ObjectList& pParas) override;
    void Update(float SecTime) override;

    eng::Ref<AsyncDownLoadTimeStamp> timeStamper;
    eng::Ref<WWWDownload> downloader;
    std::string SettingUrl;
    std::string PicInfoPreUrl;        // base + "D": + day gives a day picture list
    std::string updateVersionPreUrl;  // base: + version gives a changed-day list
    float NetDownLoadTimer = 0.0f;
    float NetAimTime = 4.0f;
    bool IsTimerCheck = false;
    bool IsPassTime = false;
    float FNetDownLoadTimer = 0.0f;
    float FNetAimTime = 3.0f;
    bool FIsTimerCheck = false;
    std::function<void()> FCB;
    int FirstTimeStampCount = 0;
    int timeStampTicker = 0;
    bool isUseLocalVersion = false;
    std::vector<int> needUpdateDaysList;
    bool IsNeedSyncData = false;
    int SyncDataIndex = 0;

    // First launch: steps 0 to 2.
    void FirstFetchTimerStamp();
    void FirstFetchVersionInfo();
    void FirstFetchPicInfoList();
    // Returning launch: steps 0 to 4.
    void SecondFetchTimerStamp();
    void SecondFetchVersionInfo();
    void FetchUpdateVersionInfo(int version);
    void SecondFetchFixedPicInfoList(int day);
    void SecondFetchPicInfoList(int day);
    // The kind migration: the shipped list "d" + day again, no report.
    void LocalSecondFixedPicInfoList(int day);

    // Parsers: false (nothing applied, a log line) when the text does not parse.
    bool FirstParseVersionInfo(const std::string& text);
    bool SecondParseVersionInfo(const std::string& text);
    bool ParseUpdateVersionInfo(const std::string& text);
    bool FirstParsePicInfo(const std::string& text);
    bool SecondParsePicInfo(const std::string& text, int day);
    bool SecondParseFixedPicInfo(const std::string& text, int day);
    bool SecondParseLocalFixedPicInfo(const std::string& text, int day);

    void StartTimer();
    void StopTimer();
    void FStartTimer(std::function<void()> action);
    void FStopTimer();

    // Commits the sync up to `day`, never below the day already reached.
    void CommitSync(int day);
    // The end of the real day of the last committed sync, from the content anchor and the day offset.
    static eng::DateTime LastSyncTime();

    // Reading server and shipped texts.
    // A decimal integer within [lo, hi]; blanks around it and a trailing carriage return are allowed.
    static std::optional<int> ParseBoundedInt(std::string_view text, long long lo, long long hi);
    // The second field of the first three lines of a settings text.
    static std::optional<std::vector<int>> ParseSettingText(const std::string& text);
    // The lines of a day picture list after its header. Server lists (fromServer) must also name
    // download addresses and kinds of "picturekind". Nullopt when the text does not parse: no header
    // of six columns, or picture lines of which none is valid.
    static std::optional<std::vector<PicInfoLine>> ParsePicInfoLines(const std::string& text, int day, bool fromServer);
    // The day numbers of a changed-day list; nullopt when it names lines of which none is a day.
    static std::optional<std::vector<int>> ParseDayList(const std::string& text);
    static bool IsDownloadAddress(std::string_view url);
    // The text asset `name` of the shipped bundle "text/" + name; nullopt (with a log line) when missing.
    static std::optional<std::string> LoadShippedText(const std::string& name);
    // Feeds the shipped list "sd<day>" into the catalogue as the first launch does; false when it is
    // missing or damaged (logged).
    bool ApplyShippedDayList(int day);

private:
    enum class PicFeed { Set, SecondSet, SecondFixed, SecondLocalFixed };
    bool ApplyPicInfo(const std::string& text, int day, PicFeed feed);
    // The shipped settings text, after the first launch gave up on the server.
    void UseLocalSetting();
    // Downloads a server text for the current step; `onAnswer` gets the finished packet unless the step
    // was given up in the meantime. Without a settings server the answer is a failure at once.
    void FetchText(const std::string& url, std::function<void(DownloadPacket*)> onAnswer);
    // Gives the step up: analytics for the step, then loading is abandoned.
    void GiveUp(const char* stepLabel);
    void Abandon();
    void Report(int step);
    void MarkDayApplied(int day);
    static void UnlockAnalytics(int day);

    float settingRetryIn_ = 0.0f;  // time left before the first launch asks for the settings again
    int settingRetryIndex_ = 0;
    uint64_t step_ = 0;           // answers of an older step carry an older value and are ignored
    const char* timerStep_ = "";  // analytics label of the step the step timer covers
};
