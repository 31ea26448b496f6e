#pragma once
// The one owner of the persistent player state: the player file "Data/data.txt" of the internal data
// folder, the four preference records "RateData", "GetModel", "CoverRate" and "smoke", the one-time
// data migration and the day roll-over at local midnight. Main thread only; the save thread gets a
// finished copy of the file text and nothing else.
//
// Properties are read as Name() and set as Name(value); they never save (the caller does). Fields that
// other subsystems read or set directly are public and named as they are stored.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/datetime.h"
#include "game/frame/BaseManager.h"
#include "game/state/AutoDayCount.h"

class PlayerData : public BaseManager<PlayerData> {
public:
    PlayerData();

    // Manager operations.
    bool Init(const ObjectList& pParas) override;
    void Update(float SecTime) override;

    // Builds the file text now and hands it to the save thread; a newer request replaces one not yet
    // taken.
    void SaveData();
    // On the save thread: writes the text to "dataTemp.txt" in the folder (made when missing) and moves
    // it over "data.txt" in one step. False (with a log line) when any step fails; the old file stays.
    static bool ThreadSaveData(const std::string& text, const std::filesystem::path& folder);
    static bool ThreadSaveData(const std::string& text);
    std::string SaveDataToSting();
    void DealFile(const std::string& path);
    void LoadData(const std::string& text);

    // Coins and pictures.
    int GetGoldNum() const { return goldNum; }
    void ChangeGold(int delta) { goldNum += delta; }
    void BuyPic(int pngid);
    void ParseHavePic();
    bool CheckIsFirstLogin() const { return isFirstLogin; }
    void FinishFirstLogin() { isFirstLogin = false; }
    bool CheckIsCouldDailyLogin() const;
    int GetImportPicId();

    // Rating.
    void StartCheckShowRate() { IsNeedCheckShowRate = true; }
    bool CheckIsShowRate() const { return !IsShowRate && !CurLoginIsShowRate && IsNeedCheckShowRate; }
    bool CheckIsShowRateFor3D() const { return CheckIsShowRate(); }
    void FinishShowRateInSuccess();
    void FinishShowRateInFailed();
    bool CheckIsInRate() const { return RateId == 0; }
    bool CheckRatePlan(int id) const { return RateId == id; }

    // Advert counters of the day.
    void AddBigAdShowCount();
    void AddVideoShowCount();
    int GetBigAdShowCount() const { return showBigAdCountInOneDay; }
    void CoverRateShould(int kind);
    void CoverRateShow(int kind);
    int GetCoverRate(int kind) const;

    int GetModelDays() const { return Cur3DDay; }
    eng::DateTime GetNotifyDateTime() const { return NotifyDate; }

    // Content-day arithmetic of the content sync.
    void SetCurUpdateDay(int day) { curUpdateDay = day; }
    int GetCurUpdateDay() const { return curUpdateDay; }
    void SetVersionCode(int code) { versionCode = code; }
    int GetVersionCode() const { return versionCode; }
    // The content anchor: 12:00 of the day of t, or of the day before when t is before noon.
    void SetPicUpdateTime(eng::DateTime t);
    eng::DateTime GetPicUpdateTime() const { return UpdateCoolTimer; }
    void DealTime(eng::TimeSpan span);
    void DealMax(int m);
    void SyncData() { SyncData(updateEndDay); }
    void SyncData(int day);
    bool CheckIsAmerican() const { return true; }

    // The day roll-over: the callback of the day timer.
    void OnNewDay();

    // Preference records.
    void LoadSmokeModel();
    void LoadRateData();
    void LoadModelList();
    void LoadCoverRate();
    void SaveSmokeModel();
    void SaveRateData();
    void SaveModelList();
    void SaveCoverRate();
    bool CheckIsOldPlayerForSmokeModel() const { return isOldPlayerForSmoke == 0; }
    void CheckSmokeModel(int value);
    void InitSmokeModelData() { isOldPlayerForSmoke = -1; }
    void InitRateData();

    // Migration and erasure.
    void DealHaveTransformData();
    void TransformData();
    void DeleteAllData();

    // Properties.
    int curGameDay() const { return curgameDay; }
    int NetTimeGameDay() const { return netTimeGameDay; }
    void NetTimeGameDay(int v) { netTimeGameDay = v; }
    bool IsVibrate() const { return isVibrate; }
    void IsVibrate(bool v) { isVibrate = v; }
    bool IsHaveTutorial() const { return isHaveTutorial; }
    void IsHaveTutorial(bool v) { isHaveTutorial = v; }
    int FirstDayNewPicNum() const { return firstDayNewPicNum; }
    void FirstDayNewPicNum(int v) { firstDayNewPicNum = v; }
    bool isFirstChangePage() const { return isfirstChangePage; }
    void isFirstChangePage(bool v) { isfirstChangePage = v; }
    bool isFirstSelect() const { return isfirstselect; }
    void isFirstSelect(bool v) { isfirstselect = v; }
    bool isFirstAutoDraw() const { return isfirstAutoDraw; }
    void isFirstAutoDraw(bool v) { isfirstAutoDraw = v; }
    bool isNotify() const { return isnotify; }
    void isNotify(bool v) { isnotify = v; }
    bool IsTutorial() const { return isTutorial; }
    void IsTutorial(bool v) { isTutorial = v; }
    bool IsNeedDayTimeCountCheck() const { return isNeedDayTimeCountCheck; }
    void IsNeedDayTimeCountCheck(bool v) { isNeedDayTimeCountCheck = v; }
    bool IsFixedKindId() const { return isFixedKindId; }
    void IsFixedKindId(bool v) { isFixedKindId = v; }
    int PaintPotNum() const { return paintPotNum; }
    void PaintPotNum(int v) { paintPotNum = std::min(v, MaxToolCount); }
    int WatchVideoChanceCount() const { return watchVideoChanceCount; }
    void WatchVideoChanceCount(int v) { watchVideoChanceCount = v; }
    bool IsCreateDailyPic() const { return isCreateDailyPic; }
    void IsCreateDailyPic(bool v) { isCreateDailyPic = v; }
    int CurDailyIndex() const { return curDailyIndex; }
    void CurDailyIndex(int v) { curDailyIndex = v; }
    bool DailyChance() const { return dailyChance; }
    void DailyChance(bool v) { dailyChance = v; }
    bool IsFirstEnterPaintBoard() const { return isFirstEnterPaintBoard; }
    void IsFirstEnterPaintBoard(bool v) { isFirstEnterPaintBoard = v; }
    bool IsShowShareTips() const { return isShowShareTips; }
    void IsShowShareTips(bool v) { isShowShareTips = v; }
    int ImportPicId() const { return importPicId; }
    void ImportPicId(int v) { importPicId = v; }
    bool IsClickImport() const { return isClickImport; }
    void IsClickImport(bool v) { isClickImport = v; }
    bool IsCheckCameraPermission() const { return isCheckCameraPermission; }
    void IsCheckCameraPermission(bool v) { isCheckCameraPermission = v; }
    int PaintBoomNum() const { return paintBoomNum; }
    void PaintBoomNum(int v) { paintBoomNum = std::min(v, MaxToolCount); }
    bool DeleteTips() const { return deleteTips; }
    void DeleteTips(bool v) { deleteTips = v; }
    int MaxDay() const { return maxDay; }
    void MaxDay(int v) { maxDay = v; }

    // Stored in the player file, in file order.
    bool isFirstLogin = true;
    int goldNum = 0;
    int TestDay = 0;
    int theDayFromBeginDay = 0;
    eng::DateTime UpdateCoolTimer;
    int versionCode = -1;
    int curUpdateDay = 0;
    std::vector<int> havePicIdList;
    int firstDayNewPicNum = 0;
    bool isnotify = true;
    bool isfirstselect = true;
    int firstFinishFlag = 0;
    bool isfirstAutoDraw = true;
    bool isfirstChangePage = true;
    int curgameDay = 0;
    bool IsSaveFirstLoginDayInUTC = false;
    eng::DateTime NetTimeBeginDate;
    int netTimeGameDay = 1;
    bool IsShowRate = false;
    bool isHaveTutorial = false;
    bool isTutorial = false;
    bool isFixedKindId = false;
    static inline const std::string FixedKindIdVersion = "FixedKindID3";
    int paintPotNum = 5;
    int watchVideoChanceCount = 3;
    AutoDayCount watchVideoCountTimer{eng::DateTime(), 0, 0, nullptr};
    bool isVibrate = true;
    bool isCreateDailyPic = false;
    int curDailyIndex = 1;
    bool dailyChance = true;
    bool isFirstEnterPaintBoard = false;
    bool isShowShareTips = false;
    int MissingUpdateDayCount = 0;
    int NewUpdateBegin = 1;
    int NewUpdateEnd = 1;
    int importPicId = 10000000;
    bool isClickImport = false;
    bool isCheckCameraPermission = false;
    bool CurLoginIsShowRate = false;
    int paintBoomNum = 5;
    bool deleteTips = true;
    int Cur3DDay = 1;
    eng::DateTime Cur3DDate;
    bool isFirstEnterModelDaily = false;

    // Kept for the run.
    eng::DateTime NotifyDate;
    bool IsNeedCheckShowRate = false;
    bool isNeedDayTimeCountCheck = false;
    bool isShowCalendar = false;
    int gameCount = 0;
    int showBigAdCountInOneDay = 0;
    int showVideoCountInOneDay = 0;

    // Working values of one content sync.
    int maxDay = 0;
    bool isPassDay = false;
    int updateBeginDay = 0;
    int updateEndDay = 0;
    bool isNeedUpdate = false;
    int AimVersionCode = 0;
    int AimMaxDay = 0;
    int curRealGameDay = 0;

    // Mirrored in the preference records.
    int isOldPlayerForSmoke = -1;
    int RateId = -1;
    bool NewRateIsShow = false;
    bool todayFirstShowBigAD = false;
    bool todayFirstShowAward = false;
    std::array<int, 3> mAdShouldArray{};
    std::array<int, 3> mAdShowArray{};
    std::vector<int> mGetModelList;

    // The internal data folder, its "Data/" folder, and the persistent data folder (source of the
    // migration).
    static inline std::string dataInPath;
    static inline std::string dataPrePath;
    static inline std::string dataOutPath;

    // Bounds of the stored numbers: no real play reaches them.
    static constexpr int MaxDayNumber = 100000;
    static constexpr int MaxCount = 1000000;
    // Paint pots and booms: a few a rewarded video or a calendar claim, so thousands of videos saved up
    // and never used; a damaged count is held here rather than handing out a fortune.
    static constexpr int MaxToolCount = 9999;
    static constexpr int MaxImportPicId = 2000000000;
    // The player file of this start was damaged or empty and was set aside.
    bool playerFileLost = false;

    // Moves a damaged stored file to "<name>.bad" (or ".bad2", ...) beside it, so that the next save
    // does not overwrite what was found; logged either way.
    static void SetAsideDamagedFile(const std::string& path);
    // Something that is there but is no file (a folder in its place) is set aside like a damaged file,
    // since every write of the file would fail; true when it was.
    static bool SetAsideIfNoFile(const std::string& path);

private:
    void SetDefaults();
    void RefreshDayPages();
    static void SendAnalytics(const std::vector<std::string>& labels);

    // The "GetModel" record gave no list at start (missing, empty or unreadable).
    bool modelListRecordEmpty_ = false;
};
