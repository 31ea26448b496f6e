#pragma once
// The thumbnail loader: one background thread reads "gray.png" and "mask.png" of a picture folder, the
// main thread decodes them one job step a frame into pooled textures. The loaded set keeps each decoded
// thumbnail with a use count, so rows and pages share it and the last user releases it. The manager also
// owns the texture pools and the list of pictures whose colouring data is parsed.
//
// Threads: the loader thread sees only the current job, the request code and the job's byte slots, all
// under mutex_; everything else is main-thread only.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/render/texture.h"
#include "game/frame/BaseManager.h"

class PNGPacket;
class unitItem;
class RowItem;

// One step of a load job: true when finished, false to be called again next frame.
using threadLoadStep = std::function<bool()>;

// Reusable textures of one width; the last one pushed is the first one taken.
class ThreadTextureList {
public:
    explicit ThreadTextureList(int width = 0) : size(width) {}
    int size;
    std::vector<std::shared_ptr<eng::Texture2D>> list;
    void AddTexture(std::shared_ptr<eng::Texture2D> texture) { list.push_back(std::move(texture)); }
    int GetCount() const { return static_cast<int>(list.size()); }
    // Null when empty.
    std::shared_ptr<eng::Texture2D> GetTexture();
};

class ThreadLoadManager;

// What the loader thread delivers for one file: the bytes, or a failed read.
struct ThreadLoadBytes {
    bool delivered = false;
    bool failed = false;
    std::vector<std::uint8_t> bytes;
};

// One thumbnail job for one picture id.
class ThreadLoadPacket {
public:
    ThreadLoadPacket(ThreadLoadManager& owner, int id, int picClass, PNGPacket* record, unitItem* item, RowItem* row);

    const int id;
    const int picClass;
    // The asker; kept for it, never read here.
    RowItem* rowItem = nullptr;
    unitItem* requestUI = nullptr;
    PNGPacket* AimPacket = nullptr;
    std::shared_ptr<eng::Texture2D> grayPNG;
    std::shared_ptr<eng::Texture2D> maskPNG;
    // Guarded by the manager's mutex.
    ThreadLoadBytes grayByte;
    ThreadLoadBytes maskByte;
    std::deque<threadLoadStep> stepQueue;

    // One step; true once every step is done and the cells were told.
    bool Update();
    // Set when the grey image could not be read or decoded: the job ends without a thumbnail.
    bool failed = false;

    bool GetGrayTexture();
    bool GetGrayByte();
    bool DealGrayTexture();
    bool GetNewMaskPNG();
    bool DealMaskPNG();

private:
    ThreadLoadManager& owner_;
};

class ThreadLoadManager : public BaseManager<ThreadLoadManager> {
public:
    static constexpr int ParseMaxNum = 15;
    static constexpr int RequestNone = 0;
    static constexpr int RequestGray = 3;
    static constexpr int RequestMask = 6;
    // Reads one file of a picture folder (mask false: "gray.png", true: "mask.png") on the loader thread;
    // empty bytes mean the read failed. A reader that throws ends the loader thread.
    using FileReader = std::function<std::vector<std::uint8_t>(int id, int picClass, bool mask)>;

    ThreadLoadManager();
    ~ThreadLoadManager() override;

    bool Init(const ObjectList& pParas) override;
    void Update(float SecTime) override;

    void AddLoadEvent(int id, unitItem* item, RowItem* rowItem);
    bool CheckIsHaveLoad(int id) const { return HaveLoad.count(id) != 0; }
    void AddUseCount(int id);
    // True when the last user let go; the caller then releases the record's textures.
    bool RemoveAndCheck(int id);
    int GetCurLoadQueueCount() const { return static_cast<int>(LoadQueue.size()); }

    std::shared_ptr<eng::Texture2D> GetNormalTexture();
    std::shared_ptr<eng::Texture2D> GetAimTexture(int size);
    void AddTexture(std::shared_ptr<eng::Texture2D> texture);
    void AddMask(std::shared_ptr<eng::Texture2D> texture);

    void AddParseItem(PNGPacket& packet);
    void ForceDeleteParseInfo(PNGPacket& packet);

    // Decodes a grey image into `into`; one that is missing or does not decode is made again from the
    // picture's source first (main thread).
    bool DecodeGray(int id, int picClass, const std::vector<std::uint8_t>& bytes, eng::Texture2D& into);
    // Decodes a coloured layer into `into`; false when it is missing, does not decode or is not the grey
    // image's size.
    static bool DecodeMask(const std::vector<std::uint8_t>& bytes, const eng::Texture2D& gray, eng::Texture2D& into);
    // Decodes one thumbnail at once on the calling thread and counts one use that is never given back.
    void MainThreadLoadGrayAndMask(int id, int picClass);

    // One pass of the loader thread: serves the pending request of the current job. Public so that tests
    // can run the thread's work in step with the frames.
    void LoadThreadPass();
    // Replaces the file reader (tests); set before Init.
    void SetFileReader(FileReader reader) { reader_ = std::move(reader); }
    bool IsLoadThreadAlive() const { return threadAlive_; }
    // Ends the loader thread after the read in progress (the data erase stops it before deleting).
    void StopLoadThread();

    // Raises a load request for the current job (RequestGray or RequestMask).
    void RaiseRequest(int code);
    // Raises the grey request again when none is pending (a request may have been served for nothing).
    void RaiseGrayIfIdle();
    // Reads a slot of a job under the mutex.
    ThreadLoadBytes TakeBytes(ThreadLoadPacket& job, bool mask);
    bool HasBytes(const ThreadLoadPacket& job, bool mask) const;
    // The record of an id: imported from Global::impPicIdBoard up, else catalogue; null when gone.
    static PNGPacket* RecordOf(int id);

    std::vector<int> LoadQueue;
    std::map<int, std::shared_ptr<ThreadLoadPacket>> LoadMap;
    std::map<int, PNGPacket*> HaveLoad;
    std::vector<int> textureBackKey;
    std::map<int, ThreadTextureList> textureBackList;
    std::vector<int> maskBackKey;
    std::map<int, ThreadTextureList> maskBackList;
    std::vector<int> ParseQueue;
    std::map<int, PNGPacket*> ParseMap;

    // Guarded by mutex_.
    int curThreadId = RequestNone;
    std::shared_ptr<ThreadLoadPacket> cuLoadPacket;

private:
    void StartLoadThread();
    void LoadThreadMain();
    void FinishJob(int id, const std::shared_ptr<ThreadLoadPacket>& job);
    static void Pool(std::vector<int>& keys, std::map<int, ThreadTextureList>& pools,
                     std::shared_ptr<eng::Texture2D> texture);
    static std::shared_ptr<eng::Texture2D> NewTexture(int side);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread loadThread;
    std::atomic<bool> threadAlive_{false};
    bool stopThread_ = false;  // guarded by mutex_
    FileReader reader_;
    // Pictures whose grey image could not be read or decoded this run: never asked for again.
    std::set<int> failedIds_;
};
