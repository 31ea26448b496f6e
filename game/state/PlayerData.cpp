/*
 * Holds the player's state in memory, loads it at start and saves it as one JSON text. Init sets
 * the defaults, lays the preference records over them, copies old data folders across and then
 * reads data.txt, so a missing value keeps its default. SaveData builds the text at once and hands
 * the disk work to playerDataFlag. The content-day methods share curUpdateDay,
 * MissingUpdateDayCount and curRealGameDay, and rely on the order DealTime, DealMax, SyncData. A
 * day timer, ticked by Update and checked once while loading, calls OnNewDay to reset the per-day
 * values.
 */
#include "game/state/PlayerData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/clock.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "game/colouring/PngManager.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/home/UGUI_Home.h"
#include "game/secondary/UGUI_Daily.h"
#include "game/model3d/DudiRuz3DManager.h"
#include "game/services/SDKManager.h"
#include "game/state/JsonTextReader.h"
#include "game/state/JsonTextWriter.h"
#include "game/state/NetWorManager.h"

namespace {

namespace fs = std::filesystem;

const char* const kPlayerFile = "data.txt";
// Lies in the same folder as data.txt; ThreadSaveData writes it in full before swapping it in.
const char* const kTempFile = "dataTemp.txt";

Global& global() {
    return *Single<Global>::m_Instance();
}

eng::DateTime localToday() {
    return eng::Clock::localNow().date();
}

std::optional<eng::DateTime> parseDate(const std::string& text) {
    return eng::DateTime::parseInvariant(text, eng::DateTimeKind::Local);
}

// Blanks and a trailing carriage return are cut off, then the whole rest has to be one int: "
// 12\r" gives 12, while "12a", an empty piece and a number too large for int give nullopt.
std::optional<int> parseInt(std::string_view piece) {
    while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t'))
        piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t' || piece.back() == '\r'))
        piece.remove_suffix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (ec != std::errc() || end != piece.data() + piece.size() || piece.empty()) return std::nullopt;
    return value;
}

// Decimal ids separated by "|"; empty pieces are dropped and a piece that is no integer is skipped.
std::vector<int> parseIdList(const std::string& text, const std::string& what) {
    std::vector<int> ids;
    size_t start = 0;
    // The bound includes text.size(), where the last piece is empty and gets dropped. "3|7|" gives
    // 3 and 7, then start is 4, equal to the size, and the loop ends after that empty piece.
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        if (bar == std::string::npos) bar = text.size();
        if (bar > start) {
            const std::string_view piece(text.data() + start, bar - start);
            if (auto id = parseInt(piece))
                ids.push_back(*id);
            else
                eng::Log::warning(what + ": skipped a piece that is no id: " + std::string(piece));
        }
        start = bar + 1;
    }
    return ids;
}

// {3, 7} becomes "3|7|" with barAfterEach and "3|7" without. parseIdList reads both forms alike,
// because it drops empty pieces.
std::string joinIds(const std::vector<int>& ids, bool barAfterEach) {
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0 && !barAfterEach) out += '|';
        out += std::to_string(ids[i]);
        if (barAfterEach) out += '|';
    }
    return out;
}

// Nullopt has two causes, told apart by `empty`: true for a record without text, false for one
// that does not parse. The second is logged as well.
std::optional<JsonTextReader> readRecord(const std::string& key, bool& empty) {
    const std::string text = eng::Preferences::shared().getString(key);
    empty = text.empty();
    if (empty) return std::nullopt;
    auto record = JsonTextReader::Parse(text);
    if (!record) eng::Log::warning("preference record " + key + " is unreadable; its defaults are kept");
    return record;
}

// Extension::CopyDir's rule: an existing target is emptied first, a missing one created.
bool copyDir(const fs::path& from, const fs::path& to) {
    // Emptying the target keeps its old files from mixing with the copied ones. A failure here
    // returns before anything is copied.
    if (eng::Files::isDirectory(to)) {
        if (!eng::Files::removeContents(to)) {
            eng::Log::error("DelectDir Failed On " + to.string() + ":" + "the folder could not be emptied");
            return false;
        }
    } else if (!eng::Files::createDirectories(to)) {
        return false;
    }
    return eng::Files::copyTree(from, to);
}

// Resolves links and dots first, so two spellings of one folder compare equal even when its last
// parts do not exist yet. If either path cannot be resolved, the plain texts are compared after
// normalising.
bool samePath(const fs::path& a, const fs::path& b) {
    std::error_code ea, eb;
    const fs::path ca = fs::weakly_canonical(a, ea);
    const fs::path cb = fs::weakly_canonical(b, eb);
    if (ea || eb) return a.lexically_normal() == b.lexically_normal();
    return ca == cb;
}

}  // namespace

PlayerData::PlayerData() {
    dataOutPath = eng::DataFolders::persistent().string();
}

// ---- start and tick ----

bool PlayerData::Init(const ObjectList& pParas) {
    (void)pParas;
    // While these paths are empty, saving, migration, erasure and GetImportPicId fall back to
    // DataFolders.
    dataInPath = eng::DataFolders::internal().string();
    dataPrePath = dataInPath + "/Data/";

    // Has to come before the loaders: they overwrite just the values they find, and LoadModelList
    // and LoadCoverRate leave the rest as set here.
    SetDefaults();
    // The timer gets its saved state later, in LoadData, which also checks it. OnNewDay can
    // therefore run while Init is still under way.
    watchVideoCountTimer = AutoDayCount(eng::Clock::localNow(), 0, 0, [this] { OnNewDay(); });
    watchVideoChanceCount = global().WatchVideoTime;

    // The records are read before the player file for two reasons: LoadData needs to know whether
    // the model record was empty, and a roll-over found there makes OnNewDay call SaveRateData,
    // which would store bare defaults over a record not loaded yet.
    LoadSmokeModel();
    LoadRateData();
    LoadModelList();
    LoadCoverRate();

    // Must run before the test for data.txt below, since the migration may be what puts that file
    // into the internal folder.
    DealHaveTransformData();

    // -1 stands for "no stored value"; the first start replaces it with 0 and writes the record,
    // so this happens once.
    if (RateId == -1) {
        RateId = 0;
        SaveRateData();
    }

    const std::string file = dataPrePath + kPlayerFile;
    if (eng::Files::exists(file)) {
        DealFile(file);
        m_IsInit = true;
        // -1 means undecided. The choice is made once and stored: 0 when a player file is present,
        // even one that DealFile then sets aside, and 1 when there is none.
        if (isOldPlayerForSmoke == -1) {
            isOldPlayerForSmoke = 0;
            SaveSmokeModel();
        }
        return true;
    }
    m_IsInit = true;
    if (isOldPlayerForSmoke == -1) {
        isOldPlayerForSmoke = 1;
        SaveSmokeModel();
    }
    // Stores the starting list {1} of a new player. Without this record the next start would take
    // the player for one from before it and grant the models of the days played.
    SaveModelList();
    return true;
}

void PlayerData::Update(float SecTime) {
    // Until Init has finished the timer may lack its saved state, and a tick could report a false
    // new day.
    if (!m_IsInit) return;
    watchVideoCountTimer.Update(SecTime);
}

// Besides plain starting values this sets markers that other methods test: -1 in
// isOldPlayerForSmoke and RateId for "undecided", and 1 in both NewUpdateBegin and NewUpdateEnd
// for "no range recorded yet", which SyncData looks for.
void PlayerData::SetDefaults() {
    const Global& g = global();
    isFirstLogin = true;
    goldNum = 0;
    TestDay = 0;
    theDayFromBeginDay = 0;
    UpdateCoolTimer = eng::DateTime();
    versionCode = -1;
    curUpdateDay = 0;
    havePicIdList.clear();
    firstDayNewPicNum = 0;
    isnotify = true;
    isfirstselect = true;
    firstFinishFlag = 0;
    isfirstAutoDraw = true;
    isfirstChangePage = true;
    curgameDay = 0;
    IsSaveFirstLoginDayInUTC = false;
    NetTimeBeginDate = eng::DateTime();
    netTimeGameDay = 1;
    IsShowRate = false;
    isHaveTutorial = false;
    isTutorial = false;
    isFixedKindId = false;
    paintPotNum = 5;
    watchVideoChanceCount = g.WatchVideoTime;
    isVibrate = true;
    isCreateDailyPic = false;
    curDailyIndex = 1;
    dailyChance = true;
    isFirstEnterPaintBoard = false;
    isShowShareTips = false;
    MissingUpdateDayCount = 0;
    NewUpdateBegin = 1;
    NewUpdateEnd = 1;
    // Imported pictures count up from impPicIdBoard; ids below it belong to the other pictures,
    // and LoadData holds "buyPic" to that lower range.
    importPicId = g.impPicIdBoard;
    isClickImport = false;
    isCheckCameraPermission = false;
    CurLoginIsShowRate = false;
    paintBoomNum = 5;
    deleteTips = true;
    Cur3DDay = 1;
    Cur3DDate = localToday();
    isFirstEnterModelDaily = false;

    NotifyDate = eng::DateTime();
    IsNeedCheckShowRate = false;
    isNeedDayTimeCountCheck = false;
    isShowCalendar = false;
    gameCount = 0;
    showBigAdCountInOneDay = 0;
    showVideoCountInOneDay = 0;

    maxDay = 0;
    isPassDay = false;
    updateBeginDay = 0;
    updateEndDay = 0;
    isNeedUpdate = false;
    AimVersionCode = 0;
    AimMaxDay = 0;
    curRealGameDay = 0;

    isOldPlayerForSmoke = -1;
    RateId = -1;
    NewRateIsShow = false;
    todayFirstShowBigAD = false;
    todayFirstShowAward = false;
    mAdShouldArray = {};
    mAdShowArray = {};
    mGetModelList.clear();
    modelListRecordEmpty_ = false;
    playerFileLost = false;
}

// ---- the player file ----

void PlayerData::SaveData() {
    // The text is built here, and the lambda owns its copies of text and folder. It touches no
    // field of this object, so the state may change before or while the file is written.
    std::string text = SaveDataToSting();
    fs::path folder = dataPrePath.empty() ? eng::DataFolders::internal() / "Data" : fs::path(dataPrePath);
    global().playerDataFlag.Raise(
        [text = std::move(text), folder = std::move(folder)] { ThreadSaveData(text, folder); });
}

bool PlayerData::ThreadSaveData(const std::string& text) {
    return ThreadSaveData(text, dataPrePath.empty() ? eng::DataFolders::internal() / "Data" : fs::path(dataPrePath));
}

// Folder, temporary file, replacement: the order matters, because a failure in the first two steps
// returns with the previous data.txt untouched. The result is false on failure, with the cause
// logged.
bool PlayerData::ThreadSaveData(const std::string& text, const fs::path& folder) {
    try {
        // A new folder's entry is synced with it, or a power cut could take the synced player file along.
        if (!eng::Files::createDirectoriesDurable(folder)) {
            eng::Log::error("player file not saved: no folder " + folder.string());
            return false;
        }
        const fs::path temp = folder / kTempFile;
        if (!eng::Files::writeText(temp, text)) {
            eng::Log::error("player file not saved: writing " + temp.string() + " failed");
            return false;
        }
        if (!eng::Files::replaceFile(temp, folder / kPlayerFile)) {
            eng::Log::error("player file not saved: replacing " + (folder / kPlayerFile).string() + " failed");
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        // Exceptions end here as a log line and false, since the lambda in SaveData has no handler
        // and drops the result.
        eng::Log::error(std::string("player file not saved: ") + e.what());
    } catch (...) {
        eng::Log::error("player file not saved");
    }
    return false;
}

// LoadData finds values by key, so the order of the entries is free, but a key has to be spelt the
// same in both methods. A key changed on one side silently leaves its field at the default.
std::string PlayerData::SaveDataToSting() {
    const PngManager& store = *Single<PngManager>::m_Instance();
    JsonTextWriter w;
    w.Bool("isFirstLogin", isFirstLogin);
    w.Number("goldNum", goldNum);
    w.Number("testDay", TestDay);
    w.Number("beginDay", theDayFromBeginDay);
    // These values are left out until the first login is over. LoadData copes with their absence:
    // it rebuilds a missing content anchor just for a player whose isFirstLogin is false.
    if (!isFirstLogin) {
        w.Text("lastMarkTime", UpdateCoolTimer.toString());
        w.Number("versionCode", versionCode);
        w.Number("updateDay", curUpdateDay);
        w.Text("drawingList", store.SerializeDrawingList());
        w.Text("finishList", store.SerializeFinishList());
        w.Text("buyPic", joinIds(havePicIdList, true));
        w.Number("FirstDayNewPicNum", firstDayNewPicNum);
    }
    w.Bool("isNotify", isnotify);
    w.Bool("isFirstSelect", isfirstselect);
    w.Number("firstFinishFlag", firstFinishFlag);
    w.Bool("isFirstAutoDraw", isfirstAutoDraw);
    w.Bool("isFirstChangePage", isfirstChangePage);
    w.Number("curGameDay", curgameDay);
    w.Bool("IsSaveFirstLoginDayInUTC", IsSaveFirstLoginDayInUTC);
    if (IsSaveFirstLoginDayInUTC) {
        w.Text("NetTimeBeginDate", NetTimeBeginDate.toString());
        w.Number("NetTimeGameDay", netTimeGameDay);
    }
    w.Bool("IsShowRate", IsShowRate);
    w.Bool("IsHaveTutorial", isHaveTutorial);
    w.Bool("IsTutorial", isTutorial);
    // The key itself is the content of FixedKindIdVersion. A save written under a different key
    // text leaves isFixedKindId at false when it is read.
    w.Bool(FixedKindIdVersion, isFixedKindId);
    w.Number("PaintPotNum", paintPotNum);
    w.Number("WatchVideoChanceCount", watchVideoChanceCount);
    w.Text("watchVideoCountTimer", watchVideoCountTimer.Serialization());
    w.Bool("IsVibrate", isVibrate);
    w.Bool("IsCreateDailyPic", isCreateDailyPic);
    w.Number("CurDailyIndex", curDailyIndex);
    w.Bool("DailyChance", dailyChance);
    w.Bool("IsFirstEnterPaintBoard", isFirstEnterPaintBoard);
    w.Bool("IsShowShareTips", isShowShareTips);
    w.Number("MissingUpdateDayCount", MissingUpdateDayCount);
    w.Number("NewUpdateBegin", NewUpdateBegin);
    w.Number("NewUpdateEnd", NewUpdateEnd);
    w.Text("ImportDraw", store.SerializeImportDraing());
    w.Text("ImportFinish", store.SerializeImportFinish());
    w.Number("ImportPicId", importPicId);
    w.Bool("IsClickImport", isClickImport);
    w.Bool("IsCheckCameraPermission", isCheckCameraPermission);
    w.Bool("CurLoginIsShowRate", CurLoginIsShowRate);
    w.Number("PaintBoomNum", paintBoomNum);
    w.Bool("DeleteTips", deleteTips);
    w.Number("curModelDay", Cur3DDay);
    w.Text("curModelDate", Cur3DDate.toString());
    w.Text("fl", Single<DudiRuz3DManager>::m_Instance()->SerializeFinishList());
    w.Bool("firstEnterModel", isFirstEnterModelDaily);
    return w.ToString();
}

// The text is checked completely before LoadData sees it, so a file that fails changes no field
// but playerFileLost. The values from the preference records stay as loaded.
void PlayerData::DealFile(const std::string& path) {
    const std::optional<std::string> text = eng::Files::readText(path);
    if (!text) {
        eng::Log::error("player file " + path + " cannot be read; starting from the defaults");
        playerFileLost = true;
        SetAsideDamagedFile(path);
        return;
    }
    // An empty or damaged file holds nothing: the state stays that of a new player, and the first
    // launch that follows keeps every picture folder and rebuilds the lists from them.
    if (text->empty()) {
        eng::Log::error("player file " + path + " is empty; starting from the defaults");
        playerFileLost = true;
        SetAsideDamagedFile(path);
        return;
    }
    if (!JsonTextReader::Parse(*text)) {
        eng::Log::error("player file " + path + " is damaged; starting from the defaults");
        playerFileLost = true;
        SetAsideDamagedFile(path);
        return;
    }
    LoadData(*text);
}

void PlayerData::SetAsideDamagedFile(const std::string& path) {
    // Keep the damaged file for whoever wants to look at it; the next save writes a new one.
    std::error_code ec;
    if (const auto aside = eng::Files::setAside(path, &ec))
        eng::Log::warning("damaged file kept as " + aside->string());
    else
        eng::Log::error("damaged file could not be moved aside: " + path + ": " + ec.message());
}

// Handles something other than a file, such as a folder, standing at the path. True means that
// such a thing was found; whether it could be moved is told by the log alone.
bool PlayerData::SetAsideIfNoFile(const std::string& path) {
    if (!eng::Files::exists(path) || eng::Files::isFile(path)) return false;
    eng::Log::warning(path + " is no file");
    SetAsideDamagedFile(path);
    return true;
}

// Reads on top of the current fields: a missing key keeps its field and the "buyPic" ids are
// appended, so SetDefaults has to run first or ids would pile up.
void PlayerData::LoadData(const std::string& text) {
    const std::optional<JsonTextReader> parsed = JsonTextReader::Parse(text);
    if (!parsed) {
        eng::Log::error("player file text is no JSON object; nothing read");
        return;
    }
    const JsonTextReader& r = *parsed;
    const Global& g = global();
    PngManager& store = *Single<PngManager>::m_Instance();
    // One reading of the clock serves the whole load, so the anchor, the timer and the model day
    // agree even when midnight passes meanwhile.
    const eng::DateTime now = eng::Clock::localNow();
    auto readBool = [&r](const char* key, bool& field) {
        if (auto v = r.GetBool(key)) field = *v;
    };
    // Numbers are held to their sensible ranges: a damaged value must not drive a loop, a size or an
    // overflow later. A value moved into range is logged.
    auto readInt = [&r](const char* key, int& field, int lo, int hi) {
        auto v = r.GetInt(key);
        if (!v) return;
        // A PaintPotNum of -3 becomes 0, for example. A value inside its range is still logged
        // when its member is not stored as a number.
        const int held = std::clamp(*v, lo, hi);
        if (held != *v || (r.Find(key) && r.Find(key)->kind != JsonTextReader::Kind::Number))
            eng::Log::warning(std::string("player file: ") + key + " " + r.Find(key)->text + " read as " +
                              std::to_string(held));
        field = held;
    };
    // A date that does not parse leaves its field as it was and is logged; nothing is derived from it.
    auto readDate = [&r](const char* key, eng::DateTime& field) -> bool {
        auto t = r.GetText(key);
        if (!t) return false;
        auto d = parseDate(*t);
        if (!d) {
            eng::Log::warning(std::string("player file: ") + key + " \"" + t->substr(0, 40) +
                              "\" is no date; the value it feeds is kept");
            return false;
        }
        field = *d;
        return true;
    };
    // The id lists are always written as texts ("<id>|..."): anything else is damage.
    auto readIdText = [&r](const char* key) -> std::optional<std::string> {
        const JsonTextReader::Member* m = r.Find(key);
        if (!m) return std::nullopt;
        if (m->kind != JsonTextReader::Kind::Text) {
            eng::Log::warning(std::string("player file: ") + key + " is no id list; skipped");
            return std::nullopt;
        }
        return m->text;
    };
    // Inside LoadData this bound hides the member maxDay, which is a different value.
    const int maxDay = MaxDayNumber;
    // The highest model day, chosen so that StartModelCount + day - 1 ends at MaxModelCount. With
    // 3 at the start and 10 at most the cap is 8, and 3 + 8 - 1 = 10.
    const int modelCap = g.MaxModelCount - g.StartModelCount + 1;

    // Read first because the lower bound of "updateDay" and the rebuilding of the anchor both
    // depend on it.
    readBool("isFirstLogin", isFirstLogin);
    readInt("testDay", TestDay, -maxDay, maxDay);
    readInt("goldNum", goldNum, 0, MaxCount);
    readInt("beginDay", theDayFromBeginDay, 0, maxDay);
    // The content anchor. One that would count more days than any play reaches is damage.
    eng::DateTime anchor = UpdateCoolTimer;
    // The date goes into a local copy, so one that parses but is out of reach leaves
    // UpdateCoolTimer alone.
    bool anchorRead = readDate("lastMarkTime", anchor);
    if (anchorRead && std::abs((now - anchor).totalDays()) > maxDay) {
        eng::Log::warning("player file: lastMarkTime " + anchor.toString() + " is out of reach; the value it feeds is kept");
        anchorRead = false;
    }
    const bool anchorLost = !anchorRead;
    // The day count follows the anchor, read or rebuilt below, so that it settles in this start.
    auto raiseBeginDay = [&] {
        // The day of the anchor counts as day 1, so an anchor 2.5 days back asks for at least day
        // 3. The count is raised here and not lowered, even when the clock was set back.
        const int days = (now - UpdateCoolTimer).days();
        if (theDayFromBeginDay < days + 1) theDayFromBeginDay = std::min(days + 1, maxDay);
    };
    if (anchorRead) {
        UpdateCoolTimer = anchor;
        raiseBeginDay();
        NotifyDate = UpdateCoolTimer.addMinutes(1);
    }
    readInt("versionCode", versionCode, -1, NetWorManager::MaxVersion);
    if (auto t = readIdText("drawingList")) store.DeSerializeDrawingList(*t);
    if (auto t = readIdText("finishList")) store.DeSerializeFinishList(*t);
    readInt("updateDay", curUpdateDay, isFirstLogin ? 0 : 1, maxDay);
    // A returning player has day 1 at least, also when the key is missing: the value read back next start.
    if (!isFirstLogin && curUpdateDay < 1) curUpdateDay = 1;
    if (auto t = readIdText("buyPic")) {
        for (int id : parseIdList(*t, "buyPic")) {
            // 0, negative ids and ids from impPicIdBoard upwards are refused. Accepted ids mark no
            // picture yet; ParseHavePic does that once the catalogue has its packets.
            if (id >= 1 && id < g.impPicIdBoard)
                havePicIdList.push_back(id);
            else
                eng::Log::warning("buyPic: skipped " + std::to_string(id) + ", no picture id");
        }
    }
    readBool("isNotify", isnotify);
    readBool("isFirstSelect", isfirstselect);
    readInt("firstFinishFlag", firstFinishFlag, 0, 5);
    readBool("isFirstAutoDraw", isfirstAutoDraw);
    readBool("isFirstChangePage", isfirstChangePage);
    readInt("curGameDay", curgameDay, 0, maxDay);
    readInt("FirstDayNewPicNum", firstDayNewPicNum, 0, NetWorManager::MaxNewPicNum);
    readBool("IsSaveFirstLoginDayInUTC", IsSaveFirstLoginDayInUTC);
    readDate("NetTimeBeginDate", NetTimeBeginDate);
    readInt("NetTimeGameDay", netTimeGameDay, 1, maxDay);
    readBool("IsShowRate", IsShowRate);
    readBool("IsHaveTutorial", isHaveTutorial);
    readBool("IsTutorial", isTutorial);
    readBool(FixedKindIdVersion.c_str(), isFixedKindId);
    // The per-day values come before the timer, so that a roll-over missed while the game was
    // closed resets them.
    readInt("PaintPotNum", paintPotNum, 0, MaxToolCount);
    readInt("WatchVideoChanceCount", watchVideoChanceCount, 0, g.WatchVideoTime);
    readBool("DailyChance", dailyChance);
    readBool("CurLoginIsShowRate", CurLoginIsShowRate);
    readInt("PaintBoomNum", paintBoomNum, 0, MaxToolCount);
    readBool("firstEnterModel", isFirstEnterModelDaily);
    if (auto t = r.GetText("watchVideoCountTimer")) {
        if (watchVideoCountTimer.DeserializeExt(*t)) watchVideoCountTimer.CheckTime(now);
    }
    readBool("IsVibrate", isVibrate);
    readBool("IsCreateDailyPic", isCreateDailyPic);
    // DailyDays + 1 is a valid value: it makes CheckIsCouldDailyLogin false, as no daily reward is
    // left.
    readInt("CurDailyIndex", curDailyIndex, 1, g.DailyDays + 1);
    readBool("IsFirstEnterPaintBoard", isFirstEnterPaintBoard);
    readBool("IsShowShareTips", isShowShareTips);
    readInt("MissingUpdateDayCount", MissingUpdateDayCount, 0, maxDay);
    readInt("NewUpdateBegin", NewUpdateBegin, 1, maxDay);
    readInt("NewUpdateEnd", NewUpdateEnd, 1, maxDay);
    if (auto t = readIdText("ImportDraw")) store.DeserializeImportDraing(*t);
    if (auto t = readIdText("ImportFinish")) store.DeserializeImportFinish(*t);
    readInt("ImportPicId", importPicId, g.impPicIdBoard, MaxImportPicId);
    readBool("IsClickImport", isClickImport);
    readBool("IsCheckCameraPermission", isCheckCameraPermission);
    readBool("DeleteTips", deleteTips);
    // Waits until here because it needs curUpdateDay and MissingUpdateDayCount. With day 5 reached
    // and 2 missing, the time handed over is 6 days back; SetPicUpdateTime moves it to the noon
    // before, still 6 whole days ago. DealTime then compares 6 with 2 + 5 = 7 and finds no passed
    // day until the next noon.
    if (anchorLost && !isFirstLogin) {
        // Anchored so that today is the day already reached: the next day unlocks tomorrow, none early.
        SetPicUpdateTime(now.addDays(-std::max(0, curUpdateDay + MissingUpdateDayCount - 1)));
        raiseBeginDay();
        eng::Log::warning("player file: content anchor rebuilt as " + UpdateCoolTimer.toString());
    }
    // The model day moves at most one step per start.
    readInt("curModelDay", Cur3DDay, 1, modelCap);
    eng::DateTime modelDate;
    // Without a readable date the model day stands still, and Cur3DDate stays at today as set by
    // SetDefaults, so counting starts afresh from there.
    if (readDate("curModelDate", modelDate)) {
        if ((now - modelDate).totalDays() >= 1.0) {
            if (Cur3DDay < modelCap) ++Cur3DDay;
            // Stored as midnight and not as the current time, so the next step falls due at the
            // next midnight, whatever the hour of this start.
            Cur3DDate = now.date();
            SendAnalytics({"Process", "3D_Unlock", std::to_string(g.StartModelCount + Cur3DDay - 1)});
        } else {
            // The saved date is kept as it is. Replacing it with today would put the next step off
            // at each start.
            Cur3DDate = modelDate;
        }
    }
    // A player from before the "GetModel" record gets every model of the days played.
    if (modelListRecordEmpty_) {
        // Removes the {1} that LoadModelList put in as a stand-by, or model 1 would be listed
        // twice.
        mGetModelList.clear();
        // Needs the final Cur3DDay, which is why this follows the step above. With StartModelCount
        // 3 and model day 4 the count is 6, and models 1 to 6 are granted.
        const int count = g.StartModelCount + Cur3DDay - 1;
        for (int i = 1; i <= count; ++i)
            mGetModelList.push_back(i);
        eng::Log::info("fix for free model :" + std::to_string(count));
        // The cleared flag and the record written next keep the grant from being repeated.
        modelListRecordEmpty_ = false;
        SaveModelList();
    }
    if (auto t = r.GetText("fl")) Single<DudiRuz3DManager>::m_Instance()->DeSerializeFinishList(*t);
}

// ---- pictures, rating, adverts ----

void PlayerData::BuyPic(int pngid) {
    havePicIdList.push_back(pngid);
    if (PNGPacket* packet = Single<PngManager>::m_Instance()->GetPNGPacket(pngid)) packet->isBuy = true;
}

// Carries the bought ids over to the catalogue, so the packets must exist by then. An id without a
// packet is logged and stays in the list, and thus in the next save.
void PlayerData::ParseHavePic() {
    const PngManager& store = *Single<PngManager>::m_Instance();
    for (int id : havePicIdList) {
        if (PNGPacket* packet = store.GetPNGPacket(id))
            packet->isBuy = true;
        else
            eng::Log::warning(std::to_string(id));
    }
}

bool PlayerData::CheckIsCouldDailyLogin() const {
    return dailyChance && curDailyIndex <= global().DailyDays;
}

// Steps over ids whose folder "imp<id>" already exists, so a counter that fell back to its default
// does not hand out a folder in use. The id is not used up by the call: until its folder is
// created, the next call returns the same one.
int PlayerData::GetImportPicId() {
    const fs::path pic = fs::path(dataInPath.empty() ? eng::DataFolders::internal().string() : dataInPath) / "Pic";
    while (eng::Files::isDirectory(pic / ("imp" + std::to_string(importPicId))))
        ++importPicId;
    return importPicId;
}

void PlayerData::FinishShowRateInSuccess() {
    IsNeedCheckShowRate = false;
    CurLoginIsShowRate = true;
    IsShowRate = true;
    SaveData();
}

// Leaves IsShowRate as it was, unlike the success path. CurLoginIsShowRate holds until OnNewDay
// clears it.
void PlayerData::FinishShowRateInFailed() {
    IsNeedCheckShowRate = false;
    CurLoginIsShowRate = true;
    SaveData();
}

// The first advert of the day is sent as "10001", the twelfth as "10012". The count is not part of
// the player file, so it starts again at 0 with each Init as well as at the roll-over.
void PlayerData::AddBigAdShowCount() {
    ++showBigAdCountInOneDay;
    SendAnalytics({"Ads", "BigAds", "User_Ads", std::to_string(10000 + showBigAdCountInOneDay)});
}

void PlayerData::AddVideoShowCount() {
    ++showVideoCountInOneDay;
    SendAnalytics({"Ads", "Video", "User_Video", std::to_string(10000 + showVideoCountInOneDay)});
}

// Kinds 0 to 2 index the two arrays; other values are ignored. The counts stay in memory until
// SaveCoverRate is called.
void PlayerData::CoverRateShould(int kind) {
    if (kind < 0 || kind > 2) return;
    ++mAdShouldArray[static_cast<size_t>(kind)];
}

void PlayerData::CoverRateShow(int kind) {
    if (kind < 0 || kind > 2) return;
    ++mAdShowArray[static_cast<size_t>(kind)];
}

// Shown per due advert in whole per cent, cut and not rounded: 2 of 3 gives 66. -1 stands for an
// unknown kind or a kind with nothing due yet, which also avoids dividing by zero.
int PlayerData::GetCoverRate(int kind) const {
    if (kind < 0 || kind > 2) return -1;
    const int should = mAdShouldArray[static_cast<size_t>(kind)];
    if (should <= 0) return -1;
    const float rate = static_cast<float>(mAdShowArray[static_cast<size_t>(kind)]) / static_cast<float>(should);
    return static_cast<int>(rate * 100.0f);
}

void PlayerData::SendAnalytics(const std::vector<std::string>& labels) {
    Single<SDKManager>::m_Instance()->gameAnalyticsEvent(labels);
}

// ---- content days ----

void PlayerData::SetPicUpdateTime(eng::DateTime t) {
    eng::DateTime day = t.date();
    if (t.timeOfDay() < eng::TimeSpan::fromHours(12)) day = day.addDays(-1);
    UpdateCoolTimer = day.addHours(12);
    NotifyDate = UpdateCoolTimer.addMinutes(1);
}

void PlayerData::DealTime(eng::TimeSpan span) {
    // Held to the day bound, so that the day arithmetic below cannot overflow.
    const int R = static_cast<int>(std::clamp<long long>(span.days(), -MaxDayNumber, MaxDayNumber));
    // Kept apart from curgameDay, which the limit below may change; SyncData needs the real count.
    curRealGameDay = R;
    // With curUpdateDay 5, MissingUpdateDayCount 2 and R = 7 a day has passed, and the range is 6
    // to 7 - 2 + 1 = 6, a single day. With R = 6 it would be 6 to 5, which is empty.
    isPassDay = R >= MissingUpdateDayCount + curUpdateDay;
    updateEndDay = R - MissingUpdateDayCount + 1;
    updateBeginDay = curUpdateDay + 1;
    // The limit lets at most three days through at once. With the range starting at 6, an end of
    // 11 is cut to 8, and curgameDay becomes 8 as well.
    if (global().isLimitUpdateDays && updateEndDay - updateBeginDay >= 2) {
        updateEndDay = updateBeginDay + 2;
        curgameDay = updateEndDay;
    } else {
        curgameDay = R;
    }
}

// Trims the range that DealTime set to the highest day m on offer, so DealTime has to run first.
// For 6 to 8, m = 7 leaves 6 to 7; m = 5 leaves nothing, and isNeedUpdate is false.
void PlayerData::DealMax(int m) {
    AimMaxDay = m;
    if (m < updateEndDay) updateEndDay = m;
    isNeedUpdate = m >= updateBeginDay && updateEndDay >= updateBeginDay;
}

void PlayerData::SyncData(int day) {
    versionCode = AimVersionCode;
    curUpdateDay = day;
    // Chosen so that the next day falls due when the real count has risen by one. With a real
    // count of 12 and day 8 reached this gives 5: tomorrow 13 >= 5 + 8 holds, and DealTime ends
    // the range at 13 - 5 + 1 = 9. Days cut off by the limit are thus moved back, not caught up at
    // once.
    MissingUpdateDayCount = curRealGameDay - day + 1;
    netTimeGameDay = day;
    const PngManager& store = *Single<PngManager>::m_Instance();
    // A range known to the catalogue wins. Otherwise the reached day is entered just when both
    // ends still hold their starting value 1, so an earlier range is kept.
    if (store.isHaveUpdateDay) {
        NewUpdateBegin = store.UpdateBeginDay;
        NewUpdateEnd = store.UpdateEndDay;
    } else if (NewUpdateBegin == 1 && NewUpdateEnd == 1) {
        NewUpdateBegin = curUpdateDay;
        NewUpdateEnd = curUpdateDay;
    }
    eng::Log::info("sync:" + std::to_string(updateEndDay));
}

// ---- the day roll-over ----

void PlayerData::OnNewDay() {
    CurLoginIsShowRate = false;
    isFirstEnterModelDaily = false;
    isNeedDayTimeCountCheck = true;
    dailyChance = true;
    showBigAdCountInOneDay = 0;
    showVideoCountInOneDay = 0;
    todayFirstShowBigAD = false;
    todayFirstShowAward = false;
    // The two todayFirstShow flags live in this preference record and not in the player file, so
    // they are stored here. The other values reset here reach the disk with the next SaveData.
    SaveRateData();
    watchVideoChanceCount = global().WatchVideoTime;
    // A roll-over found while loading leaves the pages alone, as the game has not been entered
    // yet.
    if (Global::HaveEnterGame) RefreshDayPages();
    eng::Log::info("UpdateWatchVideoCount");
}

void PlayerData::RefreshDayPages() {
    ABUIManagerDepend* pages = Single<ABUIManagerDepend>::m_Instance();
    // The calendar, open or hidden, gives the next day its look without being rebuilt.
    if (auto calendar = pages->GetUI<UGUI_Daily>("UGUI_Daily")) calendar->RefreshToday();
    if (auto home = pages->GetUI<UGUI_Home>("UGUI_Home")) {
        home->VideoBoardRefresh();
        home->RefreshCalendarRedPoint();
    }
}

// ---- preference records ----

void PlayerData::LoadSmokeModel() {
    bool empty = false;
    auto r = readRecord("smoke", empty);
    if (!r) return;
    if (auto v = r->GetInt("smokeModel")) isOldPlayerForSmoke = *v;
}

void PlayerData::LoadRateData() {
    bool empty = false;
    auto r = readRecord("RateData", empty);
    if (!r) return;
    if (auto v = r->GetInt("RateId")) RateId = *v;
    if (auto v = r->GetBool("NewRateIsShow")) NewRateIsShow = *v;
    if (auto v = r->GetBool("todayFirstShowBigAD")) todayFirstShowBigAD = *v;
    if (auto v = r->GetBool("todayFirstShowAward")) todayFirstShowAward = *v;
}

// An empty record and an unreadable one are treated alike. A readable record counts as present
// even without "ModelList", so LoadData then grants nothing.
void PlayerData::LoadModelList() {
    bool empty = false;
    auto r = readRecord("GetModel", empty);
    if (!r) {
        // No usable record: the first model, and an existing player gets the models of the days played
        // while the player file is read.
        modelListRecordEmpty_ = true;
        mGetModelList = {1};
        return;
    }
    modelListRecordEmpty_ = false;
    auto text = r->GetText("ModelList");
    if (!text) return;
    for (int index : parseIdList(*text, "ModelList"))
        mGetModelList.push_back(index);
}

void PlayerData::LoadCoverRate() {
    bool empty = false;
    auto r = readRecord("CoverRate", empty);
    if (!r) return;
    auto text = r->GetText("coverValue");
    if (!text) return;
    const std::vector<int> counts = parseIdList(*text, "coverValue");
    // A damaged piece is dropped by parseIdList and would shift the counts behind it; with six
    // written, the shortened list is refused here instead.
    if (counts.size() < 6) {
        eng::Log::warning("preference record CoverRate holds fewer than six counts; its defaults are kept");
        return;
    }
    // The first three counts are those due, the next three those shown, each by kind:
    // "5|4|3|2|1|0" gives {5, 4, 3} and {2, 1, 0}. SaveCoverRate writes the same order.
    for (size_t k = 0; k < 3; ++k) {
        mAdShouldArray[k] = counts[k];
        mAdShowArray[k] = counts[k + 3];
    }
}

void PlayerData::SaveSmokeModel() {
    eng::Preferences::shared().setString("smoke",
                                         JsonTextWriter().Number("smokeModel", isOldPlayerForSmoke).ToString());
}

void PlayerData::SaveRateData() {
    JsonTextWriter w;
    w.Number("RateId", RateId)
        .Bool("NewRateIsShow", NewRateIsShow)
        .Bool("todayFirstShowBigAD", todayFirstShowBigAD)
        .Bool("todayFirstShowAward", todayFirstShowAward);
    eng::Preferences::shared().setString("RateData", w.ToString());
}

void PlayerData::SaveModelList() {
    eng::Preferences::shared().setString("GetModel",
                                         JsonTextWriter().Text("ModelList", joinIds(mGetModelList, false)).ToString());
}

void PlayerData::SaveCoverRate() {
    const std::vector<int> counts{mAdShouldArray[0], mAdShouldArray[1], mAdShouldArray[2],
                                  mAdShowArray[0],   mAdShowArray[1],   mAdShowArray[2]};
    eng::Preferences::shared().setString("CoverRate",
                                         JsonTextWriter().Text("coverValue", joinIds(counts, false)).ToString());
}

// The first decision wins: a value loaded from the record or set by Init is not replaced.
void PlayerData::CheckSmokeModel(int value) {
    if (isOldPlayerForSmoke != -1) return;
    isOldPlayerForSmoke = value;
    SaveSmokeModel();
}

// Resets memory only and leaves the stored record alone; Init is what turns the -1 into 0.
void PlayerData::InitRateData() {
    RateId = -1;
    NewRateIsShow = false;
    todayFirstShowBigAD = false;
    todayFirstShowAward = false;
}

// ---- migration and erasure ----

void PlayerData::DealHaveTransformData() {
    const fs::path internal = dataInPath.empty() ? eng::DataFolders::internal() : fs::path(dataInPath);
    const fs::path marker = internal / "SaveConfig";
    // The folder alone is the sign that the migration was done; the text of Config.txt is not
    // read.
    if (eng::Files::isDirectory(marker)) return;
    // The marker follows the copying, so a start that is cut off in between copies again. Set
    // first, it would leave a half-copied folder as the final state.
    TransformData();
    if (!eng::Files::createDirectories(marker) ||
        !eng::Files::writeFileAtomic(marker / "Config.txt", std::string_view("isTransform : true")))
        eng::Log::error("migration marker not written in " + marker.string());
}

void PlayerData::TransformData() {
    const fs::path internal = dataInPath.empty() ? eng::DataFolders::internal() : fs::path(dataInPath);
    const fs::path persistent = dataOutPath.empty() ? eng::DataFolders::persistent() : fs::path(dataOutPath);
    // Essential, because copyDir empties its target first: with both paths naming one folder it
    // would erase the very data it is meant to copy.
    if (samePath(internal, persistent)) return;
    for (const char* folder : {"Data", "Pic"}) {
        // A folder missing from the old place is skipped, so its counterpart in the internal
        // folder is not emptied for nothing.
        if (eng::Files::isDirectory(persistent / folder) && !copyDir(persistent / folder, internal / folder))
            eng::Log::error(std::string("migration of ") + folder + " failed");
    }
}

// Erases the stored records and the content of the internal folder, but not the fields in memory:
// a later SaveData would write the old state out again. An empty path, a relative one and the root
// itself are refused, as emptying them could reach far beyond the game's data.
void PlayerData::DeleteAllData() {
    eng::Preferences::shared().deleteAll();
    const fs::path internal = dataInPath.empty() ? eng::DataFolders::internal() : fs::path(dataInPath);
    // A relative folder would be taken from wherever the process happens to run.
    if (internal.empty() || !internal.is_absolute() || internal == internal.root_path()) {
        eng::Log::error("DelectDir Failed On " + internal.string() + ":" + "not an absolute data folder");
        return;
    }
    if (eng::Files::isDirectory(internal) && !eng::Files::removeContents(internal))
        eng::Log::error("DelectDir Failed On " + internal.string() + ":" + "the folder could not be emptied");
}
