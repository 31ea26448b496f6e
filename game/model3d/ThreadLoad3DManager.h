#pragma once
// The model loader: one job per model that a 3D tile wants to show. A job imports the model's .vox
// file into its show model, breaks it up into unit faces, has the worker thread read the three progress
// files, paints the show model with the player's colours, and then the main thread renders it off screen
// into a 512 x 512 thumbnail for the model's tiles. One job step a frame; after a model game the model
// is rendered again once the queue has been idle for 10 frames.
//
// Threads: the worker sees only the current job, the request code, the job's isFinish and what it read,
// all under mutex_; the queue, the job map, the loaded set and the re-render queue are main-thread only.
// The worker never writes a model's record: the main thread takes what it read into the record at the
// job's next step, and only where the record has nothing yet (a game of the model that started
// meanwhile made, and may have painted, its own).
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

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "game/frame/BaseManager.h"
#include "game/home/ThreadLoadManager.h"
#include "game/model3d/ModelPacket.h"

class ThreadLoad3DManager;

// The progress files of a model as the worker read them; a file missing or refused stays empty.
struct ModelProgressRead {
    std::optional<CubeDataMap> color;      // "drawColor.txt"
    std::optional<CubeFaceMap> gmtvm;      // "gmtvm.txt"
    std::optional<ColorTable> colorList;  // "colorList.txt"
};

// One load job: its six steps, the model file's bytes and the end of the running wait.
class Threadload3DPacket : public std::enable_shared_from_this<Threadload3DPacket> {
public:
    Threadload3DPacket(ThreadLoad3DManager& owner, int id);

    const int id;
    std::deque<threadLoadStep> stepQueue;
    std::vector<std::uint8_t> voxelFile;
    // Guarded by the manager's mutex.
    bool isFinish = false;
    ModelProgressRead read;
    // The model could not be made ready (unreadable or refused file, failed break-up): the job ends
    // without a thumbnail.
    bool failed = false;

    // One step; true once no step is left.
    bool Update();

    bool LoadVoxelFile();
    bool VoxelFileCheck();
    bool BreakMode();
    bool LoadColorData();
    bool LoadGMTOVM();
    bool LoadColorList();

private:
    ThreadLoad3DManager& owner_;
};

class ThreadLoad3DManager : public BaseManager<ThreadLoad3DManager> {
public:
    static constexpr int RequestNone = 0;
    static constexpr int RequestColor = 1;
    static constexpr int RequestGMTOVM = 2;
    static constexpr int RequestColorList = 3;
    static constexpr int ThumbnailSide = 512;
    // Idle frames before a queued re-render happens (at the next one).
    static constexpr int RefreshWait = 10;
    // Reads one progress file of a model on the worker (request 1 to 3) into `into`.
    using FileReader = std::function<void(int id, int request, ModelProgressRead& into)>;
    // The bytes of a model's .vox file (its bundle); empty when it cannot be read.
    using VoxelSource = std::function<std::vector<std::uint8_t>(int id)>;

    ThreadLoad3DManager();
    ~ThreadLoad3DManager() override;

    bool Init(const ObjectList& pParas) override;
    void Update(float SecTime) override;

    void AddLoadEvent(int id);
    bool CheckIsHaveLoad(int id) const { return HaveLoad.count(id) != 0; }
    void AddUseCount(int id);
    // True when the last user let go; the caller then releases the model (ModelPacket::RealeasePNG).
    bool RemoveAndCheck(int id);
    // Drops queued jobs whose model is not in useRange; the head job stays.
    void QueueOptimize(const std::set<int>& useRange);
    // Moves the queued jobs of these models, in this order, right behind the head job (which may be
    // running and stays); models not queued are skipped and the other jobs keep their order.
    void BringForward(const std::vector<int>& ids);
    void ReadyForRenderModel(int id);
    // Ends the current job's wait.
    void FinishCurPacketStep();
    void PushTexture(std::shared_ptr<eng::Texture> texture);
    // Renders the model's thumbnail; false (one log line, nothing changed) when it cannot.
    bool RenderModel(int id);
    int GetCurLoadQueueCount() const { return static_cast<int>(LoadQueue.size()); }
    // The thumbnail camera's local z for a model: "modeldis", column 1.
    static float CameraDistance(int id);

    // One pass of the worker: serves the pending request of the current job. Public so that tests can
    // run the worker's work in step with the frames.
    void LoadThreadPass();
    // Replaces the progress-file reader (tests); set before Init.
    void SetFileReader(FileReader reader) { reader_ = std::move(reader); }
    void SetVoxelSource(VoxelSource source) { voxelSource_ = std::move(source); }
    std::vector<std::uint8_t> ReadVoxel(int id) const { return voxelSource_(id); }
    // Raises a request for the current job and clears its isFinish.
    void RaiseRequest(int code);
    // Takes the current job's isFinish: true (and cleared) when its wait has ended.
    bool TakeFinish(Threadload3DPacket& job);

    std::vector<int> LoadQueue;
    std::map<int, std::shared_ptr<Threadload3DPacket>> LoadMap;
    std::set<int> HaveLoad;
    std::deque<int> needRenderModel;
    int refreshCount = 0;
    eng::Ref<eng::Camera> uiModeCamera;

    // Guarded by mutex_.
    int curRequest = RequestNone;
    std::shared_ptr<Threadload3DPacket> curLoadPacket;

private:
    void StartLoadThread();
    void StopLoadThread();
    void LoadThreadMain();
    void FinishJob(int id, const std::shared_ptr<Threadload3DPacket>& job);
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread loadThread_;
    bool stopThread_ = false;  // guarded by mutex_
    FileReader reader_;
    VoxelSource voxelSource_;
    // Models that could not be made ready this run: never asked for again.
    std::set<int> failedIds_;
};
