// The older loading and creation forms of the picture store: a picture loaded completely on the main
// thread, made playable straight from a downloaded texture, and the resumable mask step of a thumbnail
// job. They read and write the same files as the current paths.
#include <string>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "game/colouring/PngManager.h"
#include "game/home/ThreadLoadManager.h"
#include "game/state/DownloadPacket.h"
#include "game/state/NetDeveloperComponents.h"

namespace {

bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// The source decides: when LoadTruePNG fails, the id is queued for download and nothing else is
// read. The grey image, coloured layer and draw order that follow may each fail without stopping
// the load, so true promises only the source.
bool PngManager::LocalResInitPNG(int id) {
    PNGPacket* p = GetPNGPacket(id);
    if (!p) {
        eng::Log::warning("LocalResInitPNG: no picture " + std::to_string(id));
        return false;
    }
    if (!LoadTruePNG(id, 0)) {
        // The check keeps an id in the queue once, however many times its load is tried before the
        // download runs.
        if (!Contains(needDownLoadPicIdList, id)) needDownLoadPicIdList.push_back(id);
        return false;
    }
    LoadGaryPNG(id);
    LoadMaskPNG(id);
    LoadDrawOrder(id, 0);
    p->isFinish = true;
    p->isDrawOver = p->CheckOver();
    return true;
}

// The record changes only after the file has decoded, so a missing or unreadable grey image leaves
// the former texture and sprite in place.
bool PngManager::LoadGaryPNG(int id) {
    PNGPacket* p = GetPNGPacket(id);
    if (!p) return false;
    auto texture = eng::Texture2D::FromImageBytes(ReadWhole(PNGPacket::FolderOf(id, 0) / "gray.png"), "gray");
    if (!texture) {
        eng::Log::warning("picture " + std::to_string(id) + ": no readable grey image");
        return false;
    }
    texture->setFilterMode(eng::FilterMode::Point);
    p->gray = std::move(texture);
    // The sprite belongs to the texture just replaced and must go with it, or the old picture
    // would still be shown.
    p->graySprite.reset();
    // Without its source the grey image gives the picture's size.
    if (p->PixelWidth == 0) {
        // A size already known is never overwritten. Setting it here lets LoadOlderMask build a
        // layer for a picture whose source was not loaded, as InitPNGWithoutTrueColor needs.
        p->PixelWidth = p->gray->width();
        p->PixelHeight = p->gray->height();
    }
    return true;
}

// Tries three layers in turn: the one the record already holds, the saved progress bytes, then a
// blank one. Calling it again therefore costs nothing and cannot wipe a layer in use.
bool PngManager::LoadOlderMask(int id, int picClass) {
    PNGPacket* p = GetPacket(id, picClass);
    if (!p) return false;
    if (p->mask) return true;
    // The size has to be on the record before this call, from the source or from LoadGaryPNG; a
    // blank layer cannot be made without it.
    if (p->PixelWidth <= 0 || p->PixelHeight <= 0) {
        eng::Log::warning("picture " + std::to_string(id) + ": size not known, no coloured layer");
        return false;
    }
    const auto path = PNGPacket::FolderOf(id, picClass) / "maskData.txt";
    // Progress bytes that DeserializeMask refuses count as missing, and the picture goes on to a
    // blank layer.
    if (eng::Files::isFile(path) && p->DeserializeMask(ReadWhole(path))) return true;
    auto blank = eng::Texture2D::Create(p->PixelWidth, p->PixelHeight);
    if (!blank) return false;
    blank->setFilterMode(eng::FilterMode::Point);
    blank->setWrapMode(eng::WrapMode::Clamp);
    // One colour per pixel: a 64 by 64 picture takes 4096 entries. The cast comes before the
    // product so that it is computed as size_t and not as int.
    blank->SetPixels(std::vector<eng::Color>(static_cast<std::size_t>(p->PixelWidth) * p->PixelHeight, InitColor));
    blank->Apply();
    p->mask = std::move(blank);
    p->maskSprite.reset();
    return true;
}

bool PngManager::LoadMaskPNG(int id) {
    return LoadOlderMask(id, 0);
}

bool PngManager::LoadImpMaskPNG(int id) {
    return LoadOlderMask(id, 1);
}

// Goes by the presence of the source file alone. False may mean that a download was just started,
// not that the picture failed; the downloader is created on first need and reused through
// wwwLoader.
bool PngManager::InitPNG(int id) {
    if (eng::Files::isFile(PNGPacket::FolderOf(id, 0) / "true.png")) return LocalResInitPNG(id);
    if (!wwwLoader) wwwLoader = eng::GameObject::Create("WWWDownloadPNG")->AddComponent<WWWDownloadPNG>();
    wwwLoader->StartDownloadPNG(id);
    return false;
}

// A source already on disk wins, and the texture passed in is then not used.
bool PngManager::InitPNG(int id, std::shared_ptr<eng::Texture2D> texture) {
    if (eng::Files::isFile(PNGPacket::FolderOf(id, 0) / "true.png")) return LocalResInitPNG(id);
    return InternetResInitPNG(id, std::move(texture));
}

// Hands back a record even when no grey image could be read, so the caller has to check `gray`
// itself. A new record enters PNGList only and is not filed by day or kind here.
PNGPacket* PngManager::InitPNGWithoutTrueColor(int id, bool loadMask) {
    if (!GetPNGPacket(id)) PNGList.Add(std::make_shared<PNGPacket>(id, 0));
    PNGPacket* p = GetPNGPacket(id);
    LoadGaryPNG(id);
    // Has to follow the grey image, which may be the only giver of the size the layer needs.
    if (loadMask) LoadMaskPNG(id);
    return p;
}

// All refusals come before the record is touched: no record, no playable texture, or a source that
// could not be written each leave its fields as they were.
bool PngManager::MakePlayable(int id, int picClass, std::shared_ptr<eng::Texture2D> texture) {
    PNGPacket* p = GetPacket(id, picClass);
    if (!p) {
        eng::Log::warning("picture " + std::to_string(id) + ": no record to make playable");
        return false;
    }
    // A source that could never be played is not written: the record would pass for present.
    if (!texture || texture->destroyed() || !IsPlayableSource(*texture)) {
        eng::Log::warning("picture " + std::to_string(id) + ": source refused, not a playable picture");
        return false;
    }
    if (!WriteTruePNG(*texture, id, picClass)) {
        eng::Log::warning("picture " + std::to_string(id) + ": source not written");
        return false;
    }
    texture->setFilterMode(eng::FilterMode::Point);
    p->trueColor = texture;
    if (!p->ParseTrueColorPNG()) return false;
    p->gray = WriteGrayPNG(*texture, id, picClass);
    p->graySprite.reset();
    // A layer the record already holds is kept; otherwise progress bytes found in the folder are
    // used before a blank one.
    LoadOlderMask(id, picClass);
    p->CreateSprite();
    p->isFinish = true;
    p->isDrawOver = false;
    return true;
}

bool PngManager::InternetResInitPNG(int id, std::shared_ptr<eng::Texture2D> texture) {
    return MakePlayable(id, 0, std::move(texture));
}

bool PngManager::InternetImpResInitPNGIn(int id, std::shared_ptr<eng::Texture2D> texture) {
    return MakePlayable(id, 1, std::move(texture));
}

std::shared_ptr<eng::Texture2D> PngManager::GetTruePNG(int id) const {
    const PNGPacket* p = GetPNGPacket(id);
    return p ? p->trueColor : nullptr;
}

std::shared_ptr<eng::Texture2D> PngManager::GetGaryPNG(int id) const {
    const PNGPacket* p = GetPNGPacket(id);
    return p ? p->gray : nullptr;
}

// Not const like the two getters above, since it loads the layer on first request. The result is
// still null when the record is unknown or has no size.
std::shared_ptr<eng::Texture2D> PngManager::GetMaskPNG(int id) {
    PNGPacket* p = GetPNGPacket(id);
    if (!p) return nullptr;
    if (!p->mask) LoadMaskPNG(id);
    return p->mask;
}

eng::Routine PngManager::ThreadLoadMaskPNG(std::weak_ptr<PNGPacket> packet) {
    co_await eng::NextFrame{};
    // The weak pointer lets the record be deleted during the frame waited; the job then ends
    // without touching it.
    auto p = packet.lock();
    if (!p) co_return;
    // Playable sources are square, so the width alone is enough to ask for a layer.
    p->mask = ThreadLoadManager::m_Instance()->GetAimTexture(p->PixelWidth);
    p->maskSprite.reset();
    if (!p->mask) co_return;
    if (eng::Files::isFile(p->GetFolderPath() / "maskData.txt")) {
        // The progress bytes would come from the loader thread under request code 4, which no loader
        // serves: waiting for it would never end.
        eng::Log::warning("picture " + std::to_string(p->PNGID) +
                          ": the thumbnail loader reads no progress bytes on request; the coloured layer is left as it is");
        co_return;
    }
    // The count comes from the layer itself, not from the record, so it fits whatever size was
    // handed out.
    p->mask->SetPixels(std::vector<eng::Color>(static_cast<std::size_t>(p->mask->width()) * p->mask->height(), InitColor));
    p->mask->Apply();
    p->ParseMaskFlag = true;
}

bool PngManager::DailyCreateTruePNG(const eng::Texture2D& texture, int id) {
    const auto folder = PNGPacket::FolderOf(id, 0);
    if (!eng::Files::createDirectories(folder)) return false;
    // The other files of the folder stay.
    return WriteSourceFile(folder, texture, id, 0);
}

void PngManager::DownLoadAndSave() {
    StartDownloads([this](DownloadPacket* packet) { DownLoadAndSaveCallBack(packet); });
}

void PngManager::DownLoadAndSaveCallBack(DownloadPacket* packet) {
    // Returning false tells EndDownload that no picture was made, and isDownloading is left for it
    // to settle.
    EndDownload(packet, [this](int id, PNGPacket& p, std::shared_ptr<eng::Texture2D> texture) {
        if (!InternetResInitPNG(id, std::move(texture))) return false;
        p.isDownloading = false;
        return true;
    });
}
