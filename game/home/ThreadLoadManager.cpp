/*
 * Turns the image files of pictures into thumbnails without reading files in the frame loop.
 * AddLoadEvent queues one job per id, Update moves the front job on by at most one step a frame,
 * and the loader thread reads the file that step asked for. The two sides meet in a handshake: a
 * step raises a code in curThreadId, the thread fills the job's byte slot and clears the code, and
 * a later step takes the bytes. A finished job leaves the queue for HaveLoad or failedIds_.
 * MainThreadLoadGrayAndMask makes the same thumbnail in one call, without the queue.
 */
#include "game/home/ThreadLoadManager.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "game/colouring/PNGPacket.h"
#include "game/colouring/PngManager.h"
#include "game/frame/Global.h"

namespace {
// RaiseRequest does not notify wake_, so a new request waits until the thread's sleep runs out,
// about 20 ms at worst. Only StopLoadThread cuts the sleep short.
constexpr auto kThreadPoll = std::chrono::milliseconds(20);
constexpr int kNewTextureSide = 40;

bool IsImportId(int id) { return id >= Global::m_Instance()->impPicIdBoard; }
}  // namespace

std::shared_ptr<eng::Texture2D> ThreadTextureList::GetTexture() {
    if (list.empty()) return nullptr;
    std::shared_ptr<eng::Texture2D> t = std::move(list.back());
    list.pop_back();
    return t;
}

// ---- one job ----

ThreadLoadPacket::ThreadLoadPacket(ThreadLoadManager& owner, int pictureId, int pictureClass, PNGPacket* record,
                                   unitItem* item, RowItem* row)
    : id(pictureId), picClass(pictureClass), rowItem(row), requestUI(item), AimPacket(record), owner_(owner) {
    // The order matters: the grey image is decoded before the mask is asked for, because its width
    // picks the mask texture and its size decides whether the mask is accepted.
    stepQueue.push_back([this] { return GetGrayTexture(); });
    stepQueue.push_back([this] { return GetGrayByte(); });
    stepQueue.push_back([this] { return DealGrayTexture(); });
    stepQueue.push_back([this] { return GetNewMaskPNG(); });
    stepQueue.push_back([this] { return DealMaskPNG(); });
}

// Reports the end on the call after the last step, not with it. If no step has to wait, calls one
// to five each pop a step and return false, and the sixth finds the queue empty and returns true.
bool ThreadLoadPacket::Update() {
    if (!stepQueue.empty()) {
        if (stepQueue.front()()) {
            if (failed) {
                // Dropping the remaining steps makes the next call end the job through the failed
                // branch, so the record is never marked as loaded.
                stepQueue.clear();
            } else {
                stepQueue.pop_front();
            }
        }
        return false;
    }
    if (failed) return true;
    AimPacket->isHaveLoaded = true;
    AimPacket->SetLoaded();
    return true;
}

bool ThreadLoadPacket::GetGrayTexture() {
    grayPNG = owner_.GetNormalTexture();
    owner_.RaiseRequest(ThreadLoadManager::RequestGray);
    return true;
}

bool ThreadLoadPacket::GetGrayByte() {
    if (owner_.HasBytes(*this, false)) return true;
    // A read for the previous job can end after this job has raised its own grey request. Both use
    // code 3, so the thread clears the code although this job got no bytes, and without raising it
    // again the job would wait forever.
    owner_.RaiseGrayIfIdle();
    return false;
}

bool ThreadLoadPacket::DealGrayTexture() {
    const ThreadLoadBytes gray = owner_.TakeBytes(*this, false);
    // A failed read is passed on as an empty vector, which sends DecodeGray straight to rebuilding
    // the grey image from its source.
    if (!grayPNG || !owner_.DecodeGray(id, picClass, gray.failed ? std::vector<std::uint8_t>{} : gray.bytes, *grayPNG)) {
        // Finished without a thumbnail; the cells keep their empty look.
        eng::Log::warning("thumbnail of picture " + std::to_string(id) + " not made: its grey image is unreadable");
        owner_.AddTexture(std::move(grayPNG));
        grayPNG.reset();
        failed = true;
        return true;
    }
    PNGPacket& record = *AimPacket;
    record.gray = grayPNG;
    record.graySprite.reset();
    // Tells the next two steps whether a mask is still to come: false makes GetNewMaskPNG wait for
    // the mask bytes, true lets it pass at once for a picture that has no mask file.
    record.ParseMaskFlag = false;
    if (record.CheckIsHaveMaskPng()) {
        maskPNG = owner_.GetAimTexture(grayPNG->width());
        owner_.RaiseRequest(ThreadLoadManager::RequestMask);
    } else {
        record.ParseMaskFlag = true;
    }
    return true;
}

bool ThreadLoadPacket::GetNewMaskPNG() { return AimPacket->ParseMaskFlag || owner_.HasBytes(*this, true); }

bool ThreadLoadPacket::DealMaskPNG() {
    PNGPacket& record = *AimPacket;
    // Without a mask file no mask request was raised and the slot was never delivered, so this is
    // false and the step goes straight to the sprites.
    if (owner_.HasBytes(*this, true)) {
        const ThreadLoadBytes mask = owner_.TakeBytes(*this, true);
        if (!mask.failed && maskPNG && ThreadLoadManager::DecodeMask(mask.bytes, *record.gray, *maskPNG)) {
            record.mask = maskPNG;
            record.maskSprite.reset();
        } else {
            // The grey thumbnail still shows; only the coloured layer is missing.
            eng::Log::warning("thumbnail of picture " + std::to_string(id) + " shown without its colours: its mask image is unreadable or of another size");
            owner_.AddMask(std::move(maskPNG));
            maskPNG.reset();
        }
    }
    // Comes last so that the sprites are made from the layers just stored. The old graySprite was
    // reset when the new grey texture went in, and maskSprite likewise if a mask was accepted.
    record.CreateSprite();
    return true;
}

// ---- the manager ----

ThreadLoadManager::ThreadLoadManager() {
    reader_ = [](int id, int picClass, bool mask) {
        const PngManager* store = PngManager::m_Instance();
        return mask ? store->ThreadLoadMaskPNG(id, picClass) : store->ThreadLoadGrayPNG(id, picClass);
    };
}

// Destroying a std::thread that is still joinable ends the program, and the thread also uses this
// object's members, so it is joined first.
ThreadLoadManager::~ThreadLoadManager() { StopLoadThread(); }

bool ThreadLoadManager::Init(const ObjectList& pParas) {
    // The store exists before the thread reads through it.
    PngManager::m_Instance();
    eng::Log::info(std::string("loadThread before start isAlive:") + (threadAlive_ ? "True" : "False"));
    StartLoadThread();
    eng::Log::info(std::string("loadThread after start isAlive:") + (threadAlive_ ? "True" : "False"));
    return BaseManager<ThreadLoadManager>::Init(pParas);
}

void ThreadLoadManager::StartLoadThread() {
    // Set before the thread exists. If it were set after the start, a thread that ended quickly
    // could have its false overwritten, and Update would never restart it.
    threadAlive_ = true;
    loadThread = std::thread([this] { LoadThreadMain(); });
}

void ThreadLoadManager::StopLoadThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Written under the mutex so that the thread cannot miss the wake-up between testing the
        // flag and going to sleep. Nothing here sets it back to false, which is how Update knows
        // not to start the thread again.
        stopThread_ = true;
    }
    wake_.notify_all();
    if (loadThread.joinable()) loadThread.join();
}

void ThreadLoadManager::LoadThreadMain() {
    // The catch blocks have to sit inside the thread's own function, because an exception that
    // leaves it would end the whole program. Here it only ends this thread, and Update starts a
    // new one.
    try {
        for (;;) {
            LoadThreadPass();
            std::unique_lock<std::mutex> lock(mutex_);
            if (wake_.wait_for(lock, kThreadPoll, [this] { return stopThread_; })) break;
        }
    } catch (const std::exception& e) {
        eng::Log::warning(std::string("loadThread ended: ") + e.what());
    } catch (...) {
        eng::Log::warning("loadThread ended");
    }
    threadAlive_ = false;
}

void ThreadLoadManager::LoadThreadPass() {
    std::shared_ptr<ThreadLoadPacket> job;
    int code = RequestNone;
    {
        // The shared pointer is copied under the lock and the file is read without it. The copy
        // keeps the job alive even if the main thread drops it meanwhile, and the main thread does
        // not wait on the mutex for the disk.
        std::lock_guard<std::mutex> lock(mutex_);
        job = cuLoadPacket;
        code = curThreadId;
    }
    if (!job || (code != RequestGray && code != RequestMask)) return;
    const bool mask = code == RequestMask;
    ThreadLoadBytes result;
    result.delivered = true;
    try {
        result.bytes = reader_(job->id, job->picClass, mask);
    } catch (...) {
        // The job gets a failed read, so the restarted thread does not read it again; then the thread ends.
        std::lock_guard<std::mutex> lock(mutex_);
        result.failed = true;
        (mask ? job->maskByte : job->grayByte) = std::move(result);
        if (curThreadId == code) curThreadId = RequestNone;
        throw;
    }
    result.failed = result.bytes.empty();
    std::lock_guard<std::mutex> lock(mutex_);
    (mask ? job->maskByte : job->grayByte) = std::move(result);
    // Cleared only if the code is still the one served. If a mask read (6) ends after the next job
    // has raised grey (3), the 3 stays and is served by the next pass.
    if (curThreadId == code) curThreadId = RequestNone;
}

void ThreadLoadManager::RaiseRequest(int code) {
    std::lock_guard<std::mutex> lock(mutex_);
    curThreadId = code;
}

void ThreadLoadManager::RaiseGrayIfIdle() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A code that is still pending is left alone, so calling this each frame while waiting does no
    // harm.
    if (curThreadId == RequestNone) curThreadId = RequestGray;
}

bool ThreadLoadManager::HasBytes(const ThreadLoadPacket& job, bool mask) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return (mask ? job.maskByte : job.grayByte).delivered;
}

ThreadLoadBytes ThreadLoadManager::TakeBytes(ThreadLoadPacket& job, bool mask) {
    std::lock_guard<std::mutex> lock(mutex_);
    ThreadLoadBytes& slot = mask ? job.maskByte : job.grayByte;
    // The delivered flag is copied by the move and stays true in the slot, so HasBytes still
    // answers true after the bytes were taken. Only the bytes leave, and clear() makes sure the
    // slot is empty.
    ThreadLoadBytes out = std::move(slot);
    slot.bytes.clear();
    return out;
}

PNGPacket* ThreadLoadManager::RecordOf(int id) {
    PngManager* store = PngManager::m_Instance();
    return IsImportId(id) ? store->GetImpPNGPacket(id) : store->GetPNGPacket(id);
}

void ThreadLoadManager::Update(float SecTime) {
    (void)SecTime;
    bool stopped = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped = stopThread_;
    }
    // A thread that ended by itself is restarted; one that was stopped stays stopped.
    if (m_IsInit && !threadAlive_ && !stopped) {
        // A thread that has ended is still joinable until joined, and assigning a new std::thread
        // over a joinable one ends the program.
        if (loadThread.joinable()) loadThread.join();
        StartLoadThread();
        eng::Log::info("-------------------Restart LoadThread------------------");
    }
    if (LoadQueue.empty()) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Takes the last job away from the loader thread, which then has nothing to serve, and
        // lets the job be freed.
        cuLoadPacket.reset();
        return;
    }
    // The id stays at the front until FinishJob removes it, so jobs run strictly one after
    // another. LoadQueue and LoadMap must hold the same ids, or at() throws.
    const int id = LoadQueue.front();
    std::shared_ptr<ThreadLoadPacket> job = LoadMap.at(id);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (cuLoadPacket != job) {
            cuLoadPacket = job;
            // A code left by the previous job must not be served for this one: a leftover 6 would
            // read this picture's mask before its grey image was even asked for.
            curThreadId = RequestNone;
        }
    }
    // An imported record deleted while its job waited: nothing to show it on.
    if (RecordOf(id) != job->AimPacket) {
        eng::Log::warning("thumbnail of picture " + std::to_string(id) + " dropped: the picture is gone");
        AddTexture(std::move(job->grayPNG));
        AddMask(std::move(job->maskPNG));
        job->failed = true;
        // With no steps left and failed set, the Update call below returns true at once, and
        // FinishJob files the id under failedIds_ in this same frame.
        job->stepQueue.clear();
    }
    if (job->Update()) FinishJob(id, job);
}

// Valid only for the front job, because it erases the first queue entry. The caller's own shared
// pointer keeps the job alive after LoadMap.erase.
void ThreadLoadManager::FinishJob(int id, const std::shared_ptr<ThreadLoadPacket>& job) {
    if (job->failed) {
        failedIds_.insert(id);
    } else {
        HaveLoad[id] = job->AimPacket;
    }
    LoadMap.erase(id);
    LoadQueue.erase(LoadQueue.begin());
}

void ThreadLoadManager::AddLoadEvent(int id, unitItem* item, RowItem* rowItem) {
    PNGPacket* record = RecordOf(id);
    if (!record) return;
    // An id that is already loaded is shown at once, with no new job and no added use: the asker
    // counts its use separately through AddUseCount.
    if (CheckIsHaveLoad(id)) {
        record->isHaveLoaded = true;
        record->SetLoaded();
        return;
    }
    // One job serves repeated requests for an id, and only the first asker's item and row are kept
    // in it.
    if (LoadMap.count(id) || failedIds_.count(id)) return;
    LoadMap[id] = std::make_shared<ThreadLoadPacket>(*this, id, IsImportId(id) ? 1 : 0, record, item, rowItem);
    LoadQueue.push_back(id);
}

void ThreadLoadManager::AddUseCount(int id) {
    if (!CheckIsHaveLoad(id)) return;
    if (PNGPacket* record = RecordOf(id)) ++record->useCount;
}

// The count before the decrement decides. With two users the first call takes 2 to 1 and returns
// false, the second takes 1 to 0, removes the id from HaveLoad and returns true. After that
// AddLoadEvent would queue the picture anew.
bool ThreadLoadManager::RemoveAndCheck(int id) {
    auto it = HaveLoad.find(id);
    if (it == HaveLoad.end()) return false;
    PNGPacket* record = RecordOf(id);
    if (!record) {
        HaveLoad.erase(it);
        return false;
    }
    const int before = record->useCount--;
    if (before != 1) return false;
    HaveLoad.erase(it);
    return true;
}

// ---- pools ----

std::shared_ptr<eng::Texture2D> ThreadLoadManager::NewTexture(int side) {
    auto t = eng::Texture2D::Create(side, side, eng::TextureFormat::ARGB32);
    if (t) t->setFilterMode(eng::FilterMode::Point);
    return t;
}

std::shared_ptr<eng::Texture2D> ThreadLoadManager::GetNormalTexture() {
    // Any width will do for a grey image, so the first pool with something in it is used, in the
    // order in which the widths were first seen. GetAimTexture, by contrast, takes only a pooled
    // texture of the exact width.
    for (int key : textureBackKey) {
        ThreadTextureList& pool = textureBackList.at(key);
        if (pool.GetCount() > 0) return pool.GetTexture();
    }
    return NewTexture(kNewTextureSide);
}

std::shared_ptr<eng::Texture2D> ThreadLoadManager::GetAimTexture(int size) {
    auto it = maskBackList.find(size);
    if (it != maskBackList.end() && it->second.GetCount() > 0) return it->second.GetTexture();
    return NewTexture(size);
}

void ThreadLoadManager::Pool(std::vector<int>& keys, std::map<int, ThreadTextureList>& pools,
                             std::shared_ptr<eng::Texture2D> texture) {
    if (!texture) return;
    const int width = texture->width();
    // A width is added to the keys only when its pool is new, so it is listed once and at(key) in
    // GetNormalTexture finds a pool for it. The width is read beforehand because the pointer is
    // moved away below.
    auto [it, made] = pools.try_emplace(width, width);
    if (made) keys.push_back(width);
    it->second.AddTexture(std::move(texture));
}

void ThreadLoadManager::AddTexture(std::shared_ptr<eng::Texture2D> texture) {
    Pool(textureBackKey, textureBackList, std::move(texture));
}

void ThreadLoadManager::AddMask(std::shared_ptr<eng::Texture2D> texture) {
    Pool(maskBackKey, maskBackList, std::move(texture));
}

// ---- parsed pictures ----

void ThreadLoadManager::AddParseItem(PNGPacket& packet) {
    // A picture already listed keeps its place, so the one released is the one added first, not
    // the one used least recently. With a limit of 15, the sixteenth picture pushes out the first.
    if (ParseMap.count(packet.PNGID)) return;
    ParseQueue.push_back(packet.PNGID);
    ParseMap[packet.PNGID] = &packet;
    if (static_cast<int>(ParseQueue.size()) <= ParseMaxNum) return;
    const int oldest = ParseQueue.front();
    eng::Log::info("Remove Parse Info :" + std::to_string(oldest));
    // Looked up again: an imported record may have gone since it was listed.
    PNGPacket* record = RecordOf(oldest);
    if (record && record == ParseMap[oldest]) record->RealeaseParseInfo();
    ParseMap.erase(oldest);
    ParseQueue.erase(ParseQueue.begin());
}

void ThreadLoadManager::ForceDeleteParseInfo(PNGPacket& packet) {
    auto it = ParseMap.find(packet.PNGID);
    // The address is compared as well as the id, so a different record with the same id cannot
    // remove an entry that is not its own.
    if (it == ParseMap.end() || it->second != &packet) return;
    packet.RealeaseParseInfo();
    ParseMap.erase(it);
    ParseQueue.erase(std::find(ParseQueue.begin(), ParseQueue.end(), packet.PNGID));
}

// ---- decoding at once ----

bool ThreadLoadManager::DecodeGray(int id, int picClass, const std::vector<std::uint8_t>& bytes,
                                   eng::Texture2D& into) {
    if (!bytes.empty() && into.LoadImage(bytes)) return true;
    // A grey image is made from the source: a damaged one is made again rather than losing the thumbnail.
    PngManager* store = PngManager::m_Instance();
    return store->RebuildGrayPNG(id, picClass) && into.LoadImage(store->ThreadLoadGrayPNG(id, picClass));
}

bool ThreadLoadManager::DecodeMask(const std::vector<std::uint8_t>& bytes, const eng::Texture2D& gray,
                                   eng::Texture2D& into) {
    // A layer of another size than the grey image would colour the wrong cells: it counts as missing, and
    // opening the picture writes it again from the progress.
    return !bytes.empty() && into.LoadImage(bytes) && into.width() == gray.width() && into.height() == gray.height();
}

void ThreadLoadManager::MainThreadLoadGrayAndMask(int id, int picClass) {
    // A queued id is left to its job. An id that is already loaded returns here without another
    // use being counted.
    if (CheckIsHaveLoad(id) || LoadMap.count(id)) return;
    PngManager* store = PngManager::m_Instance();
    PNGPacket* record = store->GetPacket(id, picClass);
    if (!record) {
        eng::Log::warning("thumbnail of picture " + std::to_string(id) + " not made: no such picture");
        return;
    }
    std::shared_ptr<eng::Texture2D> gray = GetNormalTexture();
    if (!gray || !DecodeGray(id, picClass, store->ThreadLoadGrayPNG(id, picClass), *gray)) {
        eng::Log::warning("thumbnail of picture " + std::to_string(id) + " not made: its grey image is unreadable");
        AddTexture(std::move(gray));
        return;
    }
    record->gray = gray;
    record->graySprite.reset();
    if (record->CheckIsHaveMaskPng()) {
        std::shared_ptr<eng::Texture2D> mask = GetAimTexture(gray->width());
        const std::vector<std::uint8_t> maskBytes = store->ThreadLoadMaskPNG(id, picClass);
        if (mask && DecodeMask(maskBytes, *gray, *mask)) {
            record->mask = mask;
            record->maskSprite.reset();
        } else {
            eng::Log::warning("thumbnail of picture " + std::to_string(id) +
                              " shown without its colours: its mask image is unreadable or of another size");
            AddMask(std::move(mask));
        }
    }
    record->CreateSprite();
    // This standing use keeps the thumbnail loaded: a row that adds one takes the count to 2, and
    // its RemoveAndCheck brings it back to 1 and returns false, so nothing is released.
    ++record->useCount;
    HaveLoad[id] = record;
}
