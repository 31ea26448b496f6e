/*
 * Holds one picture's cells, palette and progress, and moves them between the source image, the
 * save files and the textures on screen. ParseTrueColorPNG comes first: it builds the cells and
 * numbers the colours, and NewDeserializeMask then lays saved progress over them. While the player
 * paints, the progress bytes, the draw order and the sets of unfinished cells are updated
 * separately. PrepareSaveData copies that state and WriteSaveData writes the copy to disk. The
 * release methods give textures back to the loader, and DeleteData also removes files.
 */
#include "game/colouring/PNGPacket.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/codec/image.h"
#include "engine/codec/nrbf.h"
#include "engine/codec/png.h"
#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "game/home/RowItem.h"
#include "game/home/SpeRowItem.h"
#include "game/home/ThreadLoadManager.h"
#include "game/home/unitItem.h"
#include "game/colouring/PngManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/ExtensionColor.h"

namespace {

void eraseId(std::vector<int>& list, int id) {
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

// Grows like the original list did (4, 8, 16, ...), so that files keep the shape they always had.
std::int32_t listCapacity(std::size_t count) {
    if (count == 0) return 0;
    std::size_t capacity = 4;
    while (capacity < count)
        capacity *= 2;
    return static_cast<std::int32_t>(capacity);
}

// A temporary file in the picture folder, moved over the target in one step.
bool writeThroughTemp(const std::filesystem::path& folder, const char* tempName, const char* name,
                      std::span<const std::uint8_t> bytes) {
    // A failed step returns before the move, so the previous target file stays as it was.
    if (!eng::Files::createDirectories(folder)) return false;
    const auto temp = folder / tempName;
    if (!eng::Files::writeBytes(temp, bytes)) return false;
    return eng::Files::replaceFile(temp, folder / name);
}

}  // namespace

// Keeps the items sorted and unique. Cells added in index order take the first branch and cost no
// search or shifting; a duplicate returns false.
bool CellIndexSet::Add(int index) {
    if (items_.empty() || items_.back() < index) {
        items_.push_back(index);
        return true;
    }
    auto it = std::lower_bound(items_.begin(), items_.end(), index);
    if (it != items_.end() && *it == index) return false;
    items_.insert(it, index);
    return true;
}

bool CellIndexSet::Remove(int index) {
    auto it = std::lower_bound(items_.begin(), items_.end(), index);
    if (it == items_.end() || *it != index) return false;
    items_.erase(it);
    return true;
}

// Sorts the caller's vector as a side effect. Removing {9, 5} from {2, 5, 7, 9} starts writing at
// 5, drops it, moves 7 into its place and drops 9, which leaves {2, 7}. Indices that are not in
// the set are passed over.
void CellIndexSet::RemoveAll(std::vector<int>& indices) {
    if (indices.empty()) return;
    std::sort(indices.begin(), indices.end());
    // Everything below the smallest index stays where it is; the rest closes up in one sweep.
    auto out = std::lower_bound(items_.begin(), items_.end(), indices.front());
    auto gone = indices.cbegin();
    for (auto in = out; in != items_.end(); ++in) {
        while (gone != indices.cend() && *gone < *in)
            ++gone;
        if (gone != indices.cend() && *gone == *in) continue;
        *out++ = *in;
    }
    items_.erase(out, items_.end());
}

// Valid only because Add keeps the items sorted.
bool CellIndexSet::Contains(int index) const {
    return std::binary_search(items_.begin(), items_.end(), index);
}

PNGPacket::PNGPacket() = default;

// Class 1 pictures start with their files present and with nothing to unlock.
PNGPacket::PNGPacket(int id, int picClass) : PicClass(picClass), PNGID(id) {
    if (picClass == 1) {
        isFinish = true;
        isBuy = true;
    }
}

PNGPacket::PNGPacket(std::shared_ptr<eng::Texture2D> pGray) : gray(std::move(pGray)) {}

// Overwrites isBuy both ways, while UnlockCost can only clear it. The order of the two calls
// therefore matters: UnlockId(0) after UnlockCost(1000) marks the picture as bought again.
void PNGPacket::UnlockId(int value) {
    unlockId = value;
    isBuy = value == 0;
}

void PNGPacket::UnlockCost(int value) {
    unlockCost = value;
    if (value == 1000) isBuy = false;
}

// The prefix keeps equal ids of the two kinds apart: id 12 gives a folder name ending in "imp12"
// for class 1 and in "12" otherwise.
std::filesystem::path PNGPacket::FolderOf(int id, int picClass) {
    return std::filesystem::path(maskPrePath + (picClass == 1 ? "imp" : "") + std::to_string(id));
}

float PNGPacket::CompleteRate() const {
    // A picture without cells has no rate to show; 0 keeps a NaN out of the texts that print it.
    if (TotalCount <= 0) return 0.0f;
    return static_cast<float>(CompleteCount) / static_cast<float>(TotalCount);
}

// Two look-ups: the number gives the colour key, and the key gives the palette entry. Numbers
// start at 1, so 0, an unpainted cell, gives null.
const DudiRuzColor* PNGPacket::GetColorByIndex(int number) const {
    auto key = DudiRuzColorMap.find(number);
    if (key == DudiRuzColorMap.end()) return nullptr;
    auto it = DudiRuzColorList.find(key->second);
    return it != DudiRuzColorList.end() ? &it->second : nullptr;
}

// The cast is valid because this overload is called on a record that is not const.
DudiRuzColor* PNGPacket::GetColorByIndex(int number) {
    return const_cast<DudiRuzColor*>(static_cast<const PNGPacket*>(this)->GetColorByIndex(number));
}

eng::Color PNGPacket::GetTrueColorByIndex(int number) const {
    const DudiRuzColor* c = GetColorByIndex(number);
    return c ? c->color : empColor;
}

eng::Color PNGPacket::GetWrongColorByIndex(int number) const {
    const DudiRuzColor* c = GetColorByIndex(number);
    return c ? c->wrongColor : empColor;
}

bool PNGPacket::CheckTrueColorIsHighLight(int number) const {
    return Extension::CheckColorIsHighLight(GetTrueColorByIndex(number));
}

bool PNGPacket::CheckSandColorIsFinish(int number) const {
    const DudiRuzColor* c = GetColorByIndex(number);
    return c && c->CheckIsFinish();
}

// Uses find rather than the index operator, so asking about a colour never adds an empty set for
// it.
bool PNGPacket::CheckHaveDontFinish(int number) const {
    const DudiRuzColor* c = GetColorByIndex(number);
    if (!c) return false;
    auto it = dontFinishMap.find(c->flagCode);
    return it != dontFinishMap.end() && !it->second.empty();
}

// Steps through the colour's unfinished cells on repeated calls and returns a cell index, or -1
// when none is left. With three cells and the position at 2, the third is returned; the next call
// finds 3 out of range and starts again at 0. The range check also covers cells removed between
// calls.
int PNGPacket::GetDontFinishPoint(int number) {
    const DudiRuzColor* c = GetColorByIndex(number);
    if (!c) return -1;
    auto it = dontFinishMap.find(c->flagCode);
    if (it == dontFinishMap.end() || it->second.empty()) return -1;
    // One position for the whole record: another colour continues from it.
    if (DontFinishIndex < 0 || static_cast<std::size_t>(DontFinishIndex) >= it->second.size()) DontFinishIndex = 0;
    return it->second.At(static_cast<std::size_t>(DontFinishIndex++));
}

// Shares its position with the overload for one colour, so calls to either move both on.
int PNGPacket::GetDontFinishPoint() {
    if (dontFinishList.empty()) return -1;
    if (DontFinishIndex < 0 || static_cast<std::size_t>(DontFinishIndex) >= dontFinishList.size()) DontFinishIndex = 0;
    return dontFinishList.At(static_cast<std::size_t>(DontFinishIndex++));
}

// Stays true on later calls once the time has run out, unless the timer is set again.
bool PNGPacket::LoaderTimerUpdate(float seconds) {
    firstLoadTimer -= seconds;
    return firstLoadTimer <= 0.0f;
}

bool PNGPacket::CheckIsHaveMaskPng() const {
    return eng::Files::isFile(GetFolderPath() / "mask.png");
}

// Sizes and counts are kept, so CompleteRate still answers after the parsed data is released. The
// progress bytes do go, so anything unsaved must be copied out first.
void PNGPacket::ClearParsedData() {
    SandUnitList.clear();
    DudiRuzColorList.clear();
    DudiRuzColorMap.clear();
    drawOrderList.clear();
    dontFinishList.clear();
    dontFinishMap.clear();
    maskSaveBytes.clear();
}

// Rows come first in the list, so y is checked before x. The pointer is good only until the cells
// are cleared or parsed again.
SandUnit* PNGPacket::Cell(int x, int y) {
    if (y < 0 || static_cast<std::size_t>(y) >= SandUnitList.size()) return nullptr;
    auto& row = SandUnitList[static_cast<std::size_t>(y)];
    if (x < 0 || static_cast<std::size_t>(x) >= row.size()) return nullptr;
    return &row[static_cast<std::size_t>(x)];
}

// Colours are numbered from 1 in the order the scan meets them, row by row from y = 0. Saved
// progress stores these numbers, so changing the scan order or the colour key would make existing
// saves point to other colours.
bool PNGPacket::ParseTrueColorPNG() {
    ClearParsedData();
    // A record parsed again (after its parsed data was released) counts its correct cells anew.
    TotalCount = 0;
    CompleteCount = 0;
    DontFinishIndex = 0;
    if (!trueColor) {
        eng::Log::warning("picture " + std::to_string(PNGID) + ": no source image to parse");
        return false;
    }
    const int w = trueColor->width();
    const int h = trueColor->height();
    // Cell indexes have to fit the 16-bit draw order: at 100 x 100 the highest is 9999.
    if (w != h || w < 1 || w > MaxPixelSide) {
        eng::Log::warning("picture " + std::to_string(PNGID) + ": source of " + std::to_string(w) + " x " +
                          std::to_string(h) + " refused (square, at most 100 x 100)");
        return false;
    }
    PixelWidth = w;
    PixelHeight = h;
    const std::vector<eng::Color> pixels = trueColor->GetPixels();
    SandUnitList.assign(static_cast<std::size_t>(h), std::vector<SandUnit>(static_cast<std::size_t>(w)));
    int nextNumber = 1;
    DudiRuzColor* last = nullptr;  // neighbours mostly share a colour
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const eng::Color& c = pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * w];
            SandUnit& cell = SandUnitList[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            cell.ResetColor(c);
            // Fully transparent cells get no number and do not count towards TotalCount. The
            // negated test also skips a NaN alpha.
            if (!(c.a > 0.0f)) continue;
            const int key = Extension::GetColorFlagCode(c);
            if (!last || last->flagCode != key) {
                auto it = DudiRuzColorList.find(key);
                if (it == DudiRuzColorList.end()) {
                    // Progress keeps one byte per cell and 0 means unpainted, so 255 numbers are
                    // the most a save can tell apart.
                    if (nextNumber > MaxColorCount) {
                        eng::Log::warning("picture " + std::to_string(PNGID) +
                                          ": source refused, more than 255 colours");
                        // The cells and colours read so far are dropped, so a refused picture is
                        // not left half parsed.
                        ClearParsedData();
                        PixelWidth = PixelHeight = 0;
                        return false;
                    }
                    it = DudiRuzColorList.emplace(key, DudiRuzColor(this)).first;
                    // The palette colour is made opaque even when the source pixel is partly
                    // transparent.
                    it->second.SetColor({c.r, c.g, c.b, 1.0f}, key);
                    it->second.SetIndex(nextNumber);
                    DudiRuzColorMap[nextNumber] = key;
                    ++nextNumber;
                }
                last = &it->second;
            }
            last->AddPoint(x, y);
            cell.SetFlagCode(key);
        }
    }
    for (const auto& [key, colour] : DudiRuzColorList)
        TotalCount += colour.GetInlcudePointCount();
    ParseTrueFlag = true;
    return true;
}

// Expects one byte per cell at x + y * width and then the milestone byte, so a 10 x 10 picture
// needs exactly 101 bytes. The source must be parsed first. Every check comes before the first
// change, so a refused file leaves the record as it was.
bool PNGPacket::NewDeserializeMask(std::span<const std::uint8_t> bytes) {
    const std::size_t cells = static_cast<std::size_t>(PixelWidth) * static_cast<std::size_t>(PixelHeight);
    if (SandUnitList.size() != static_cast<std::size_t>(PixelHeight) || bytes.size() != cells + 1) return false;
    // A number no palette entry has, or a milestone past the last, is no file a save wrote.
    const int colourCount = GetColorTypeCount();
    // A value equal to the size is valid: it means that the last milestone has been passed.
    if (bytes[cells] > finishRateStandard.size()) return false;
    for (int y = 0; y < PixelHeight; ++y)
        for (int x = 0; x < PixelWidth; ++x)
            if (SandUnitList[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)].isActive &&
                bytes[static_cast<std::size_t>(x + y * PixelWidth)] > colourCount)
                return false;
    dontFinishMap.clear();
    // Gives each palette colour a set, even if it stays empty because the colour is complete.
    for (const auto& [key, colour] : DudiRuzColorList)
        dontFinishMap[key];
    CompleteCount = 0;
    for (auto& [key, colour] : DudiRuzColorList)
        colour.completeCount = 0;
    // Neighbouring cells mostly share a colour: look its entries up once per run of cells.
    int lastKey = 0;
    DudiRuzColor* colour = nullptr;
    CellIndexSet* unfinished = nullptr;
    for (int y = 0; y < PixelHeight; ++y) {
        for (int x = 0; x < PixelWidth; ++x) {
            SandUnit& cell = SandUnitList[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (!cell.isActive) continue;
            // The null test forces a look-up for the first active cell, whose key could happen to
            // equal the initial 0.
            if (!colour || cell.flagCode != lastKey) {
                lastKey = cell.flagCode;
                auto it = DudiRuzColorList.find(lastKey);
                colour = it != DudiRuzColorList.end() ? &it->second : nullptr;
                unfinished = &dontFinishMap[lastKey];
            }
            const int index = x + y * PixelWidth;
            const int b = bytes[static_cast<std::size_t>(index)];
            // A wrong number is kept as well, so the cell can be shown in that number's wrong
            // colour; it still counts as unfinished.
            cell.curColorIndex = b;
            if (colour && b == colour->index) {
                cell.isFinish = true;
                ++CompleteCount;
                ++colour->completeCount;
            } else {
                cell.isFinish = false;
                // The scan runs in index order, so Add appends without searching.
                unfinished->Add(index);
            }
        }
    }
    firstFinishFlag = bytes[cells];
    // Asked only after the cells and counts above have been rebuilt.
    isDrawOver = CheckOver();
    return true;
}

// Rebuilds the sets from the cells' isFinish flags, for when no saved bytes have filled them.
void PNGPacket::CreateDontFinishList() {
    dontFinishMap.clear();
    for (const auto& [key, colour] : DudiRuzColorList)
        dontFinishMap[key];
    for (int y = 0; y < static_cast<int>(SandUnitList.size()); ++y) {
        const auto& row = SandUnitList[static_cast<std::size_t>(y)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            const SandUnit& cell = row[static_cast<std::size_t>(x)];
            if (!cell.isFinish) dontFinishMap[cell.flagCode].Add(x + y * PixelWidth);
        }
    }
}

// The cell's own colour decides the set, not the number painted on it. Coordinates outside the
// picture are ignored.
void PNGPacket::AddDontFinishPoint(int x, int y) {
    if (SandUnit* cell = Cell(x, y)) dontFinishMap[cell->flagCode].Add(x + y * PixelWidth);
}

void PNGPacket::RemoveDontFinishPoint(int x, int y) {
    SandUnit* cell = Cell(x, y);
    if (!cell) return;
    auto it = dontFinishMap.find(cell->flagCode);
    if (it != dontFinishMap.end()) it->second.Remove(x + y * PixelWidth);
}

// Fills the buffer only when it is empty; after that SetMaskSaveBytes has to keep it current, cell
// by cell.
void PNGPacket::ParseMaskSaveBytes() {
    if (!maskSaveBytes.empty()) return;
    const std::size_t cells = static_cast<std::size_t>(PixelWidth) * static_cast<std::size_t>(PixelHeight);
    maskSaveBytes.assign(cells + 1, 0);
    for (int y = 0; y < static_cast<int>(SandUnitList.size()); ++y) {
        const auto& row = SandUnitList[static_cast<std::size_t>(y)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            maskSaveBytes[static_cast<std::size_t>(x + y * PixelWidth)] =
                static_cast<std::uint8_t>(row[static_cast<std::size_t>(x)].curColorIndex & 0xFF);
        }
    }
    maskSaveBytes[cells] = static_cast<std::uint8_t>(firstFinishFlag & 0xFF);
}

void PNGPacket::SetMaskSaveBytes(int x, int y, int number) {
    // Both coordinates are checked, because the index alone would not catch an overrun: at width
    // 10, (10, 0) gives 10, which is cell (0, 1).
    if (x < 0 || y < 0 || x >= PixelWidth || y >= PixelHeight) return;
    const std::size_t i = static_cast<std::size_t>(x + y * PixelWidth);
    // An empty buffer is left alone; ParseMaskSaveBytes will read the number from the cell later.
    if (i < maskSaveBytes.size()) maskSaveBytes[i] = static_cast<std::uint8_t>(number & 0xFF);
}

void PNGPacket::AddDrawOrder(int x, int y) {
    AddDrawOrder(x + y * PixelWidth);
}

void PNGPacket::AddDrawOrder(int cellIndex) {
    // An index outside the 16-bit range is dropped, since narrowing would turn it into another
    // value.
    if (cellIndex < 0 || cellIndex > INT16_MAX) return;
    drawOrderList.push_back(static_cast<std::int16_t>(cellIndex));
}

// Advances the picture's milestone and the player's separately, each by at most one step per call.
// A rate that jumps past two milestones needs two calls to record both.
void PNGPacket::finishRateCheck() {
    if (TotalCount <= 0) return;
    const float rate = CompleteRate();
    // The analytics of each milestone reach nothing in this system; only the indexes matter.
    if (firstFinishFlag >= 0 && firstFinishFlag <= 4 &&
        rate >= finishRateStandard[static_cast<std::size_t>(firstFinishFlag)]) {
        ++firstFinishFlag;
    }
    int& playerFlag = PlayerData::m_Instance()->firstFinishFlag;
    if (playerFlag >= 0 && playerFlag <= 4 && rate >= finishRateStandard[static_cast<std::size_t>(playerFlag)]) {
        ++playerFlag;
        // Saved only when the player's own milestone moves, not on each check.
        PlayerData::m_Instance()->SaveData();
    }
}

eng::Color PNGPacket::GetMaskColorOfCell(int x, int y) const {
    if (y < 0 || static_cast<std::size_t>(y) >= SandUnitList.size()) return initColor;
    const auto& row = SandUnitList[static_cast<std::size_t>(y)];
    if (x < 0 || static_cast<std::size_t>(x) >= row.size()) return initColor;
    const SandUnit& cell = row[static_cast<std::size_t>(x)];
    return MaskColorFor(cell, cell.curColorIndex);
}

// Unpainted and inactive cells get the initial colour, a correct number gets the true colour, and
// a wrong number gets the wrong colour of the number that was put there. A number missing from the
// palette falls back to the initial colour.
eng::Color PNGPacket::MaskColorFor(const SandUnit& cell, int number) const {
    if (!cell.isActive || number == 0) return initColor;
    auto own = DudiRuzColorList.find(cell.flagCode);
    if (own != DudiRuzColorList.end() && own->second.index == number) return own->second.color;
    const DudiRuzColor* put = GetColorByIndex(number);
    return put ? put->wrongColor : initColor;
}

void PNGPacket::PaintMaskFromCells() {
    if (!mask) return;
    const int w = mask->width();
    const int h = mask->height();
    // A mask may be larger than the picture, so pixels outside it start in the initial colour and
    // old content there is overwritten.
    std::vector<eng::Color> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), initColor);
    for (int y = 0; y < std::min(h, PixelHeight); ++y) {
        for (int x = 0; x < std::min(w, PixelWidth); ++x) {
            pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * w] = GetMaskColorOfCell(x, y);
        }
    }
    mask->SetPixels(pixels);
    mask->Apply();
}

std::vector<std::uint8_t> PNGPacket::GetMaskByte() const {
    const std::size_t w = static_cast<std::size_t>(std::max(PixelWidth, 0));
    const std::size_t h = static_cast<std::size_t>(std::max(PixelHeight, 0));
    // Without progress bytes that match the cells, the mask texture is encoded as it stands;
    // without a mask the result is empty.
    if (maskSaveBytes.size() != w * h + 1 || SandUnitList.size() != h)
        return mask ? mask->EncodeToPNG() : std::vector<std::uint8_t>{};
    // Painted from the progress bytes it is saved with, not read back from `mask`: that texture may be
    // one the thumbnail loader decoded from an older file, or gone back to its pool, while the bytes
    // are current. A layer that disagreed would show correct cells grey until the next repair.
    eng::codec::Image layer = eng::codec::Image::blank(static_cast<int>(w), static_cast<int>(h));
    for (std::size_t y = 0; y < h; ++y) {
        const auto& row = SandUnitList[y];
        for (std::size_t x = 0; x < w && x < row.size(); ++x) {
            const eng::Color32 c = eng::Color32::FromColor(MaskColorFor(row[x], maskSaveBytes[x + y * w]));
            // Four bytes per pixel: at width 10, cell (2, 1) starts at (2 + 10) * 4 = 48.
            std::uint8_t* px = &layer.pixels[(x + y * w) * 4];
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
            px[3] = c.a;
        }
    }
    // A failed encoding gives an empty vector, which CreateMaskPNG refuses to write.
    return eng::codec::encodePng(layer).value_or(std::vector<std::uint8_t>{});
}

// Copies everything the files need, so WriteSaveData can work while the record changes or is
// released. Returns nothing when there is no progress to save.
std::optional<PNGSaveData> PNGPacket::PrepareSaveData() {
    if (!isFinish) return std::nullopt;  // a picture without its files is never saved
    if (maskSaveBytes.empty() && isParseData) ParseMaskSaveBytes();
    if (maskSaveBytes.empty()) return std::nullopt;
    PNGSaveData data;
    data.folder = GetFolderPath();
    data.maskBytes = maskSaveBytes;
    // The milestone may have moved since the buffer was filled, and SetMaskSaveBytes changes only
    // cells, so the last byte is refreshed here.
    data.maskBytes.back() = static_cast<std::uint8_t>(firstFinishFlag & 0xFF);
    data.maskTempBytes = GetMaskByte();
    data.drawOrder = drawOrderList;
    return data;
}

bool PNGPacket::SerializeMask(const PNGSaveData& data) {
    return writeThroughTemp(data.folder, "maskTemp.txt", "maskData.txt", data.maskBytes);
}

bool PNGPacket::CreateMaskPNG(const PNGSaveData& data) {
    // Stops here so that an empty layer does not replace a good file.
    if (data.maskTempBytes.empty()) return false;
    return writeThroughTemp(data.folder, "maskTemp.png", "mask.png", data.maskTempBytes);
}

bool PNGPacket::SerializeOrder(const PNGSaveData& data) {
    eng::codec::Int16List list;
    list.values = data.drawOrder;
    // Five entries are written with capacity 8 and version 5, as a list grown by five single
    // additions would have.
    list.capacity = listCapacity(data.drawOrder.size());
    list.version = static_cast<std::int32_t>(data.drawOrder.size());
    const auto bytes = eng::codec::encodeNrbfInt16List(list);
    if (!bytes) return false;
    return writeThroughTemp(data.folder, "drawOrderTemp.txt", "drawOrder.txt", *bytes);
}

// A file that fails is logged and the remaining ones are still written.
void PNGPacket::WriteSaveData(const PNGSaveData& data) {
    // The progress bytes go last: they are what a load trusts, and the coloured layer and the draw
    // order are rebuilt from them when a crash left those two ahead or behind.
    if (!CreateMaskPNG(data)) eng::Log::warning("coloured layer not saved in " + data.folder.string());
    if (!SerializeOrder(data)) eng::Log::warning("draw order not saved in " + data.folder.string());
    if (!SerializeMask(data)) eng::Log::warning("progress bytes not saved in " + data.folder.string());
}

// Creates only the sprites that are missing. A sprite is not rebuilt when its texture is replaced,
// so it must be reset together with the texture, as RealeasePNG does.
void PNGPacket::CreateSprite() {
    if (!graySprite && gray) {
        graySprite = eng::Sprite::Create(
            gray, eng::Rect(0, 0, static_cast<float>(gray->width()), static_cast<float>(gray->height())), priotVector,
            100.0f);
    }
    if (!maskSprite && mask) {
        // The mask shows over the grey picture at its size; a mask smaller than that keeps its own size.
        int w = mask->width();
        int h = mask->height();
        // Both sides must fit: a 128 x 128 mask over a 50 x 50 picture is cut to 50 x 50.
        if (gray && gray->width() <= w && gray->height() <= h) {
            w = gray->width();
            h = gray->height();
        }
        maskSprite = eng::Sprite::Create(mask, eng::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)),
                                         priotVector, 100.0f);
    }
}

// An entry is null where the picture has no cell on that page, so callers must test each one.
std::array<unitItem*, 4> PNGPacket::HomeCells() const {
    return {homeNormalUI.get(), homeUpdateUI.get(), homeMineUI.get(), homeMoreUI.get()};
}

void PNGPacket::SetLoaded() {
    for (unitItem* cell : HomeCells()) {
        if (!cell) continue;
        cell->SetLoaded();
        // The row is told after its cell has been updated.
        if (cell->mRowItem) cell->mRowItem->FinishAdd(cell);
    }
}

void PNGPacket::SetEmpty() {
    for (unitItem* cell : HomeCells())
        if (cell) cell->SetEmpty();
}

void PNGPacket::SetDownLoading() {
    for (unitItem* cell : HomeCells())
        if (cell) cell->SetDownLoading();
}

void PNGPacket::SetWaittingDown() {
    for (unitItem* cell : HomeCells())
        if (cell) cell->SetWaitDownLoad();
}

// Prefers the update cell over the normal one and passes that cell's row along. With neither,
// nothing is requested.
void PNGPacket::LoadPic() {
    unitItem* cell = homeUpdateUI.get();
    if (!cell) cell = homeNormalUI.get();
    if (cell) ThreadLoadManager::m_Instance()->AddLoadEvent(PNGID, cell, cell->mRowItem);
}

void PNGPacket::RealeasePNG() {
    // The cells are emptied first, so they do not go on showing textures that the pool may hand to
    // another picture.
    SetEmpty();
    ThreadLoadManager* loader = ThreadLoadManager::m_Instance();
    loader->AddTexture(std::move(gray));
    loader->AddMask(std::move(mask));
    gray.reset();
    mask.reset();
    graySprite.reset();
    maskSprite.reset();
    isHaveLoaded = false;
}

// Progress that has not been saved is lost here, because the progress bytes are cleared too and
// PrepareSaveData then has nothing to copy.
void PNGPacket::RealeaseParseInfo() {
    ThreadLoadManager::m_Instance()->AddTexture(std::move(trueColor));
    trueColor.reset();
    ClearParsedData();
    isParseData = false;
}

// Class 1 loses its whole folder and its record in the store. Class 0 loses only its progress and
// stays available to be coloured again; any other class is left alone.
void PNGPacket::DeleteData() {
    PngManager* store = PngManager::m_Instance();
    if (PicClass == 1) {
        const auto folder = GetFolderPath();
        if (eng::Files::isDirectory(folder) && !eng::Files::removeTree(folder)) {
            eng::Log::warning("picture folder not removed: " + folder.string());
        }
        if (unitItem* cell = homeMineUI.get()) {
            if (auto* page = dynamic_cast<SpeRowItem*>(cell->mRowItem)) page->RefreshOnDelete(cell->mIndex);
            homeMineUI.reset();
        }
        if (isParseData) ThreadLoadManager::m_Instance()->ForceDeleteParseInfo(*this);
        // The id leaves both lists before the player data is saved.
        eraseId(store->PNGImportDraingList, PNGID);
        eraseId(store->PNGImportFinishList, PNGID);
        PlayerData::m_Instance()->SaveData();
        // Last: the store may hold the only reference to this record; keep it until we return.
        std::shared_ptr<PNGPacket> keep = store->RemoveImpPacket(PNGID);
        return;
    }
    if (PicClass != 0) return;
    const auto folder = GetFolderPath();
    // Only the progress files go; the folder and whatever else it holds stay.
    for (const char* name : {"drawOrder.txt", "mask.png", "maskData.txt"}) {
        if (eng::Files::exists(folder / name)) eng::Files::removeFile(folder / name);
    }
    if (isParseData) ThreadLoadManager::m_Instance()->ForceDeleteParseInfo(*this);
    isStartDraw = false;
    isDrawOver = false;
    // TotalCount is kept, so CompleteRate now gives 0.
    CompleteCount = 0;
    // The mask is destroyed, not returned to the pool as in RealeasePNG.
    if (mask) eng::Object::DestroyAsset(mask.get());
    mask.reset();
    if (maskSprite) eng::Object::DestroyAsset(maskSprite.get());
    maskSprite.reset();
    if (unitItem* cell = homeMineUI.get()) {
        if (auto* page = dynamic_cast<SpeRowItem*>(cell->mRowItem)) {
            // The id leaves the page's load list before the page refreshes.
            page->MinePageLoad.erase(PNGID);
            page->RefreshOnDelete(cell->mIndex);
        }
        // Cleared before SetLoaded below, which goes through the home cells and would otherwise
        // update the deleted one.
        homeMineUI.reset();
    }
    // When the Mine page held the last use its thumbnail went back to the pool: the other cells ask
    // for a new one.
    if (gray) SetLoaded();
    else LoadPic();
    // The record itself stays in the store; only its places in the drawing and finished lists are
    // removed, before the save.
    eraseId(store->PNGDraingList, PNGID);
    eraseId(store->PNGFinishList, PNGID);
    PlayerData::m_Instance()->SaveData();
}
