#pragma once
// The store of all pixel pictures: catalogue records by id, filed by content day and kind, the imported
// records, the started and finished lists kept in the player file, the lists of pictures started or
// finished since the home was last rebuilt, the kind order, the not-owned list, the download and creation
// queues, and every access to the picture folders. Main thread only, except the ThreadLoad readers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/codec/png.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/colouring/PNGPacket.h"
#include "game/colouring/RefusedDownloads.h"
#include "game/frame/BaseManager.h"

class DownloadPacket;
class WWWDownloadPNG;

// Records by picture id, walked in the order they were added.
class PacketMap {
public:
    PNGPacket* Find(int id) const;
    std::shared_ptr<PNGPacket> Get(int id) const;
    bool Contains(int id) const { return index_.count(id) != 0; }
    // False when the id is already there (the record is not taken).
    bool Add(std::shared_ptr<PNGPacket> packet);
    // The record taken out, or null.
    std::shared_ptr<PNGPacket> Remove(int id);
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear();
    std::vector<std::shared_ptr<PNGPacket>>::const_iterator begin() const { return items_.begin(); }
    std::vector<std::shared_ptr<PNGPacket>>::const_iterator end() const { return items_.end(); }

private:
    std::vector<std::shared_ptr<PNGPacket>> items_;
    std::unordered_map<int, std::size_t> index_;
};

class PngManager : public BaseManager<PngManager> {
public:
    PngManager();

    bool Init(const ObjectList& pParas) override;
    void Update(float SecTime) override;

    PacketMap PNGImportList;
    PacketMap PNGList;
    std::map<int, std::vector<int>> PNGListMap;
    std::map<int, std::vector<int>> PNGListKindMap;
    std::map<int, int> PNGListKindSortMap;
    std::vector<int> PNGListKindSortList;
    std::vector<int> PNGDraingList;
    std::vector<int> PNGFinishList;
    std::vector<int> PNGImportDraingList;
    std::vector<int> PNGImportFinishList;
    bool isHaveUpdateDay = false;
    int UpdateBeginDay = 0;
    int UpdateEndDay = 0;
    std::map<int, int> DailyIndexToId;
    std::vector<std::string> DailyFileInfo;
    std::vector<int> PNGNotGetList;
    int PNGBackCount = 0;
    std::vector<int> PNGBackDrawList;
    std::vector<int> PNGBackFinishList;
    int PNGBackImpCount = 0;
    std::vector<int> PNGBackImpDrawList;
    std::vector<int> PNGBackImpFinishList;
    std::string rootPath;
    int tempRandomPNG = -1;
    std::vector<int> needDownLoadPicIdList;
    std::set<int> needLocalInitPicIdList;
    eng::Ref<WWWDownloadPNG> wwwLoader;
    eng::Color empColor{0.0f, 0.0f, 0.0f, 0.0f};
    eng::Color InitColor{0.0f, 0.0f, 0.0f, 0.005f};

    // Lookups: null, an empty list, a null sprite or 0 when the id or key is not known.
    PNGPacket* GetPNGPacket(int id) const { return PNGList.Find(id); }
    PNGPacket* GetImpPNGPacket(int id) const { return PNGImportList.Find(id); }
    PNGPacket* GetPacket(int id, int picClass) const { return picClass == 1 ? GetImpPNGPacket(id) : GetPNGPacket(id); }
    const std::vector<int>& GetPngIdByDayIndex(int day) const;
    const std::vector<int>& GetPngIdByKindId(int kind) const;
    std::shared_ptr<eng::Sprite> GetGraySprite(int id) const;
    int GetCost(int id) const;

    // Catalogue feed: (id, content day, unlock id, unlock cost, kind, url, sort value).
    void SetConfig(int id, int day, int unlockId, int unlockCost, int kind, const std::string& url, int sortValue);
    void SecondSetConfig(int id, int day, int unlockId, int unlockCost, int kind, const std::string& url,
                         int sortValue);
    void SecondFixedConfig(int id, int day, int unlockId, int unlockCost, int kind, const std::string& url,
                           int sortValue);
    void SecondLocalFixedConfig(int id, int day, int unlockId, int unlockCost, int kind, const std::string& url,
                                int sortValue);

    // Id list texts of the player file: each id in decimal followed by "|" (imported ids less
    // Global::impPicIdBoard). The readers append; a piece that is not a decimal id is skipped with a log line.
    std::string SerializeDrawingList() const;
    std::string SerializeFinishList() const;
    std::string SerializeImportDraing() const;
    std::string SerializeImportFinish() const;
    void DeSerializeDrawingList(std::string_view text);
    void DeSerializeFinishList(std::string_view text);
    void DeserializeImportDraing(std::string_view text);
    void DeserializeImportFinish(std::string_view text);

    // The start of the home.
    void InitImportList();
    void ParseDrawingList();
    void ParseFinishList();
    void SortList();
    void PickNotGetPNG();
    int RandomNotGetPNG();
    void RemoveNotGet();

    // Progress bookkeeping.
    void StartListCheck(int id);
    void StartImpListCheck(int id);
    void StartFinishCheck(PNGPacket& packet);
    // The finish of a catalogue and of an imported picture: one rule, told apart by the picture's class.
    void StartNormalFinishCheck(PNGPacket& packet) { StartFinishCheck(packet); }
    void StartImpFinishCheck(PNGPacket& packet) { StartFinishCheck(packet); }
    void ClearBackList();
    void ClearBackImpList();
    // Takes an imported record out of the store (the record's own delete); the caller keeps it alive.
    std::shared_ptr<PNGPacket> RemoveImpPacket(int id);

    // Picture files. The Create writers return whether the file was written.
    bool CreateTruePNG(const eng::Texture2D& texture, int id) { return WriteTruePNG(texture, id, 0); }
    bool CreateImpTruePNG(const eng::Texture2D& texture, int id) { return WriteTruePNG(texture, id, 1); }
    std::shared_ptr<eng::Texture2D> CreateGrayPNG(const eng::Texture2D& texture, int id) {
        return WriteGrayPNG(texture, id, 0);
    }
    std::shared_ptr<eng::Texture2D> CreateImpGrayPNG(const eng::Texture2D& texture, int id) {
        return WriteGrayPNG(texture, id, 1);
    }
    bool LoadTruePNG(int id, int picClass);
    // An imported picture keeps a copy of its source beside it, written with the source, since it has no
    // address to be fetched again from.
    static constexpr const char* SourceCopyName = "trueCopy.png";
    // The decoded source; an imported picture whose "true.png" is damaged, lost or not a playable source
    // gets it made again from the copy (the damaged file set aside). One whose copy is missing or not the
    // size of a sound source (a picture of an older build) gets it written. Null, logged, when neither
    // is a playable square of at most MaxPixelSide a side.
    std::shared_ptr<eng::Texture2D> LoadSourceTexture(int id, int picClass);
    // "gray.png" made again from the source (the damaged one set aside); false when there is no source.
    bool RebuildGrayPNG(int id, int picClass);
    // Both rebuild what the progress bytes say and return true when the file on disk disagreed.
    bool NewLoadMaskPNG(int id, int picClass);
    bool LoadDrawOrder(int id, int picClass);
    // Whole files; empty when missing. They touch no shared state and may run on any thread. A grey
    // image whose size is not the source's reads as missing.
    std::vector<std::uint8_t> ThreadLoadGrayPNG(int id, int picClass) const;
    std::vector<std::uint8_t> ThreadLoadMaskPNG(int id, int picClass) const;
    std::vector<std::uint8_t> ThreadLoadPNG(int id, int picClass) const;
    std::vector<std::uint8_t> ThreadLoadMaskByte(int id, int picClass) const;

    // Opening for play; false when the picture cannot be played (no record, no usable source).
    // Older loading and creation forms, main thread: a catalogue picture loaded completely (its id queued
    // for download once when its source is missing), the grey image, and the older coloured layer (from
    // the progress bytes, else blank at InitColor) of a record that has none.
    bool LocalResInitPNG(int id);
    bool LoadGaryPNG(int id);
    bool LoadMaskPNG(int id);
    bool LoadImpMaskPNG(int id);
    // With no source on disk, the test downloader fetches its picture for the id.
    bool InitPNG(int id);
    bool InitPNG(int id, std::shared_ptr<eng::Texture2D> texture);
    PNGPacket* InitPNGWithoutTrueColor(int id, bool loadMask);
    // Writes the source and grey image of a playable texture and makes the record playable from it.
    bool InternetResInitPNG(int id, std::shared_ptr<eng::Texture2D> texture);
    bool InternetImpResInitPNGIn(int id, std::shared_ptr<eng::Texture2D> texture);
    std::shared_ptr<eng::Texture2D> GetTruePNG(int id) const;
    std::shared_ptr<eng::Texture2D> GetGaryPNG(int id) const;
    std::shared_ptr<eng::Texture2D> GetMaskPNG(int id);
    // One frame later: a pooled layer as the record's `mask`, blank when the picture has no progress.
    eng::Routine ThreadLoadMaskPNG(std::weak_ptr<PNGPacket> packet);
    // Replaces "true.png" alone; the folder's other files stay.
    bool DailyCreateTruePNG(const eng::Texture2D& texture, int id);
    // Queues the downloads as DownLoadPNG; a picture that arrives is made playable at once.
    void DownLoadAndSave();

    bool NewLocalResInitPNG(int id);
    bool NewLocalImpResInitPNG(int id);

    // The catalogue cache "Config.txt" in the picture root folder: one record per catalogue picture,
    // eight fields parted by single blanks, each record followed by "|". The writer replaces the file in
    // one step and never writes an empty catalogue over a cache that is not empty.
    bool SerializeConfig();
    // A missing, empty, cut short or damaged cache is logged, set aside and rebuilt (RebuildConfig).
    void DeSerializeConfig();
    // The catalogue from the shipped day lists up to the day reached, the daily table and the picture
    // folders on disk; then written as the cache.
    void RebuildConfig();
    // One record's text (without the "|"), and a record's values from the fields of one record; false
    // (record unchanged) when the fields are not a record.
    static std::string SerializeConfigRecord(const PNGPacket& packet);
    static bool DeSerializeConfigRecord(PNGPacket& packet, const std::vector<std::string>& fields);

    // The daily table "daily" of the bundle "text/daily": its lines and the calendar days' ids.
    void AddDailyList();
    // At the start of the home: pots, calendar days and decoded thumbnails of the daily records.
    void InitDailyList();
    // One picture line of the daily table; nullopt when it is not one.
    struct DailyLine {
        int id = 0;
        int unlockId = 0;
        int unlockCost = 0;
        int kind = 0;
        std::string url;
        int sortValue = 0;
        std::optional<int> paintPot;
    };
    static std::optional<DailyLine> ParseDailyLine(const std::string& line);

    // Picture files from a source texture (the texture is destroyed); false when nothing usable was
    // written: no texture, a source that cannot be played, or a write that failed.
    bool InternetPNGCreate(int id, std::shared_ptr<eng::Texture2D> texture);
    bool InternetImpPNGCreate(int id, std::shared_ptr<eng::Texture2D> texture);
    // A playable source: square, at most MaxPixelSide a side, at least one opaque pixel, at most
    // MaxColorCount colours.
    static bool IsPlayableSource(const eng::Texture2D& texture);
    // The two halves of IsPlayableSource: the size, and the colours of a picture given as its distinct ones.
    static bool PlayableSide(const eng::Texture2D& texture);
    static bool PlayablePalette(std::span<const eng::codec::PngPaletteEntry> palette);
    // "true.png" and "gray.png" both decode, to one size of at most MaxPixelSide a side.
    static bool PictureFilesIntact(int id, int picClass);
    // After the player file was lost: every picture folder holding readable progress goes back on the
    // started or the finished list (a finished catalogue picture also counts as unlocked). Returns how
    // many were added.
    int RebuildListsFromFolders();
    // A shipped picture, or one with progress whose files are intact: no day list replaces it.
    bool KeepsItsFiles(const PNGPacket& packet) const;
    // The files of a picture folder that hold its progress (and a damaged one set aside).
    static bool IsProgressFileName(std::string_view name);
    // Presence of a catalogue picture at a returning launch; a missing source is queued for download.
    void LocalResCheck(int id);
    // Starts the download of every queued picture, once per run.
    void DownLoadPNG();
    void DownLoadCallBack(DownloadPacket* packet);
    void CreateImpPacket(int id);

private:
    bool LoadOlderMask(int id, int picClass);
    bool MakePlayable(int id, int picClass, std::shared_ptr<eng::Texture2D> texture);
    void DownLoadAndSaveCallBack(DownloadPacket* packet);
    void StartDownloads(const std::function<void(DownloadPacket*)>& done);
    // The end of a picture download: a playable answer goes to `use` (true: the picture is made); an
    // answer that is not a playable picture fails like a request that failed, and a failure is retried
    // once, a second one leaving the record waiting.
    using DownloadUse = std::function<bool(int id, PNGPacket& record, std::shared_ptr<eng::Texture2D> texture)>;
    void EndDownload(DownloadPacket* packet, const DownloadUse& use);
    // `refused`: the answer can never serve, so after the retry the picture waits also at later starts.
    void RetryOrWait(DownloadPacket& packet, PNGPacket& record, bool refused);
    enum class FeedKind { Set, SecondSet, SecondFixed, SecondLocalFixed };
    void FeedConfig(FeedKind feed, int id, int day, int unlockId, int unlockCost, int kind, const std::string& url,
                    int sortValue);
    void FileUnder(std::map<int, std::vector<int>>& map, int key, int id);
    // The picture folder, made (and its entry synced) or emptied of all but the progress; nothing on failure.
    static std::optional<std::filesystem::path> PrepareFolder(int id, int picClass);
    bool WriteTruePNG(const eng::Texture2D& texture, int id, int picClass);
    // The texture as the folder's true.png (and an imported picture's copy), each replaced in one step;
    // false (logged) when it encodes to nothing or a write failed.
    static bool WriteSourceFile(const std::filesystem::path& folder, const eng::Texture2D& texture, int id,
                                int picClass);
    // The encoded source (and an imported picture's copy) and, when given, the grey image, written
    // together, each replaced in one step; a source whose copy or grey image failed is removed again.
    static bool WritePictureFiles(const std::filesystem::path& folder, int id, int picClass,
                                  std::span<const std::uint8_t> source, std::span<const std::uint8_t> gray);
    // A copy of the source whose opaque pixels take their grey; not applied.
    static std::shared_ptr<eng::Texture2D> GrayCopy(const eng::Texture2D& texture);
    std::shared_ptr<eng::Texture2D> WriteGrayPNG(const eng::Texture2D& texture, int id, int picClass,
                                                 bool* written = nullptr);
    bool InitForPlay(PNGPacket& packet);
    // Writes the coloured layer and draw order again after a load found them out of step.
    void RewriteRepaired(PNGPacket& packet);
    static std::vector<std::uint8_t> ReadWhole(const std::filesystem::path& path);
    bool CreateFromTexture(int id, int picClass, std::shared_ptr<eng::Texture2D> texture);

    bool downloadStarted_ = false;
    std::unique_ptr<RefusedDownloads> refused_;
};
