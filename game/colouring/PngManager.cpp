#include "game/colouring/PngManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <span>
#include <utility>

#include "engine/codec/nrbf.h"
#include "engine/codec/png.h"
#include "engine/core/log.h"
#include "engine/core/open_table.h"
#include "engine/core/random.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/files.h"
#include "game/colouring/DudiRuzManager.h"
#include "game/home/ThreadLoadManager.h"
#include "game/home/UGUI_Home.h"
#include "game/frame/Global.h"
#include "game/services/QVSDK.h"
#include "game/services/SDKManager.h"
#include "game/state/DownloadPacket.h"
#include "game/state/NetWorManager.h"
#include "game/state/PlayerData.h"
#include "game/state/WWWDownload.h"
#include "game/toolkit/Extension.h"

namespace {

const std::vector<int> kNoIds;

bool contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

void eraseId(std::vector<int>& list, int id) {
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

bool eraseFirst(std::vector<int>& list, int id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

std::string serializeIds(const std::vector<int>& list, int offset) {
    std::string text;
    for (int id : list) {
        text += std::to_string(static_cast<long long>(id) - offset);
        text += '|';
    }
    return text;
}

// The player file is outside input: a piece that is not a decimal id is skipped with a log line.
void deserializeIds(std::string_view text, std::vector<int>& list, int offset, const char* what) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('|', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        long long value = 0;
        auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The range is checked before the offset is added, so that a huge number cannot overflow.
        if (ec != std::errc() || ptr != piece.data() + piece.size() || value < static_cast<long long>(INT_MIN) - offset ||
            value > static_cast<long long>(INT_MAX) - offset) {
            eng::Log::warning(std::string(what) + ": skipped a piece that is not an id: " + std::string(piece));
            continue;
        }
        list.push_back(static_cast<int>(value + offset));
    }
}

int impPicIdBoard() {
    return Global::m_Instance()->impPicIdBoard;
}

// A pixel's colour without its alpha, as one key: a picture repeats a few dozen of them.
std::uint32_t RgbKey(const eng::Color32& c) {
    return std::uint32_t{c.r} | std::uint32_t{c.g} << 8 | std::uint32_t{c.b} << 16;
}

// The distinct colours of a picture, each with a value worked out once: a pixel finds its colour in a
// probe or two.
struct RgbKeyHash {
    std::size_t operator()(std::uint32_t key) const { return key * 0x9E3779B1u >> 8; }
};
using ColourTable = eng::OpenTable<std::uint32_t, std::uint8_t, RgbKeyHash, 512>;

const eng::Color32* PixelsOf(const eng::Texture2D& texture) {
    return reinterpret_cast<const eng::Color32*>(texture.rawData().data());
}

// The grey rule on a colour as read (byte / 255), stored as a pixel write rounds it; a pixel under half
// alpha keeps its colour.
bool TakesGrey(const eng::Color32& c) {
    return c.toColor().a >= 0.5f;
}

std::uint8_t GreyOf(const eng::Color32& c) {
    return eng::Color32::FromColor(Extension::StandardAddtionalGrayColor(c.toColor(), 0.0f)).r;
}

// A picture's distinct colours (in order of first appearance) and each pixel's index among them, which is
// what its palette PNG files hold; nothing when it has more colours than a palette takes.
struct IndexedColours {
    std::vector<std::uint8_t> indices;
    std::vector<eng::codec::PngPaletteEntry> palette;
};

std::optional<IndexedColours> IndexColours(const eng::Texture2D& texture) {
    const std::size_t n = static_cast<std::size_t>(texture.width()) * texture.height();
    IndexedColours out;
    out.indices.resize(n);
    ColourTable index;
    const eng::Color32* pixels = PixelsOf(texture);
    for (std::size_t i = 0; i < n; ++i) {
        const eng::Color32& c = pixels[i];
        bool fresh = false;
        std::uint8_t& slot = index.at(RgbKey(c) | std::uint32_t{c.a} << 24, fresh);
        if (fresh) {
            if (out.palette.size() == 256) return std::nullopt;
            slot = static_cast<std::uint8_t>(out.palette.size());
            out.palette.push_back({c.r, c.g, c.b, c.a});
        }
        out.indices[i] = slot;
    }
    return out;
}

// The source's palette and its grey image's: the same pixels, each colour through the grey rule.
std::vector<eng::codec::PngPaletteEntry> GreyPalette(std::vector<eng::codec::PngPaletteEntry> palette) {
    for (eng::codec::PngPaletteEntry& e : palette) {
        const eng::Color32 c{e.r, e.g, e.b, e.a};
        if (TakesGrey(c)) e.r = e.g = e.b = GreyOf(c);
    }
    return palette;
}

}  // namespace

PNGPacket* PacketMap::Find(int id) const {
    auto it = index_.find(id);
    return it != index_.end() ? items_[it->second].get() : nullptr;
}

std::shared_ptr<PNGPacket> PacketMap::Get(int id) const {
    auto it = index_.find(id);
    return it != index_.end() ? items_[it->second] : nullptr;
}

bool PacketMap::Add(std::shared_ptr<PNGPacket> packet) {
    if (!packet || index_.count(packet->PNGID)) return false;
    index_.emplace(packet->PNGID, items_.size());
    items_.push_back(std::move(packet));
    return true;
}

std::shared_ptr<PNGPacket> PacketMap::Remove(int id) {
    auto it = index_.find(id);
    if (it == index_.end()) return nullptr;
    const std::size_t at = it->second;
    std::shared_ptr<PNGPacket> taken = std::move(items_[at]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
    index_.erase(it);
    for (auto& [key, position] : index_)
        if (position > at) --position;
    return taken;
}

void PacketMap::clear() {
    items_.clear();
    index_.clear();
}

PngManager::PngManager() = default;

bool PngManager::Init(const ObjectList& pParas) {
    rootPath = (eng::DataFolders::internal() / "Pic").string() + "/";
    PNGPacket::maskPrePath = rootPath;
    // Before any folder is read: a save or a picture write killed before its rename left its new file.
    eng::Files::removeTemporariesBelow(rootPath);
    refused_ = std::make_unique<RefusedDownloads>(std::filesystem::path(rootPath) / "RefusedDownloads.txt");
    PNGList.clear();
    PNGImportList.clear();
    PNGDraingList.clear();
    PNGFinishList.clear();
    PNGImportDraingList.clear();
    PNGImportFinishList.clear();
    PNGListMap.clear();
    PNGListKindMap.clear();
    PNGListKindSortMap.clear();
    PNGListKindSortList.clear();
    PNGNotGetList.clear();
    return BaseManager<PngManager>::Init(pParas);
}

void PngManager::Update(float SecTime) {
    (void)SecTime;
}

const std::vector<int>& PngManager::GetPngIdByDayIndex(int day) const {
    auto it = PNGListMap.find(day);
    return it != PNGListMap.end() ? it->second : kNoIds;
}

const std::vector<int>& PngManager::GetPngIdByKindId(int kind) const {
    auto it = PNGListKindMap.find(kind);
    return it != PNGListKindMap.end() ? it->second : kNoIds;
}

std::shared_ptr<eng::Sprite> PngManager::GetGraySprite(int id) const {
    PNGPacket* p = GetPNGPacket(id);
    return p ? p->graySprite : nullptr;
}

int PngManager::GetCost(int id) const {
    PNGPacket* p = GetPNGPacket(id);
    return p ? p->UnlockCost() : 0;
}

void PngManager::SetConfig(int id, int day, int unlockId, int unlockCost, int kind, const std::string& url,
                           int sortValue) {
    FeedConfig(FeedKind::Set, id, day, unlockId, unlockCost, kind, url, sortValue);
}

void PngManager::SecondSetConfig(int id, int day, int unlockId, int unlockCost, int kind, const std::string& url,
                                 int sortValue) {
    FeedConfig(FeedKind::SecondSet, id, day, unlockId, unlockCost, kind, url, sortValue);
}

void PngManager::SecondFixedConfig(int id, int day, int unlockId, int unlockCost, int kind, const std::string& url,
                                   int sortValue) {
    FeedConfig(FeedKind::SecondFixed, id, day, unlockId, unlockCost, kind, url, sortValue);
}

void PngManager::SecondLocalFixedConfig(int id, int day, int unlockId, int unlockCost, int kind, const std::string& url,
                                        int sortValue) {
    FeedConfig(FeedKind::SecondLocalFixed, id, day, unlockId, unlockCost, kind, url, sortValue);
}

void PngManager::FileUnder(std::map<int, std::vector<int>>& map, int key, int id) {
    auto& list = map[key];
    if (!contains(list, id)) list.push_back(id);
}

void PngManager::FeedConfig(FeedKind feed, int id, int day, int unlockId, int unlockCost, int kind,
                            const std::string& url, int sortValue) {
    PNGPacket* known = GetPNGPacket(id);
    if (known) {
        if (feed == FeedKind::Set) return;
        known->UnlockId(unlockId);
        known->UnlockCost(unlockCost);
        known->PicKind = kind;
        if (!known->isInterPacket) known->Url = url;  // a shipped picture is made from its bundle
        known->sortValue = sortValue;
        if (feed == FeedKind::SecondSet) {
            // A server day list files even a known id under that day and its kind (once).
            FileUnder(PNGListMap, day, id);
            FileUnder(PNGListKindMap, kind, id);
        }
    } else {
        auto packet = std::make_shared<PNGPacket>(id, 0);
        packet->DayIndex = day;
        packet->UnlockId(unlockId);
        packet->UnlockCost(unlockCost);
        packet->PicKind = kind;
        packet->Url = url;
        packet->sortValue = sortValue;
        packet->isInterPacket = feed == FeedKind::Set ? 1 : 0;
        PNGList.Add(std::move(packet));
        FileUnder(PNGListMap, day, id);
        FileUnder(PNGListKindMap, kind, id);
    }
    if (feed == FeedKind::Set) return;
    if (feed != FeedKind::SecondLocalFixed && known && KeepsItsFiles(*known)) {
        eng::Log::warning("picture " + std::to_string(id) + " is shipped or has progress; the day list of day " +
                          std::to_string(day) + " does not replace it");
        return;
    }
    if (feed == FeedKind::SecondLocalFixed) {
        needLocalInitPicIdList.insert(id);
        return;
    }
    if (refused_) refused_->Clear(id);  // named by a day list again: fetched again
    if (!contains(needDownLoadPicIdList, id)) needDownLoadPicIdList.push_back(id);
}

std::string PngManager::SerializeDrawingList() const {
    return serializeIds(PNGDraingList, 0);
}
std::string PngManager::SerializeFinishList() const {
    return serializeIds(PNGFinishList, 0);
}
std::string PngManager::SerializeImportDraing() const {
    return serializeIds(PNGImportDraingList, impPicIdBoard());
}
std::string PngManager::SerializeImportFinish() const {
    return serializeIds(PNGImportFinishList, impPicIdBoard());
}

void PngManager::DeSerializeDrawingList(std::string_view text) {
    deserializeIds(text, PNGDraingList, 0, "drawingList");
}
void PngManager::DeSerializeFinishList(std::string_view text) {
    deserializeIds(text, PNGFinishList, 0, "finishList");
}
void PngManager::DeserializeImportDraing(std::string_view text) {
    deserializeIds(text, PNGImportDraingList, impPicIdBoard(), "ImportDraw");
}
void PngManager::DeserializeImportFinish(std::string_view text) {
    deserializeIds(text, PNGImportFinishList, impPicIdBoard(), "ImportFinish");
}

void PngManager::InitImportList() {
    for (int id : PNGImportDraingList) {
        if (!PNGImportList.Contains(id)) PNGImportList.Add(std::make_shared<PNGPacket>(id, 1));
    }
    for (int id : PNGImportFinishList) {
        if (!PNGImportList.Contains(id)) PNGImportList.Add(std::make_shared<PNGPacket>(id, 1));
        PNGImportList.Find(id)->isDrawOver = true;
    }
}

void PngManager::ParseDrawingList() {
    for (int id : PNGDraingList) {
        if (PNGPacket* p = GetPNGPacket(id)) {
            p->isStartDraw = true;
        } else {
            eng::Log::warning("draingError:" + std::to_string(id));
        }
    }
}

void PngManager::ParseFinishList() {
    for (int id : PNGFinishList)
        if (PNGPacket* p = GetPNGPacket(id)) p->isDrawOver = true;
}

void PngManager::SortList() {
    PNGListMap.clear();
    PNGListKindMap.clear();
    for (const auto& p : PNGList) {
        PNGListMap[p->DayIndex].push_back(p->PNGID);
        PNGListKindMap[p->PicKind].push_back(p->PNGID);
    }
    // Equal sort values keep the order in which the records were added.
    auto bySortValue = [this](std::vector<int>& ids) {
        std::stable_sort(ids.begin(), ids.end(),
                         [this](int a, int b) { return GetPNGPacket(a)->sortValue > GetPNGPacket(b)->sortValue; });
    };
    for (auto& [day, ids] : PNGListMap)
        bySortValue(ids);
    for (auto& [kind, ids] : PNGListKindMap)
        bySortValue(ids);

    std::vector<int>& latest = PNGListKindMap[0];
    latest.clear();
    const int begin = PlayerData::m_Instance()->NewUpdateBegin;
    const int end = PlayerData::m_Instance()->NewUpdateEnd;
    // Only the days that have lists are walked, however far apart the two ends lie.
    for (auto day = PNGListMap.lower_bound(begin); day != PNGListMap.end() && day->first <= end; ++day) {
        const int d = day->first;
        const std::vector<int>& ids = day->second;
        // Day 1 is the install's own day: only its 13th to 18th pictures count as new.
        const std::size_t from = d == 1 ? 12 : 0;
        const std::size_t to = d == 1 ? std::min<std::size_t>(18, ids.size()) : ids.size();
        for (std::size_t i = from; i < to; ++i) {
            GetPNGPacket(ids[i])->isLatest = true;
            latest.push_back(ids[i]);
        }
    }

    // Kinds without a row in the kind table come last, by kind.
    PNGListKindSortList.clear();
    for (const auto& [kind, ids] : PNGListKindMap)
        PNGListKindSortList.push_back(kind);
    auto order = [this](int kind) {
        auto it = PNGListKindSortMap.find(kind);
        return it != PNGListKindSortMap.end() ? it->second : INT_MAX;
    };
    std::stable_sort(PNGListKindSortList.begin(), PNGListKindSortList.end(),
                     [&](int a, int b) { return order(a) < order(b); });
}

void PngManager::PickNotGetPNG() {
    for (const auto& p : PNGList)
        if (p->isFinish && !p->isBuy) PNGNotGetList.push_back(p->PNGID);
}

int PngManager::RandomNotGetPNG() {
    if (PNGNotGetList.empty()) {
        tempRandomPNG = -1;
        return -1;
    }
    tempRandomPNG = eng::Random::Range(0, static_cast<int>(PNGNotGetList.size()));
    return PNGNotGetList[static_cast<std::size_t>(tempRandomPNG)];
}

void PngManager::RemoveNotGet() {
    if (tempRandomPNG < 0 || static_cast<std::size_t>(tempRandomPNG) >= PNGNotGetList.size()) return;
    PNGNotGetList.erase(PNGNotGetList.begin() + tempRandomPNG);
    // One pick removes one entry: a second reward without a new pick removes nothing.
    tempRandomPNG = -1;
}

void PngManager::StartListCheck(int id) {
    PNGPacket* p = GetPNGPacket(id);
    if (!p || p->isStartDraw || p->isDrawOver) return;
    PNGBackDrawList.push_back(id);
    PNGDraingList.push_back(id);
    ++PNGBackCount;
    p->isStartDraw = true;
    PlayerData::m_Instance()->SaveData();
    if (auto& home = Global::m_Instance()->newHome) home->isNeedRefreshMinePage = true;
}

void PngManager::StartImpListCheck(int id) {
    PNGPacket* p = GetImpPNGPacket(id);
    if (!p || p->isStartDraw || p->isDrawOver) return;
    PNGBackImpDrawList.push_back(id);
    ++PNGBackImpCount;
    p->isStartDraw = true;
    if (auto& home = Global::m_Instance()->newHome) home->isNeedRefreshMinePage = true;
}

void PngManager::StartFinishCheck(PNGPacket& packet) {
    SDKManager::m_Instance()->fireBaseEvent("Progress_Complete2D");
    Global::m_Instance()->ClearPropVideoCheckEvent();
    QVSDK::addDayCompleteLevel();
    const int id = packet.PNGID;
    if (packet.PicClass == 1) {
        // A picture finished again after its progress was lost is listed once.
        if (!contains(PNGImportFinishList, id)) PNGImportFinishList.push_back(id);
        if (!contains(PNGBackImpFinishList, id)) PNGBackImpFinishList.push_back(id);
        packet.isDrawOver = true;
        eraseId(PNGImportDraingList, id);
        if (!eraseFirst(PNGBackImpDrawList, id)) ++PNGBackImpCount;
        if (auto& home = Global::m_Instance()->newHome) home->isNeedRefreshImpPage = true;
    } else {
        if (!contains(PNGFinishList, id)) PNGFinishList.push_back(id);
        if (!contains(PNGBackFinishList, id)) PNGBackFinishList.push_back(id);
        packet.isDrawOver = true;
        eraseId(PNGDraingList, id);
        PlayerData::m_Instance()->BuyPic(id);
        packet.isBuy = true;
        if (!eraseFirst(PNGBackDrawList, id)) ++PNGBackCount;
        if (auto& home = Global::m_Instance()->newHome) home->isNeedRefreshMinePage = true;
    }
    // The board shows and saves the finish only when it runs (the store also works without it).
    const bool board = DudiRuzManager::HasInstance() && DudiRuzManager::m_Instance()->CheckIsInit();
    if (board) DudiRuzManager::m_Instance()->ShowFinishOnBoard(packet);
    PlayerData::m_Instance()->SaveData();
    if (board) DudiRuzManager::m_Instance()->ForceSaveData();
}

void PngManager::ClearBackList() {
    PNGBackDrawList.clear();
    PNGBackFinishList.clear();
    PNGBackCount = 0;
}

void PngManager::ClearBackImpList() {
    PNGBackImpDrawList.clear();
    PNGBackImpFinishList.clear();
    PNGBackImpCount = 0;
}

std::shared_ptr<PNGPacket> PngManager::RemoveImpPacket(int id) {
    return PNGImportList.Remove(id);
}

std::optional<std::filesystem::path> PngManager::PrepareFolder(int id, int picClass) {
    auto folder = PNGPacket::FolderOf(id, picClass);
    bool created = false;
    if (!eng::Files::createDirectoriesDurable(folder, &created)) return std::nullopt;
    if (created) return folder;
    // A source made again (a damaged file, a download repeated) keeps the picture's progress: progress
    // that does not fit the new source is set aside when it is next opened. Anything else goes.
    if (const auto listing = eng::Files::list(folder)) {
        for (const eng::DirEntry& e : *listing) {
            if (IsProgressFileName(e.name)) continue;
            if (!eng::Files::removeTree(folder / e.name)) return std::nullopt;
        }
    }
    return folder;
}

bool PngManager::WriteTruePNG(const eng::Texture2D& texture, int id, int picClass) {
    const auto folder = PrepareFolder(id, picClass);
    return folder && WriteSourceFile(*folder, texture, id, picClass);
}

bool PngManager::WriteSourceFile(const std::filesystem::path& folder, const eng::Texture2D& texture, int id,
                                 int picClass) {
    const std::vector<std::uint8_t> png = texture.EncodeToPNG(eng::codec::PngEffort::Fast);
    return WritePictureFiles(folder, id, picClass, png, {});
}

bool PngManager::WritePictureFiles(const std::filesystem::path& folder, int id, int picClass,
                                   std::span<const std::uint8_t> source, std::span<const std::uint8_t> gray) {
    if (source.empty()) {
        eng::Log::warning("picture " + std::to_string(id) + ": nothing to write as its source");
        return false;
    }
    // An imported picture has no address to be fetched again from: its copy is stored with it, so that a
    // source damaged even before the first opening can be made again. The grey image comes last, so the
    // picture passes for present only once its source is in place.
    std::vector<eng::Files::FileWrite> files{{folder / "true.png", source}};
    if (picClass == 1) files.push_back({folder / SourceCopyName, source});
    if (!gray.empty()) files.push_back({folder / "gray.png", gray});
    std::size_t replaced = 0;
    if (eng::Files::writeFilesAtomic(files, &replaced)) return true;
    // A source whose copy or grey image did not follow is taken back: the picture would pass for whole.
    if (replaced > 0) {
        eng::Files::removeFile(folder / "true.png");
        eng::Files::removeFile(folder / SourceCopyName);
    }
    return false;
}

int PngManager::RebuildListsFromFolders() {
    const auto listing = eng::Files::list(rootPath);
    if (!listing) return 0;
    int found = 0;
    for (const eng::DirEntry& e : *listing) {
        if (!e.isDirectory) continue;
        const bool imported = e.name.rfind("imp", 0) == 0;
        const std::string digits = imported ? e.name.substr(3) : e.name;
        const std::optional<int> id = NetWorManager::ParseBoundedInt(digits, 1, INT_MAX);
        if (!id || std::to_string(*id) != digits || (*id >= impPicIdBoard()) != imported) continue;
        const int picClass = imported ? 1 : 0;
        const auto folder = PNGPacket::FolderOf(*id, picClass);
        const std::vector<std::uint8_t> progress = ReadWhole(folder / "maskData.txt");
        if (progress.empty()) continue;
        // Finished or not is told by the cells, as when the picture is opened.
        PNGPacket probe(*id, picClass);
        probe.trueColor = LoadSourceTexture(*id, picClass);
        const bool read = probe.trueColor && probe.ParseTrueColorPNG() && probe.NewDeserializeMask(progress);
        if (probe.trueColor) eng::Object::DestroyAsset(probe.trueColor.get());
        if (!read) {
            eng::Log::warning("picture " + std::to_string(*id) + ": progress found but not readable; left as it is");
            continue;
        }
        std::vector<int>& started = imported ? PNGImportDraingList : PNGDraingList;
        std::vector<int>& finished = imported ? PNGImportFinishList : PNGFinishList;
        if (contains(started, *id) || contains(finished, *id)) continue;
        (probe.CheckOver() ? finished : started).push_back(*id);
        if (!imported && probe.CheckOver()) PlayerData::m_Instance()->havePicIdList.push_back(*id);
        ++found;
    }
    eng::Log::warning("picture lists rebuilt from the folders: " + std::to_string(found) + " pictures with progress");
    return found;
}

bool PngManager::KeepsItsFiles(const PNGPacket& packet) const {
    if (packet.isInterPacket) return true;
    const int id = packet.PNGID;
    const bool progress = contains(PNGDraingList, id) || contains(PNGFinishList, id) ||
                          eng::Files::isFile(PNGPacket::FolderOf(id, 0) / "maskData.txt");
    return progress && PictureFilesIntact(id, 0);
}

bool PngManager::IsProgressFileName(std::string_view name) {
    return name == "maskData.txt" || name == "mask.png" || name == "drawOrder.txt" ||
           name.rfind("maskData.txt.bad", 0) == 0;
}

bool PngManager::PictureFilesIntact(int id, int picClass) {
    const auto folder = PNGPacket::FolderOf(id, picClass);
    eng::codec::ImageLimits limits;
    limits.maxSide = PNGPacket::MaxPixelSide;
    int sides[2] = {0, 0};
    int n = 0;
    for (const char* name : {"true.png", "gray.png"}) {
        const std::vector<std::uint8_t> bytes = ReadWhole(folder / name);
        const auto image = bytes.empty() ? std::nullopt : eng::codec::decodePng(bytes, limits);
        if (!image || image->width != image->height) return false;
        sides[n++] = image->width;
    }
    return sides[0] == sides[1];
}

std::shared_ptr<eng::Texture2D> PngManager::GrayCopy(const eng::Texture2D& texture) {
    auto copy = eng::Texture2D::Create(texture.width(), texture.height());
    if (!copy) return nullptr;
    std::vector<eng::Color32> pixels = texture.GetPixels32();
    // A picture holds a few dozen colours: each one's grey is worked out once, by the grey rule on the
    // colour as read (byte / 255) and stored as a pixel write rounds it.
    ColourTable greyOf;
    for (eng::Color32& c : pixels) {
        if (!TakesGrey(c)) continue;
        bool fresh = false;
        std::uint8_t& grey = greyOf.at(RgbKey(c), fresh);
        if (fresh) grey = GreyOf(c);
        c.r = c.g = c.b = grey;
    }
    copy->SetPixels32(pixels);
    return copy;
}

std::shared_ptr<eng::Texture2D> PngManager::WriteGrayPNG(const eng::Texture2D& texture, int id, int picClass,
                                                         bool* written) {
    std::shared_ptr<eng::Texture2D> copy = GrayCopy(texture);
    if (!copy) return nullptr;
    const auto folder = PNGPacket::FolderOf(id, picClass);
    const bool ok = eng::Files::createDirectoriesDurable(folder) &&
                    eng::Files::writeFileAtomic(folder / "gray.png", copy->EncodeToPNG(eng::codec::PngEffort::Fast));
    if (!ok) eng::Log::warning("picture " + std::to_string(id) + ": grey image not written");
    if (written) *written = ok;
    copy->Apply();
    copy->setFilterMode(eng::FilterMode::Point);
    return copy;
}

std::vector<std::uint8_t> PngManager::ReadWhole(const std::filesystem::path& path) {
    if (!eng::Files::isFile(path)) return {};
    auto bytes = eng::Files::readBytes(path);
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> PngManager::ThreadLoadGrayPNG(int id, int picClass) const {
    const auto folder = PNGPacket::FolderOf(id, picClass);
    std::vector<std::uint8_t> gray = ReadWhole(folder / "gray.png");
    // A grey image of another size than the source (cut, or left by another picture) would be shown
    // stretched: it reads as missing, so it is made again from the source like a lost one.
    if (gray.empty() || !eng::Files::isFile(folder / "true.png")) return gray;
    const auto graySize = eng::codec::readPngSize(gray);
    const auto sourceSize = graySize ? eng::codec::readPngSize(ReadWhole(folder / "true.png")) : std::nullopt;
    if (sourceSize && (sourceSize->width != graySize->width || sourceSize->height != graySize->height)) return {};
    return gray;
}
std::vector<std::uint8_t> PngManager::ThreadLoadMaskPNG(int id, int picClass) const {
    return ReadWhole(PNGPacket::FolderOf(id, picClass) / "mask.png");
}
std::vector<std::uint8_t> PngManager::ThreadLoadPNG(int id, int picClass) const {
    return ReadWhole(PNGPacket::FolderOf(id, picClass) / "true.png");
}
std::vector<std::uint8_t> PngManager::ThreadLoadMaskByte(int id, int picClass) const {
    return ReadWhole(PNGPacket::FolderOf(id, picClass) / "maskData.txt");
}

namespace {

// A source image that decodes to a playable square of at most MaxPixelSide a side; null otherwise.
std::shared_ptr<eng::Texture2D> DecodeSource(const std::vector<std::uint8_t>& bytes) {
    // The size is checked from the header, before any pixel is decoded.
    const auto size = eng::codec::readPngSize(bytes);
    if (!size || size->width != size->height || size->width > PNGPacket::MaxPixelSide) return nullptr;
    auto texture = eng::Texture2D::FromImageBytes(bytes, "true");
    if (!texture) return nullptr;
    if (!PngManager::IsPlayableSource(*texture)) {
        eng::Object::DestroyAsset(texture.get());
        return nullptr;
    }
    texture->setFilterMode(eng::FilterMode::Point);
    return texture;
}

}  // namespace

std::shared_ptr<eng::Texture2D> PngManager::LoadSourceTexture(int id, int picClass) {
    const auto folder = PNGPacket::FolderOf(id, picClass);
    const auto copyPath = folder / SourceCopyName;
    const std::vector<std::uint8_t> source = ReadWhole(folder / "true.png");
    if (auto texture = DecodeSource(source)) {
        // The copy is written with the source; only a picture stored by an older build, or one whose copy
        // was cut short, lacks it. Its size tells that without reading it.
        if (picClass == 1 && eng::Files::fileSize(copyPath) != std::optional<std::uint64_t>{source.size()}) {
            if (eng::Files::isFile(copyPath)) {
                eng::Log::warning("picture " + std::to_string(id) + ": copy of its source damaged; written again");
                PlayerData::SetAsideDamagedFile(copyPath.string());
            }
            eng::Files::writeFileAtomic(copyPath, source);
        }
        return texture;
    }
    // An imported picture cannot be fetched again: its copy makes the source again.
    const std::vector<std::uint8_t> copy = picClass == 1 ? ReadWhole(copyPath) : std::vector<std::uint8_t>{};
    auto texture = DecodeSource(copy);
    if (!texture) {
        eng::Log::warning("picture " + std::to_string(id) + ": source refused, not a playable square PNG of at most 100 x 100");
        return nullptr;
    }
    if (eng::Files::isFile(folder / "true.png")) PlayerData::SetAsideDamagedFile((folder / "true.png").string());
    if (!eng::Files::writeFileAtomic(folder / "true.png", copy)) return nullptr;
    eng::Log::warning("picture " + std::to_string(id) + ": source damaged or lost; made again from its copy");
    return texture;
}

bool PngManager::RebuildGrayPNG(int id, int picClass) {
    std::shared_ptr<eng::Texture2D> source = LoadSourceTexture(id, picClass);
    if (!source) return false;
    const auto path = PNGPacket::FolderOf(id, picClass) / "gray.png";
    if (eng::Files::isFile(path)) PlayerData::SetAsideDamagedFile(path.string());
    // The source decoded and the grey image was encoded from it in memory: nothing to read back.
    bool written = false;
    std::shared_ptr<eng::Texture2D> gray = WriteGrayPNG(*source, id, picClass, &written);
    if (gray) eng::Object::DestroyAsset(gray.get());
    eng::Object::DestroyAsset(source.get());
    const bool made = gray && written;
    if (made) eng::Log::warning("picture " + std::to_string(id) + ": grey image damaged or lost; made again from its source");
    return made;
}

bool PngManager::LoadTruePNG(int id, int picClass) {
    PNGPacket* p = GetPacket(id, picClass);
    if (!p) {
        eng::Log::warning("LoadTruePNG: no picture " + std::to_string(id));
        return false;
    }
    const auto folder = PNGPacket::FolderOf(id, picClass);
    if (!eng::Files::isFile(folder / "true.png") && !(picClass == 1 && eng::Files::isFile(folder / SourceCopyName))) {
        // Only a catalogue picture has an address to fetch its source from.
        if (picClass == 0 && !contains(needDownLoadPicIdList, id)) needDownLoadPicIdList.push_back(id);
        return false;
    }
    auto texture = LoadSourceTexture(id, picClass);
    if (!texture) return false;
    p->trueColor = std::move(texture);
    if (!p->ParseTrueColorPNG()) {
        p->trueColor.reset();
        return false;
    }
    return true;
}

bool PngManager::NewLoadMaskPNG(int id, int picClass) {
    PNGPacket* p = GetPacket(id, picClass);
    if (!p) return false;
    const auto folder = PNGPacket::FolderOf(id, picClass);
    // A folder in a progress file's place would make every save of the picture fail.
    for (const char* name : {"maskData.txt", "mask.png", "drawOrder.txt"})
        PlayerData::SetAsideIfNoFile((folder / name).string());
    const std::vector<std::uint8_t> bytes = ReadWhole(folder / "maskData.txt");
    const bool present = eng::Files::isFile(folder / "maskData.txt");
    const bool restored = !bytes.empty() && p->NewDeserializeMask(bytes);
    if (present && !restored) {
        eng::Log::warning("picture " + std::to_string(id) + ": progress file of " + std::to_string(bytes.size()) +
                          " bytes does not fit the picture; treated as no progress");
        PlayerData::SetAsideDamagedFile((folder / "maskData.txt").string());
    }
    if (!restored) {
        // Without progress a coloured layer or draw order left behind describes nothing the cells hold.
        for (const char* stray : {"mask.png", "drawOrder.txt"}) {
            if (!eng::Files::isFile(folder / stray)) continue;
            eng::Log::warning("picture " + std::to_string(id) + ": " + stray + " without progress removed");
            eng::Files::removeFile(folder / stray);
        }
    }
    // The progress bytes are the truth; the layer is painted from the cells. The decoded "mask.png"
    // (the home's, or read here) only tells whether the file on disk needs writing again: a crash
    // inside a save can leave it a step ahead of or behind the cells.
    std::shared_ptr<eng::Texture2D> onDisk;
    if (p->mask && p->mask->width() == p->PixelWidth && p->mask->height() == p->PixelHeight) {
        onDisk = p->mask;
    } else if (restored) {
        const std::vector<std::uint8_t> maskBytes = ReadWhole(folder / "mask.png");
        if (!maskBytes.empty()) onDisk = eng::Texture2D::FromImageBytes(maskBytes, "mask");
        if (!maskBytes.empty() && !onDisk) {
            eng::Log::warning("picture " + std::to_string(id) + ": coloured layer damaged");
            PlayerData::SetAsideDamagedFile((folder / "mask.png").string());
        }
    }
    const std::vector<eng::Color32> before =
        onDisk && onDisk->width() == p->PixelWidth && onDisk->height() == p->PixelHeight ? onDisk->GetPixels32()
                                                                                          : std::vector<eng::Color32>{};
    if (!p->mask || p->mask != onDisk) {
        // A new layer. The old one is dropped, not pooled, since home cells may still show it; a sprite
        // over it would no longer show what the board paints.
        p->mask.reset();
        p->maskSprite.reset();
        p->mask = ThreadLoadManager::m_Instance()->GetAimTexture(p->PixelHeight);
    }
    // Without saved progress every cell shows initColor.
    if (!restored) p->CreateDontFinishList();
    p->PaintMaskFromCells();
    p->CreateSprite();
    if (!restored || (p->mask && before == p->mask->GetPixels32())) return false;
    eng::Log::warning("picture " + std::to_string(id) + ": coloured layer did not match the progress; rebuilt");
    return true;
}

bool PngManager::LoadDrawOrder(int id, int picClass) {
    PNGPacket* p = GetPacket(id, picClass);
    if (!p) return false;
    const int w = p->PixelWidth;
    const int cells = w * p->PixelHeight;
    const auto path = PNGPacket::FolderOf(id, picClass) / "drawOrder.txt";
    std::vector<std::int16_t> stored;
    if (eng::Files::isFile(path)) {
        const auto list = eng::codec::decodeNrbfInt16List(ReadWhole(path));
        if (list) {
            stored = list->values;
        } else {
            eng::Log::warning("picture " + std::to_string(id) + ": draw order damaged, rebuilt from the progress");
            PlayerData::SetAsideDamagedFile(path.string());
        }
    }
    p->drawOrderList.clear();
    for (auto& row : p->SandUnitList)
        for (SandUnit& cell : row)
            cell.isOrder = false;
    // The draw order lists the correct cells in the order they were coloured. Entries outside the
    // picture, on a cell that is not correct, or listed twice are dropped: the replay draws every entry
    // with its cell's colour. A correct cell the list lacks (a save cut short) is appended.
    for (std::int16_t v : stored) {
        if (v < 0 || v >= cells) continue;
        SandUnit& cell = p->SandUnitList[static_cast<std::size_t>(v / w)][static_cast<std::size_t>(v % w)];
        if (!cell.isActive || !cell.isFinish || cell.isOrder) continue;
        cell.OrderWrite();
        p->drawOrderList.push_back(v);
    }
    const std::size_t kept = p->drawOrderList.size();
    for (int i = 0; i < cells && i <= INT16_MAX; ++i) {
        SandUnit& cell = p->SandUnitList[static_cast<std::size_t>(i / w)][static_cast<std::size_t>(i % w)];
        if (!cell.isActive || !cell.isFinish || cell.isOrder) continue;
        cell.OrderWrite();
        p->drawOrderList.push_back(static_cast<std::int16_t>(i));
    }
    if (kept == stored.size() && p->drawOrderList.size() == kept) return false;
    eng::Log::warning("picture " + std::to_string(id) + ": draw order did not match the progress; " +
                      std::to_string(stored.size() - kept) + " entries dropped, " +
                      std::to_string(p->drawOrderList.size() - kept) + " cells appended");
    return true;
}

bool PngManager::InitForPlay(PNGPacket& packet) {
    if (!packet.isParseData) {
        if (!LoadTruePNG(packet.PNGID, packet.PicClass)) return false;
        const bool layerRepaired = NewLoadMaskPNG(packet.PNGID, packet.PicClass);
        const bool orderRepaired = LoadDrawOrder(packet.PNGID, packet.PicClass);
        packet.isFinish = true;
        packet.isDrawOver = packet.CheckOver();
        packet.isParseData = true;
        ThreadLoadManager::m_Instance()->AddParseItem(packet);
        if (layerRepaired || orderRepaired) RewriteRepaired(packet);
    } else {
        // The parsed cells may hold progress of this run: the layer shows them, whether it went back to
        // the pool or the thumbnail loader decoded it again from a file older than the cells.
        if (!packet.mask) packet.mask = ThreadLoadManager::m_Instance()->GetAimTexture(packet.PixelHeight);
        packet.PaintMaskFromCells();
        packet.CreateSprite();
    }
    return true;
}

void PngManager::RewriteRepaired(PNGPacket& packet) {
    std::optional<PNGSaveData> data = packet.PrepareSaveData();
    if (!data) return;
    // A save of this picture still on its way would land after this one and may be older.
    Global::m_Instance()->FinishPendingSaves();
    PNGPacket::WriteSaveData(*data);
}

bool PngManager::NewLocalResInitPNG(int id) {
    PNGPacket* p = GetPNGPacket(id);
    if (!p) {
        eng::Log::warning("NewLocalResInitPNG: no picture " + std::to_string(id));
        return false;
    }
    return InitForPlay(*p);
}

bool PngManager::NewLocalImpResInitPNG(int id) {
    PNGPacket* p = GetImpPNGPacket(id);
    if (!p) {
        eng::Log::warning("NewLocalImpResInitPNG: no imported picture " + std::to_string(id));
        return false;
    }
    return InitForPlay(*p);
}

// ---- catalogue cache and daily table ----

namespace {

std::vector<std::string> SplitDropEmpty(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::vector<std::string> SplitKeepEmpty(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::filesystem::path ConfigPath() {
    return std::filesystem::path(PNGPacket::maskPrePath) / "Config.txt";
}

}  // namespace

std::string PngManager::SerializeConfigRecord(const PNGPacket& packet) {
    return std::to_string(packet.PNGID) + " " + std::to_string(packet.UnlockId()) + " " +
           std::to_string(packet.UnlockCost()) + " " + std::to_string(packet.PicKind) + " " +
           std::to_string(packet.DayIndex) + " " + packet.Url + " " + std::to_string(packet.sortValue) + " " +
           std::to_string(packet.isInterPacket);
}

bool PngManager::DeSerializeConfigRecord(PNGPacket& packet, const std::vector<std::string>& fields) {
    if (fields.size() < 7) return false;
    const std::optional<int> id = NetWorManager::ParseBoundedInt(fields[0], 1, INT_MAX);
    const std::optional<int> unlockId = NetWorManager::ParseBoundedInt(fields[1], INT_MIN, INT_MAX);
    const std::optional<int> unlockCost = NetWorManager::ParseBoundedInt(fields[2], INT_MIN, INT_MAX);
    const std::optional<int> kind = NetWorManager::ParseBoundedInt(fields[3], INT_MIN, INT_MAX);
    const std::optional<int> day = NetWorManager::ParseBoundedInt(fields[4], 0, NetWorManager::MaxContentDay);
    const std::optional<int> sortValue = NetWorManager::ParseBoundedInt(fields[6], INT_MIN, INT_MAX);
    std::optional<int> shipped = 0;
    if (fields.size() > 7) shipped = NetWorManager::ParseBoundedInt(fields[7], 0, 1);
    if (!id || !unlockId || !unlockCost || !kind || !day || !sortValue || !shipped) return false;
    packet.PNGID = *id;
    packet.UnlockId(*unlockId);
    packet.UnlockCost(*unlockCost);
    packet.PicKind = *kind;
    packet.DayIndex = *day;
    packet.Url = fields[5];
    packet.sortValue = *sortValue;
    packet.isInterPacket = *shipped;
    return true;
}

bool PngManager::SerializeConfig() {
    std::string text;
    for (const auto& p : PNGList) {
        text += SerializeConfigRecord(*p);
        text += '|';
    }
    const std::filesystem::path path = ConfigPath();
    if (text.empty() && eng::Files::fileSize(path).value_or(0) > 0) {
        eng::Log::error("catalogue cache not written: the catalogue is empty and the last cache is not");
        return false;
    }
    if (!eng::Files::createDirectoriesDurable(path.parent_path()) || !eng::Files::writeFileAtomic(path, text)) {
        eng::Log::error("catalogue cache not written; the last one stays");
        return false;
    }
    return true;
}

void PngManager::DeSerializeConfig() {
    const std::filesystem::path path = ConfigPath();
    const std::optional<std::string> text = eng::Files::isFile(path) ? eng::Files::readText(path) : std::nullopt;
    std::string trouble;
    if (!text) {
        trouble = "missing";
    } else if (text->empty()) {
        trouble = "empty";
    } else if (text->back() != '|') {
        trouble = "cut short";  // every record ends in "|": the text after the last one is lost
    }
    int damaged = 0;
    for (const std::string& piece : text ? SplitDropEmpty(*text, '|') : std::vector<std::string>{}) {
        const std::vector<std::string> fields = SplitDropEmpty(piece, ' ');
        auto packet = std::make_shared<PNGPacket>(0, 0);
        if (!DeSerializeConfigRecord(*packet, fields) || packet->PNGID >= impPicIdBoard()) {
            eng::Log::warning("catalogue cache: damaged record skipped: " + piece.substr(0, 80));
            ++damaged;
            continue;
        }
        const int id = packet->PNGID;
        const int day = packet->DayIndex;
        const int kind = packet->PicKind;
        if (!PNGList.Add(std::move(packet))) {
            eng::Log::warning("catalogue cache: picture " + std::to_string(id) + " listed twice");
            continue;
        }
        FileUnder(PNGListMap, day, id);
        FileUnder(PNGListKindMap, kind, id);
    }
    if (trouble.empty() && damaged > 0) trouble = std::to_string(damaged) + " damaged records";
    if (trouble.empty()) return;
    eng::Log::warning("catalogue cache " + trouble + "; rebuilt from the shipped lists and the picture folders");
    // A folder in its place would make every later cache fail to be written.
    if (text && !text->empty()) PlayerData::SetAsideDamagedFile(path.string());
    if (!text) PlayerData::SetAsideIfNoFile(path.string());
    RebuildConfig();
}

void PngManager::RebuildConfig() {
    const PlayerData& player = *PlayerData::m_Instance();
    const int reached = std::max(1, player.curUpdateDay);
    NetWorManager* sync = NetWorManager::m_Instance();
    const int shippedDays = Global::m_Instance()->localResDay;
    for (int day = 1; day <= shippedDays && day <= reached; ++day)
        sync->ApplyShippedDayList(day);
    if (const std::optional<std::string> daily = NetWorManager::LoadShippedText("daily")) {
        const std::vector<std::string> lines = SplitKeepEmpty(*daily, '\n');
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (const std::optional<DailyLine> d = ParseDailyLine(lines[i]))
                SetConfig(d->id, 1, d->unlockId, d->unlockCost, d->kind, d->url, d->sortValue);
    }
    // A released picture whose record went with the cache: its folder still holds it. Its day and kind
    // are not known any more; it is filed under the day reached, so that it can be opened.
    if (const auto listing = eng::Files::list(rootPath)) {
        for (const eng::DirEntry& e : *listing) {
            const std::optional<int> id = NetWorManager::ParseBoundedInt(e.name, 1, impPicIdBoard() - 1);
            if (!e.isDirectory || !id || std::to_string(*id) != e.name || PNGList.Contains(*id)) continue;
            if (!PictureFilesIntact(*id, 0)) continue;
            FeedConfig(FeedKind::Set, *id, reached, 0, 0, 1, "-", 0);
            if (PNGPacket* p = GetPNGPacket(*id)) p->isInterPacket = 0;
            eng::Log::warning("catalogue cache: picture " + std::to_string(*id) + " found in its folder, filed under day " +
                              std::to_string(reached));
        }
    }
    SerializeConfig();
}

void PngManager::AddDailyList() {
    DailyFileInfo.clear();
    if (const std::optional<std::string> text = NetWorManager::LoadShippedText("daily")) {
        for (const std::string& line : SplitKeepEmpty(*text, '\n')) {
            const bool blank = std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); });
            if (!blank) DailyFileInfo.push_back(line);
        }
    }
    DailyIndexToId.clear();
    const int days = Global::m_Instance()->DailyDays;
    for (int n = 1; n <= days; ++n)
        DailyIndexToId[n] = 100000 + n;
}

std::optional<PngManager::DailyLine> PngManager::ParseDailyLine(const std::string& line) {
    const std::vector<std::string> cells = SplitKeepEmpty(line, ',');
    if (cells.size() < 6) return std::nullopt;
    DailyLine d;
    const std::optional<int> id = NetWorManager::ParseBoundedInt(cells[0], 1, INT_MAX);
    const std::optional<int> unlockId = NetWorManager::ParseBoundedInt(cells[1], INT_MIN, INT_MAX);
    const std::optional<int> unlockCost = NetWorManager::ParseBoundedInt(cells[2], INT_MIN, INT_MAX);
    const std::optional<int> kind = NetWorManager::ParseBoundedInt(cells[3], INT_MIN, INT_MAX);
    const std::optional<int> sortValue = NetWorManager::ParseBoundedInt(cells[5], INT_MIN, INT_MAX);
    std::string url(cells[4]);
    const bool storable = !url.empty() && url.find_first_of(" |\t\r\n") == std::string::npos;
    if (!id || !unlockId || !unlockCost || !kind || !sortValue || !storable) return std::nullopt;
    d.id = *id;
    d.unlockId = *unlockId;
    d.unlockCost = *unlockCost;
    d.kind = *kind;
    d.url = std::move(url);
    d.sortValue = *sortValue;
    if (cells.size() > 6) d.paintPot = NetWorManager::ParseBoundedInt(cells[6], 0, 1000000);
    return d;
}

void PngManager::InitDailyList() {
    for (std::size_t i = 1; i < DailyFileInfo.size(); ++i) {
        const std::optional<DailyLine> d = ParseDailyLine(DailyFileInfo[i]);
        PNGPacket* p = d ? GetPNGPacket(d->id) : nullptr;
        if (!p || !d->paintPot) {
            eng::Log::warning("daily table: line " + std::to_string(i) + " names no daily picture with its pots");
            continue;
        }
        p->dailyRewardPaintPot = *d->paintPot;
    }
    for (const auto& [day, id] : DailyIndexToId) {
        PNGPacket* p = GetPNGPacket(id);
        if (!p) {
            eng::Log::warning("daily picture " + std::to_string(id) + " of calendar day " + std::to_string(day) +
                              " is not in the catalogue");
            continue;
        }
        p->isBuy = false;
        p->dailyIndex = day;
    }
    for (std::size_t i = 1; i < DailyFileInfo.size(); ++i) {
        const std::optional<DailyLine> d = ParseDailyLine(DailyFileInfo[i]);
        if (!d || !GetPNGPacket(d->id)) continue;
        ThreadLoadManager::m_Instance()->MainThreadLoadGrayAndMask(d->id, 0);
    }
}

// ---- picture creation and downloads ----

bool PngManager::PlayableSide(const eng::Texture2D& texture) {
    const int side = texture.width();
    return side == texture.height() && side >= 1 && side <= PNGPacket::MaxPixelSide;
}

bool PngManager::PlayablePalette(std::span<const eng::codec::PngPaletteEntry> palette) {
    std::set<int> keys;
    for (const eng::codec::PngPaletteEntry& e : palette)
        if (e.a != 0) keys.insert(Extension::GetColorFlagCode(eng::Color32{e.r, e.g, e.b, e.a}.toColor()));
    return !keys.empty() && static_cast<int>(keys.size()) <= PNGPacket::MaxColorCount;
}

bool PngManager::IsPlayableSource(const eng::Texture2D& texture) {
    if (!PlayableSide(texture)) return false;
    const int side = texture.width();
    // Each distinct colour's key is worked out once; a picture repeats a few dozen colours.
    ColourTable seen;
    std::set<int> keys;
    const eng::Color32* pixels = PixelsOf(texture);
    for (std::size_t i = 0, n = static_cast<std::size_t>(side) * side; i < n; ++i) {
        const eng::Color32& c = pixels[i];
        if (c.a == 0) continue;
        bool fresh = false;
        seen.at(RgbKey(c), fresh);
        if (!fresh) continue;
        keys.insert(Extension::GetColorFlagCode(c.toColor()));
        if (static_cast<int>(keys.size()) > PNGPacket::MaxColorCount) return false;
    }
    return !keys.empty();
}

bool PngManager::CreateFromTexture(int id, int picClass, std::shared_ptr<eng::Texture2D> texture) {
    if (!texture || texture->destroyed()) {
        eng::Log::warning("picture " + std::to_string(id) + ": no source texture, nothing written");
        return false;
    }
    bool made = false;
    // The files (the source, an imported picture's copy of it, the grey image) are encoded from memory and
    // written whole together, so they are not read back; their folder is synced once for them all.
    eng::FolderSyncBatch syncs;
    // A picture of at most 256 colours is stored as palette PNG files, the source and its grey image over one
    // set of indices: their pixels are indexed and deflated once, a quarter of the bytes of RGBA.
    const std::optional<IndexedColours> indexed = IndexColours(*texture);
    if (!(indexed ? PlayableSide(*texture) && PlayablePalette(indexed->palette) : IsPlayableSource(*texture))) {
        eng::Log::warning("picture " + std::to_string(id) + ": source refused, not a playable picture");
    } else if (const auto folder = PrepareFolder(id, picClass)) {
        std::vector<std::uint8_t> source, grayPng;
        if (indexed) {
            const std::vector<eng::codec::PngPaletteEntry> palettes[] = {indexed->palette,
                                                                         GreyPalette(indexed->palette)};
            if (auto files = eng::codec::encodePngIndexed(indexed->indices, texture->width(), texture->height(),
                                                          palettes)) {
                source = std::move((*files)[0]);
                grayPng = std::move((*files)[1]);
            }
        } else {
            source = texture->EncodeToPNG(eng::codec::PngEffort::Fast);
            const std::shared_ptr<eng::Texture2D> gray = GrayCopy(*texture);
            if (gray) grayPng = gray->EncodeToPNG(eng::codec::PngEffort::Fast);
            if (gray) eng::Object::DestroyAsset(gray.get());
        }
        // Without its grey image the picture would pass for present: nothing is kept then.
        made = !grayPng.empty() && WritePictureFiles(*folder, id, picClass, source, grayPng);
        if (!made) eng::Log::warning("picture " + std::to_string(id) + ": source or grey image not written");
    } else {
        eng::Log::warning("picture " + std::to_string(id) + ": source not written");
    }
    eng::Object::DestroyAsset(texture.get());
    return made;
}

bool PngManager::InternetPNGCreate(int id, std::shared_ptr<eng::Texture2D> texture) {
    return CreateFromTexture(id, 0, std::move(texture));
}

bool PngManager::InternetImpPNGCreate(int id, std::shared_ptr<eng::Texture2D> texture) {
    return CreateFromTexture(id, 1, std::move(texture));
}

void PngManager::LocalResCheck(int id) {
    PNGPacket* p = GetPNGPacket(id);
    if (!p) return;
    if (PictureFilesIntact(id, 0)) {
        p->isFinish = true;
        return;
    }
    p->isFinish = false;
    if (eng::Files::exists(PNGPacket::FolderOf(id, 0) / "true.png"))
        eng::Log::warning("picture " + std::to_string(id) + ": source or grey image damaged; fetched again");
    else
        eng::Log::info(std::to_string(id) + "not exist");
    if (!contains(needDownLoadPicIdList, id)) needDownLoadPicIdList.push_back(id);
}

void PngManager::DownLoadPNG() {
    StartDownloads([this](DownloadPacket* packet) { DownLoadCallBack(packet); });
}

void PngManager::StartDownloads(const std::function<void(DownloadPacket*)>& done) {
    if (downloadStarted_) return;
    downloadStarted_ = true;
    WWWDownload* queue = Single<NetWorManager>::m_Instance()->downloader.get();
    for (int id : needDownLoadPicIdList) {
        PNGPacket* p = GetPNGPacket(id);
        if (!p) continue;
        if (!queue) {
            eng::Log::warning("picture " + std::to_string(id) + ": no download queue");
            continue;
        }
        if (refused_ && refused_->Holds(id, p->Url)) {
            // Refused at an earlier start: the job waits for a tap on the picture's cell.
            eng::Log::info("picture " + std::to_string(id) + ": its download was refused before; it waits for a tap");
            p->isDownloading = false;
            p->downloadIndex = queue->AddPausedDownload(p->Url, done, id);
            continue;
        }
        p->isDownloading = true;
        p->downloadIndex = queue->AddDownloadProgress(p->Url, done, id);
    }
}

void PngManager::DownLoadCallBack(DownloadPacket* packet) {
    EndDownload(packet, [this](int id, PNGPacket& p, std::shared_ptr<eng::Texture2D> texture) {
        if (!InternetPNGCreate(id, std::move(texture))) return false;
        p.isFinish = true;
        p.isDownloading = false;
        p.SetEmpty();
        p.LoadPic();
        return true;
    });
}

void PngManager::EndDownload(DownloadPacket* packet, const DownloadUse& use) {
    if (!packet) return;
    const int id = packet->addtionId;
    PNGPacket* p = GetPNGPacket(id);
    if (!p) return;
    const bool answered = packet->CheckIsSuccess();
    std::shared_ptr<eng::Texture2D> texture = answered ? packet->GetTexture() : nullptr;
    // An answer that is no playable picture, or a request the client refuses, comes out the same next time.
    bool refused = packet->IsRefused() || (answered && !texture);
    if (texture && IsPlayableSource(*texture)) {
        packet->mTexture2D.reset();  // the picture is on disk now; the job keeps no copy
        if (use(id, *p, std::move(texture))) {
            if (refused_) refused_->Clear(id);
            return;
        }
    } else if (texture) {
        eng::Log::warning("picture " + std::to_string(id) + ": the download is not a playable picture");
        refused = true;
    }
    RetryOrWait(*packet, *p, refused);
}

void PngManager::RetryOrWait(DownloadPacket& packet, PNGPacket& record, bool refused) {
    WWWDownload* queue = Single<NetWorManager>::m_Instance()->downloader.get();
    if (packet.retryTimes == 0 && queue) {
        record.isDownloading = true;
        queue->Retry(packet.index);
        return;
    }
    if (refused && refused_) refused_->Mark(record.PNGID, packet.url);
    packet.retryTimes = 0;
    record.isDownloading = false;
    record.SetWaittingDown();
}

void PngManager::CreateImpPacket(int id) {
    if (!PNGImportList.Contains(id)) PNGImportList.Add(std::make_shared<PNGPacket>(id, 1));
}
