#pragma once
// One pixel picture: its catalogue fields and state flags, its textures and sprites, and while it is
// opened for play its parsed data: the cell grid, the numbered palette, the progress bytes, the draw
// order and the unfinished-cell sets. The picture store owns every record; main thread only, except the
// static progress writers, which the save thread runs on a PNGSaveData prepared here.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/colouring/DudiRuzColor.h"
#include "game/colouring/SandUnit.h"

class unitItem;
class HallItem;

// A set of cell indices kept in increasing order, so that its order stays fixed while it is unchanged
// and the rotating lookup can take an element by position.
class CellIndexSet {
public:
    bool Add(int index);
    bool Remove(int index);
    // Removes every index of `indices` (any order, repeats allowed; sorted in place) in one pass over the set.
    void RemoveAll(std::vector<int>& indices);
    bool Contains(int index) const;
    int At(std::size_t position) const { return items_[position]; }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }
    std::vector<int>::const_iterator begin() const { return items_.begin(); }
    std::vector<int>::const_iterator end() const { return items_.end(); }

private:
    std::vector<int> items_;
};

// What one save of a picture's progress writes, copied on the main thread when the save is requested.
struct PNGSaveData {
    std::filesystem::path folder;
    std::vector<std::uint8_t> maskBytes;  // the progress bytes, last byte the milestone index
    std::vector<std::uint8_t> maskTempBytes;  // the coloured layer, PNG-encoded on the main thread
    std::vector<std::int16_t> drawOrder;
};

class PNGPacket {
public:
    PNGPacket();
    PNGPacket(int id, int picClass);
    explicit PNGPacket(std::shared_ptr<eng::Texture2D> pGray);
    PNGPacket(const PNGPacket&) = delete;  // palette colours point back at their record
    PNGPacket& operator=(const PNGPacket&) = delete;

    // Catalogue fields.
    int PicClass = 0;
    int PNGID = 0;
    int DayIndex = 0;
    int UnlockId() const { return unlockId; }
    void UnlockId(int value);
    int isInterPacket = 0;
    int UnlockCost() const { return unlockCost; }
    void UnlockCost(int value);
    int PicKind = 0;
    std::string Url;
    int sortValue = 0;

    int PixelWidth = 0;
    int PixelHeight = 0;
    int TotalCount = 0;
    int CompleteCount = 0;
    bool isSaveMask = false;
    int downloadIndex = 0;
    bool isDownloading = false;

    std::shared_ptr<eng::Texture2D> trueColor;
    std::shared_ptr<eng::Texture2D> gray;
    std::shared_ptr<eng::Texture2D> mask;
    std::shared_ptr<eng::Sprite> graySprite;
    std::shared_ptr<eng::Sprite> maskSprite;

    // Row 0 is the bottom row of the source; cell x of row y is the cell at column x.
    std::vector<std::vector<SandUnit>> SandUnitList;
    DudiRuzColorListMap DudiRuzColorList;  // colour key -> colour
    std::map<int, int> DudiRuzColorMap;    // colour number -> colour key
    std::vector<std::int16_t> drawOrderList;
    CellIndexSet dontFinishList;
    std::map<int, CellIndexSet> dontFinishMap;  // colour key -> its cells that are not correct

    bool isFinish = false;  // "true.png" and "gray.png" are present
    eng::Ref<HallItem> aimUI;
    eng::Ref<HallItem> mineUI;
    eng::Ref<unitItem> homeNormalUI;
    eng::Ref<unitItem> homeUpdateUI;
    eng::Ref<unitItem> homeMineUI;
    eng::Ref<unitItem> homeMoreUI;
    int dailyIndex = 0;
    int dailyRewardPaintPot = 0;
    bool isDrawOver = false;
    bool isBuy = false;
    bool isStartDraw = false;
    bool isHaveLoaded = false;
    bool isParseData = false;
    bool isLatest = false;
    bool isDealMaskAlpha = false;
    // Empty until the picture is bound to the board.
    std::vector<std::uint8_t> maskSaveBytes;
    int firstFinishFlag = 0;
    int useCount = 0;
    bool ParseTrueFlag = false;
    bool ParseMaskFlag = false;
    bool ParseOrderFlag = false;
    float firstLoadTimer = 4.0f;
    int DontFinishIndex = 0;

    static inline const eng::Vec2 priotVector{0.5f, 0.5f};
    static inline const std::array<float, 5> finishRateStandard = {0.1f, 0.3f, 0.5f, 0.8f, 1.0f};
    static inline const std::array<std::string, 5> finishText = {"Complete_10", "Complete_30", "Complete_50",
                                                                 "Complete_80", "Complete_100"};
    static inline const std::array<std::string, 5> finishKindText = {
        "Complete_kind1_10", "Complete_kind1_30", "Complete_kind1_50", "Complete_kind1_80", "Complete_kind1_100"};
    static inline const std::array<std::string, 5> firstfinishText = {
        "FirstPicture_10", "FirstPicture_30", "FirstPicture_50", "FirstPicture_80", "FirstPicture_100"};
    // The picture root folder, ending in "/"; set by PngManager::Init.
    static inline std::string maskPrePath;
    static inline const eng::Color initColor{0.0f, 0.0f, 0.0f, 0.005f};
    static inline const eng::Color empColor{0.0f, 0.0f, 0.0f, 0.0f};
    // The limits of a playable source: square, at most this many cells a side, at most 255 colours (a
    // progress byte holds a colour number).
    static constexpr int MaxPixelSide = 100;
    static constexpr int MaxColorCount = 255;

    // The picture folder of an id: root + id, or root + "imp" + id for an imported picture.
    static std::filesystem::path FolderOf(int id, int picClass);
    std::filesystem::path GetFolderPath() const { return FolderOf(PNGID, PicClass); }

    float CompleteRate() const;
    bool CheckOver() const { return TotalCount == CompleteCount; }
    void EvaluaiotnDrawOver() { isDrawOver = CheckOver(); }
    int GetColorTypeCount() const { return static_cast<int>(DudiRuzColorList.size()); }
    // Null for a number that is not in the palette.
    const DudiRuzColor* GetColorByIndex(int number) const;
    DudiRuzColor* GetColorByIndex(int number);
    // Transparent for a number that is not in the palette.
    eng::Color GetTrueColorByIndex(int number) const;
    eng::Color GetWrongColorByIndex(int number) const;
    bool CheckTrueColorIsHighLight(int number) const;
    bool CheckSandColorIsFinish(int number) const;
    bool CheckHaveDontFinish(int number) const;
    // The next cell of that colour that is not correct, taken in turn; -1 when there is none.
    int GetDontFinishPoint(int number);
    int GetDontFinishPoint();
    bool LoaderTimerUpdate(float seconds);
    bool CheckIsHaveMaskPng() const;

    // Builds the cell grid and palette from trueColor. A source that is not square, larger than
    // MaxPixelSide or of more than MaxColorCount colours is refused with a log line: false, no parsed data.
    bool ParseTrueColorPNG();
    // Restores the cells from progress bytes; false (nothing changed) when they are not one byte a cell
    // and the milestone, or hold a number outside the palette or a milestone past the last.
    bool NewDeserializeMask(std::span<const std::uint8_t> bytes);
    void CreateDontFinishList();
    void AddDontFinishPoint(int x, int y);
    void RemoveDontFinishPoint(int x, int y);
    void ParseMaskSaveBytes();
    void SetMaskSaveBytes(int x, int y, int number);
    void AddDrawOrder(int x, int y);
    void AddDrawOrder(int cellIndex);
    void finishRateCheck();
    // The colour shown on the coloured layer for a cell: its true colour when correct, the wrong colour
    // of the number it holds otherwise, initColor when nothing is put or the cell is inactive.
    eng::Color GetMaskColorOfCell(int x, int y) const;
    // The same for a cell holding `number`.
    eng::Color MaskColorFor(const SandUnit& cell, int number) const;
    // Paints the whole coloured layer from the cells and applies it.
    void PaintMaskFromCells();

    // Progress saving: the main thread encodes the coloured layer and copies the progress bytes and the
    // draw order (nullopt when the picture's files are not present); the save thread then writes them.
    // The layer is encoded as the progress bytes paint it, so the two files of one save always agree.
    std::vector<std::uint8_t> GetMaskByte() const;
    std::optional<PNGSaveData> PrepareSaveData();
    static bool SerializeMask(const PNGSaveData& data);
    static bool CreateMaskPNG(const PNGSaveData& data);
    static bool SerializeOrder(const PNGSaveData& data);
    // The three writers: the coloured layer, the draw order, then the progress bytes.
    static void WriteSaveData(const PNGSaveData& data);

    // Older loading forms, main thread: the whole picture at once (source, grey image, coloured layer
    // and draw order), and the coloured layer painted pixel by pixel from the progress bytes.
    void LoadPNG();
    // Restores the cells from the progress bytes into a new layer kept as `mask`; false, nothing
    // restored, when the bytes do not fit the picture.
    bool DeserializeMask(std::span<const std::uint8_t> bytes);
    // A new layer painted from the numbers the cells hold.
    void ParseMaskPNG();
    // One frame later: the cells restored into the existing `mask`; the source parsed (ParseTrueFlag).
    static eng::Routine CorDeserializeMask(std::weak_ptr<PNGPacket> packet, std::vector<std::uint8_t> bytes);
    static eng::Routine CorParseTrueColorPNG(std::weak_ptr<PNGPacket> packet);

    void CreateSprite();
    void SetLoaded();
    void SetEmpty();
    void SetDownLoading();
    void SetWaittingDown();
    void LoadPic();
    void RealeasePNG();
    void RealeaseParseInfo();
    void DeleteData();
    void DealMaskAlpha() {}

private:
    void ClearParsedData();
    std::array<unitItem*, 4> HomeCells() const;
    SandUnit* Cell(int x, int y);
    std::shared_ptr<eng::Texture2D> NewOlderLayer(bool repeat) const;
    bool RestoreAndPaint(std::span<const std::uint8_t> bytes, eng::Texture2D& layer);

    int unlockId = 0;
    int unlockCost = 0;
};
