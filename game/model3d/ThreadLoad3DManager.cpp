/*
 * Turns queued model ids into thumbnails, one small step per frame. Update runs the head job's
 * steps on the main thread; a step that must wait returns false and is tried again next frame
 * until the job's isFinish is set, by the worker after a file read or by the break-up callback.
 * After the last step FinishJob renders the thumbnail and files the id as loaded or failed. The
 * queue and the job map must hold the same ids, and a read result is handed over through isFinish,
 * so the request for the next file may go out only after the last result was taken.
 */
#include "game/model3d/ThreadLoad3DManager.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/render_texture.h"
#include "game/model3d/DudiRuz3DManager.h"
#include "game/state/LocalizationManager.h"

namespace {
// The worker looks for a request at this interval. Raising one does not wake it, so a read can
// start about 20 ms late.
constexpr auto kThreadPoll = std::chrono::milliseconds(20);

DudiRuz3DManager* Models() { return DudiRuz3DManager::m_Instance(); }
}  // namespace

// ---- one job ----

Threadload3DPacket::Threadload3DPacket(ThreadLoad3DManager& owner, int modelId) : id(modelId), owner_(owner) {
    // The order matters: the import needs the file's bytes, the break-up needs the imported model,
    // and from BreakMode on a step raises the request that the following step waits for.
    stepQueue.push_back([this] { return LoadVoxelFile(); });
    stepQueue.push_back([this] { return VoxelFileCheck(); });
    stepQueue.push_back([this] { return BreakMode(); });
    stepQueue.push_back([this] { return LoadColorData(); });
    stepQueue.push_back([this] { return LoadGMTOVM(); });
    stepQueue.push_back([this] { return LoadColorList(); });
}

// The result is true only on the call after the last step, so ending a job takes one frame more
// than its steps. A step that returns false stays at the front and runs again.
bool Threadload3DPacket::Update() {
    if (stepQueue.empty()) return true;
    if (stepQueue.front()()) {
        // A failed step drops the remaining ones; the next call then finds the queue empty and
        // reports the end.
        if (failed)
            stepQueue.clear();
        else
            stepQueue.pop_front();
    }
    return false;
}

bool Threadload3DPacket::LoadVoxelFile() {
    voxelFile = owner_.ReadVoxel(id);
    owner_.TakeFinish(*this);
    if (voxelFile.empty()) {
        eng::Log::warning("model " + std::to_string(id) + " not loaded: its file cannot be read");
        failed = true;
    }
    return true;
}

bool Threadload3DPacket::VoxelFileCheck() {
    DudiRuz3DManager* models = Models();
    // A refused file is logged by the import itself.
    const bool imported = models->LoadVoxelFile(id, voxelFile);
    // The import is done with the bytes, and shrink_to_fit asks for their memory back while the
    // job waits on.
    voxelFile.clear();
    voxelFile.shrink_to_fit();
    if (!imported) {
        failed = true;
        return true;
    }
    // The show model is drawn only by the thumbnail render.
    if (ModelPacket* p = models->GetModelPacket(id)) p->HideUIModel();
    // An old finish mark is cleared before the break-up begins. Done afterwards, it could wipe the
    // mark of a callback that ran at once, and BreakMode would wait forever.
    owner_.TakeFinish(*this);
    // The callback holds only a weak pointer, so it neither keeps a dropped job alive nor touches
    // one that is gone.
    std::weak_ptr<Threadload3DPacket> weak = weak_from_this();
    models->BeginBreakUp(id, [weak, &owner = owner_](bool done) {
        std::shared_ptr<Threadload3DPacket> job = weak.lock();
        if (!job) return;
        if (!done) {
            eng::Log::warning("model " + std::to_string(job->id) + " not loaded: its break-up did not run");
            job->failed = true;
        }
        // This runs after a failed break-up too: failed is set first, then the wait ends, so
        // BreakMode sees both.
        owner.FinishCurPacketStep();
    });
    return true;
}

bool Threadload3DPacket::BreakMode() {
    if (!owner_.TakeFinish(*this)) return false;
    // After a failure no request is raised, since Update is about to drop the steps that would
    // wait for it.
    if (!failed) owner_.RaiseRequest(ThreadLoad3DManager::RequestColor);
    return true;
}

namespace {

// A read map goes into the record unless the record has one already: a game of the model made it
// from the same files, and what it painted since is newer than they are.
template <class Map>
void TakeRead(std::optional<Map>& read, std::optional<Map>& field, bool& loaded) {
    if (read && !field) {
        field = std::move(read);
        loaded = true;
    }
    // A map the record did not need is dropped here instead of staying with the job.
    read.reset();
}

}  // namespace

bool Threadload3DPacket::LoadColorData() {
    // Once TakeFinish returns true the worker has stored its result and no request is pending, so
    // read can be used here without the lock. That holds only until RaiseRequest, which therefore
    // comes last.
    if (!owner_.TakeFinish(*this)) return false;
    if (ModelPacket* p = Models()->GetModelPacket(id)) TakeRead(read.color, p->cubeDataList, p->isHaveLoadCubeDataList);
    owner_.RaiseRequest(ThreadLoad3DManager::RequestGMTOVM);
    return true;
}

bool Threadload3DPacket::LoadGMTOVM() {
    if (!owner_.TakeFinish(*this)) return false;
    if (ModelPacket* p = Models()->GetModelPacket(id))
        TakeRead(read.gmtvm, p->gameModeToVoxModeList, p->isHaveLoadGMTOVM);
    owner_.RaiseRequest(ThreadLoad3DManager::RequestColorList);
    return true;
}

bool Threadload3DPacket::LoadColorList() {
    if (!owner_.TakeFinish(*this)) return false;
    if (ModelPacket* p = Models()->GetModelPacket(id)) TakeRead(read.colorList, p->colorList, p->isHaveLoadColorList);
    Models()->ParseShowStepInfo(id);
    return true;
}

// ---- the manager ----

ThreadLoad3DManager::ThreadLoad3DManager() {
    // This default reader runs on the worker thread. It returns its result through into and leaves
    // the model's record alone.
    reader_ = [](int id, int request, ModelProgressRead& into) {
        const DudiRuz3DManager* models = Models();
        if (request == RequestColor)
            into.color = models->ReadColor(id);
        else if (request == RequestGMTOVM)
            into.gmtvm = models->ReadGMTOVM(id);
        else if (request == RequestColorList)
            into.colorList = models->ReadColorList(id);
    };
    voxelSource_ = [](int id) { return Models()->LoadVoxel(id); };
}

// The worker uses the mutex, the reader and the current job, so it must be joined before these
// members are destroyed.
ThreadLoad3DManager::~ThreadLoad3DManager() { StopLoadThread(); }

bool ThreadLoad3DManager::Init(const ObjectList& pParas) {
    if (eng::GameObject* obj = eng::World::current().findByName("UIModeCamera"))
        uiModeCamera = obj->GetComponent<eng::Camera>();
    if (!uiModeCamera) eng::Log::error("the main scene has no UIModeCamera; model thumbnails stay empty");
    // The camera renders square targets only, so its aspect is 1.
    StartLoadThread();
    return BaseManager<ThreadLoad3DManager>::Init(pParas);
}

void ThreadLoad3DManager::StartLoadThread() {
    // A second Init keeps the running thread; assigning to a std::thread that is still joinable
    // would end the program.
    if (loadThread_.joinable()) return;
    loadThread_ = std::thread([this] { LoadThreadMain(); });
}

void ThreadLoad3DManager::StopLoadThread() {
    {
        // The flag changes under the lock, so the worker cannot miss it between testing it and
        // going to sleep. The join then waits for a file read that is still running.
        std::lock_guard<std::mutex> lock(mutex_);
        stopThread_ = true;
    }
    wake_.notify_all();
    if (loadThread_.joinable()) loadThread_.join();
}

void ThreadLoad3DManager::LoadThreadMain() {
    for (;;) {
        LoadThreadPass();
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, kThreadPoll, [this] { return stopThread_; })) break;
    }
}

void ThreadLoad3DManager::LoadThreadPass() {
    std::shared_ptr<Threadload3DPacket> job;
    int code = RequestNone;
    {
        // The job and the code are copied under the lock and the file is read without it, so a
        // slow read does not hold up the frame. The shared pointer keeps the job alive even if the
        // main thread drops it meanwhile.
        std::lock_guard<std::mutex> lock(mutex_);
        job = curLoadPacket;
        code = curRequest;
    }
    if (!job || code == RequestNone) return;
    ModelProgressRead got;
    try {
        reader_(job->id, code, got);
    } catch (const std::exception& e) {
        // The model shows with what the other files hold; the wait still ends.
        eng::Log::warning("progress of model " + std::to_string(job->id) + " not read: " + e.what());
    } catch (...) {
        eng::Log::warning("progress of model " + std::to_string(job->id) + " not read");
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (got.color) job->read.color = std::move(got.color);
    if (got.gmtvm) job->read.gmtvm = std::move(got.gmtvm);
    if (got.colorList) job->read.colorList = std::move(got.colorList);
    // Only the request just served is cleared; one raised during the read stays pending for the
    // next pass.
    if (curRequest == code) curRequest = RequestNone;
    // The mark is set even when the reader threw or found nothing, as the main thread's step would
    // otherwise wait without end. It shares one lock with the results, so a finished job has them
    // in place.
    job->isFinish = true;
}

void ThreadLoad3DManager::RaiseRequest(int code) {
    // The code and the cleared mark change under one lock, so the worker cannot finish the new
    // request before the old mark is gone.
    std::lock_guard<std::mutex> lock(mutex_);
    curRequest = code;
    if (curLoadPacket) curLoadPacket->isFinish = false;
}

// Testing and clearing are one action, so one finish ends one wait and cannot let a later step
// through.
bool ThreadLoad3DManager::TakeFinish(Threadload3DPacket& job) {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool finished = job.isFinish;
    job.isFinish = false;
    return finished;
}

void ThreadLoad3DManager::FinishCurPacketStep() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (curLoadPacket) curLoadPacket->isFinish = true;
}

void ThreadLoad3DManager::Update(float SecTime) {
    (void)SecTime;
    if (!LoadQueue.empty()) {
        const int id = LoadQueue.front();
        // The lookup throws if a queued id has no job, which is why the code that changes
        // LoadQueue changes LoadMap with it. The local pointer also keeps the job alive while
        // FinishJob erases it from the map.
        std::shared_ptr<Threadload3DPacket> job = LoadMap.at(id);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // When another job comes to the head, a request left from the one before is cancelled,
            // so the worker does not serve it for the wrong model.
            if (curLoadPacket != job) {
                curLoadPacket = job;
                curRequest = RequestNone;
            }
        }
        if (job->Update()) FinishJob(id, job);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // With nothing queued the last job is let go, and its memory with it.
        curLoadPacket.reset();
        curRequest = RequestNone;
    }
    if (needRenderModel.empty()) return;
    // Ten idle frames raise the count from 0 to 10 and the eleventh renders. Frames spent on
    // loading neither add to the count nor reset it, and it starts over for the next waiting
    // model.
    if (refreshCount < RefreshWait) {
        ++refreshCount;
        return;
    }
    const int id = needRenderModel.front();
    needRenderModel.pop_front();
    refreshCount = 0;
    // A model released meanwhile is not loaded again for this.
    ModelPacket* p = Models()->GetModelPacket(id);
    if (!p || !p->isLoaded) return;
    // Play changed the record's maps (a first game made them): the show model takes the new colours.
    p->PaintShowModel();
    RenderModel(id);
}

void ThreadLoad3DManager::FinishJob(int id, const std::shared_ptr<Threadload3DPacket>& job) {
    // A job whose steps went well still fails if its thumbnail cannot be rendered.
    if (!job->failed && RenderModel(id)) {
        HaveLoad.insert(id);
    } else {
        // The tiles keep their empty look; what the job made goes back.
        failedIds_.insert(id);
        if (ModelPacket* p = Models()->GetModelPacket(id)) p->RealeasePNG();
    }
    LoadMap.erase(id);
    // The finished job is the head, so the first entry is the one to remove.
    LoadQueue.erase(LoadQueue.begin());
}

void ThreadLoad3DManager::AddLoadEvent(int id) {
    // Ids already loaded, queued or failed are ignored, so callers may ask repeatedly. A model
    // without a record is not marked as failed and can be asked for again later.
    if (CheckIsHaveLoad(id) || LoadMap.count(id) || failedIds_.count(id)) return;
    if (!Models()->GetModelPacket(id)) return;
    LoadMap[id] = std::make_shared<Threadload3DPacket>(*this, id);
    LoadQueue.push_back(id);
}

void ThreadLoad3DManager::AddUseCount(int id) {
    if (!CheckIsHaveLoad(id)) return;
    if (ModelPacket* p = Models()->GetModelPacket(id)) ++p->useCount;
}

bool ThreadLoad3DManager::RemoveAndCheck(int id) {
    auto it = HaveLoad.find(id);
    if (it == HaveLoad.end()) return false;
    ModelPacket* p = Models()->GetModelPacket(id);
    if (!p) {
        HaveLoad.erase(it);
        return false;
    }
    // The test is on the count before the decrease: going from 2 to 1 gives false, going from 1 to
    // 0 gives true and takes the id out of the loaded set.
    const int before = p->useCount--;
    if (before != 1) return false;
    HaveLoad.erase(it);
    return true;
}

// The head is kept whatever the range says, as its steps may be half done. Dropped jobs have not
// started and are not marked as failed, so AddLoadEvent can queue them again.
void ThreadLoad3DManager::QueueOptimize(const std::set<int>& useRange) {
    if (LoadQueue.size() < 2) return;
    std::vector<int> kept{LoadQueue.front()};
    for (std::size_t i = 1; i < LoadQueue.size(); ++i) {
        const int id = LoadQueue[i];
        if (useRange.count(id))
            kept.push_back(id);
        else
            LoadMap.erase(id);
    }
    LoadQueue = std::move(kept);
}

// With the queue 4, 7, 9, 12 and the ids 12, 9, 5, 12 the result is 4, 12, 9, 7: the head stays, 5
// is not queued, and the second 12 is skipped as a duplicate.
void ThreadLoad3DManager::BringForward(const std::vector<int>& ids) {
    if (LoadQueue.size() < 2) return;
    std::vector<int> front;
    for (int id : ids)
        if (id != LoadQueue.front() && LoadMap.count(id) && std::find(front.begin(), front.end(), id) == front.end())
            front.push_back(id);
    if (front.empty()) return;
    std::vector<int> queue{LoadQueue.front()};
    queue.insert(queue.end(), front.begin(), front.end());
    for (std::size_t i = 1; i < LoadQueue.size(); ++i)
        if (std::find(front.begin(), front.end(), LoadQueue[i]) == front.end()) queue.push_back(LoadQueue[i]);
    LoadQueue = std::move(queue);
}

// The id only waits here; Update drops it if the model is not loaded by the time its turn comes.
void ThreadLoad3DManager::ReadyForRenderModel(int id) { needRenderModel.push_back(id); }

// The texture is destroyed, not kept for reuse, so nothing may show it any more.
void ThreadLoad3DManager::PushTexture(std::shared_ptr<eng::Texture> texture) {
    eng::Object::DestroyAsset(texture.get());
}

float ThreadLoad3DManager::CameraDistance(int id) {
    const std::string cell = LocalizationManager::m_Instance()->GetDataByDictionary("modeldis", std::to_string(id), 1);
    char* end = nullptr;
    const long v = std::strtol(cell.c_str(), &end, 10);
    // Text without a leading number falls back to -60. Otherwise the leading whole number counts,
    // so "-75.5" gives -75.
    if (cell.empty() || end == cell.c_str()) {
        eng::Log::warning("modeldis has no camera distance for model " + std::to_string(id) + "; -60 taken");
        return -60.0f;
    }
    return static_cast<float>(v);
}

bool ThreadLoad3DManager::RenderModel(int id) {
    eng::Log::info("RenderModel:" + std::to_string(id));
    ModelPacket* p = Models()->GetModelPacket(id);
    eng::Camera* camera = uiModeCamera.get();
    // These checks and the one for the render target come before the camera, the tiles or the
    // record are touched, which is what leaves everything unchanged on failure.
    if (!p || !p->showModel || !p->showModel->mObj || !camera) {
        eng::Log::warning("thumbnail of model " + std::to_string(id) + " not made: " +
                          (camera ? "the model has no show model" : "there is no thumbnail camera"));
        return false;
    }
    // The active target is remembered and put back below, because ReadPixels copies from whichever
    // target is active.
    eng::RenderTexture* previous = eng::RenderTexture::active();
    std::shared_ptr<eng::RenderTexture> target = eng::RenderTexture::GetTemporary(ThumbnailSide, ThumbnailSide, 32);
    std::shared_ptr<eng::Texture2D> texture =
        eng::Texture2D::Create(ThumbnailSide, ThumbnailSide, eng::TextureFormat::ARGB32);
    if (!target || !texture) {
        eng::Log::warning("thumbnail of model " + std::to_string(id) + " not made: no render target");
        if (target) eng::RenderTexture::ReleaseTemporary(target);
        return false;
    }
    target->setFilterMode(eng::FilterMode::Point);
    camera->setTargetTexture(target);
    eng::RenderTexture::setActive(target.get());
    eng::Transform* t = camera->transform();
    eng::Vec3 at = t->localPosition();
    // Only the depth is set per model; x and y stay as they were.
    at.z = CameraDistance(id);
    t->setLocalPosition(at);
    p->ShowUIModel();
    camera->Render();
    texture->setFilterMode(eng::FilterMode::Point);
    texture->ReadPixels(eng::Rect(0, 0, ThumbnailSide, ThumbnailSide), 0, 0);
    texture->Apply();
    eng::RenderTexture::setActive(previous);
    // The camera lets go of the target before it returns to the pool, where another user could
    // receive it.
    camera->setTargetTexture(nullptr);
    eng::RenderTexture::ReleaseTemporary(target);

    p->ParseModelToUI(texture);
    p->HideUIModel();
    // The old thumbnail is destroyed only now that the tiles have the new one. On a first load
    // there is none.
    if (p->uiTexture && p->uiTexture != texture) PushTexture(p->uiTexture);
    p->uiTexture = texture;
    p->SetLoaded();
    return true;
}
