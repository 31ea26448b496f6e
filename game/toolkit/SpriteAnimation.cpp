/*
 * Plays named lists of sprite names over time and puts the current one on a display. An agent's
 * Run passes the time step to its SpriteAnimation, which forwards it to the motion last chosen
 * with ChangeMotion; the name that comes back reaches the agent's own Show only if it differs from
 * the last one. Show then fetches the sprite from the cache in SpriteManager or from one of the
 * two bundle managers. Motions have to be added before ChangeMotion can select them.
 */
#include "game/toolkit/SpriteAnimation.h"

#include "engine/assets/resources.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "game/frame/ABManager.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/ResourcesLoader.h"

SpriteAnimation::SpriteMotion::SpriteMotion(std::vector<std::string> pFrame, float pTime, bool pIsLoop,
                                            std::function<void()> pCallBack)
    : mFrames(std::move(pFrame)), m_DurationTime(pTime), m_IsLoop(pIsLoop), m_FinishCallBack(std::move(pCallBack)) {
    UpdateAverage();
}

SpriteAnimation::SpriteMotion::SpriteMotion(float pTime, bool pIsLoop, std::function<void()> pCallBack)
    : m_DurationTime(pTime), m_IsLoop(pIsLoop), m_FinishCallBack(std::move(pCallBack)) {}

// Has to run whenever the number of frames changes, because Run divides by this value to find the
// frame. An empty list gives 0 instead of a division by zero.
void SpriteAnimation::SpriteMotion::UpdateAverage() {
    mAverageTimePerFrame = mFrames.empty() ? 0.0f : m_DurationTime / static_cast<float>(mFrames.size());
}

void SpriteAnimation::SpriteMotion::AddFrame(const std::string& pFrame) {
    mFrames.push_back(pFrame);
    UpdateAverage();
}

void SpriteAnimation::SpriteMotion::Reset() {
    m_CurTime = 0.0f;
    m_IsFinish = false;
}

std::optional<std::string> SpriteAnimation::SpriteMotion::Run(float pDeltaTime) {
    if (mFrames.empty()) return std::nullopt;
    // A finished motion no longer advances its time and keeps its last frame until Reset.
    if (m_IsFinish) return mFrames.back();
    float t = m_CurTime + pDeltaTime;
    m_CurTime = t;
    if (t >= m_DurationTime) {
        if (m_IsLoop && m_DurationTime > 0.0f) {
            // The overshoot is carried into the next round so that a loop keeps its pace: with a
            // duration of 2 s, reaching 2.1 s continues at 0.1 s.
            t -= m_DurationTime;
            m_CurTime = t;
        } else {
            m_CurTime = m_DurationTime;
            if (m_FinishCallBack) m_FinishCallBack();
            m_IsFinish = true;
            t = m_CurTime;
        }
    }
    // Four frames over 2 s last 0.5 s each, so t = 1.2 gives index 2. Without a positive frame
    // time the last frame is taken.
    size_t k = mAverageTimePerFrame > 0.0f ? static_cast<size_t>(t / mAverageTimePerFrame) : mFrames.size() - 1;
    // At the very end of a motion t equals the duration and the division gives the frame count,
    // one past the last index.
    if (k >= mFrames.size()) k = mFrames.size() - 1;
    return mFrames[k];
}

void SpriteAnimation::AddMotion(const std::string& pMotionName, SpriteMotion pMotion) {
    // emplace leaves an existing motion in place, so adding a second one under the same name has
    // no effect.
    mMotions.emplace(pMotionName, std::move(pMotion));
}

void SpriteAnimation::AddMotion(const std::string& pMotionName, std::vector<std::string> pFrame, float pTime,
                                bool pIsLoop, std::function<void()> pCallBack) {
    AddMotion(pMotionName, SpriteMotion(std::move(pFrame), pTime, pIsLoop, std::move(pCallBack)));
}

// An unknown name leaves the current motion running. A known one starts again from time 0, even
// when it is already the current motion.
void SpriteAnimation::ChangeMotion(const std::string& pName) {
    auto it = mMotions.find(pName);
    if (it == mMotions.end()) return;
    m_CurMotion = pName;
    it->second.Reset();
}

std::optional<std::string> SpriteAnimation::Run(float pDeltaTime) {
    if (!m_CurMotion) return std::nullopt;
    auto it = mMotions.find(*m_CurMotion);
    return it == mMotions.end() ? std::nullopt : it->second.Run(pDeltaTime);
}

bool SpriteManager::Init(const ObjectList& pParas) {
    mSpriteList.clear();
    BaseManager<SpriteManager>::Init(pParas);
    return true;
}

void SpriteManager::LoadSprite(const std::string& pName) {
    if (mSpriteList.count(pName)) return;
    mSpriteList[pName] = ResourcesLoader::loadSprite(pName);
}

void SpriteManager::LoadSprite(const std::vector<std::string>& pNames) {
    for (const std::string& n : pNames) LoadSprite(n);
}

std::shared_ptr<eng::Sprite> SpriteManager::GetSpriteByName(const std::string& pName) {
    LoadSprite(pName);
    return mSpriteList[pName];
}

void SpriteManager::UnloadSprite(const std::string& pName) {
    auto it = mSpriteList.find(pName);
    if (it == mSpriteList.end()) return;
    // The cache gives up its own reference before the unused assets are unloaded; otherwise it
    // would still be holding the sprite at that point.
    mSpriteList.erase(it);
    ResourcesLoader::unLoadUnuseAsset();
}

void SpriteManager::CleanUp() {
    mSpriteList.clear();
    ResourcesLoader::unLoadUnuseAsset();
}

void AnimationAgentBase::Run(float pDeltaTime) {
    std::optional<std::string> name = m_Animation.Run(pDeltaTime);
    // Run can be called every frame at little cost, since neighbouring frames with the same name
    // cause a single fetch.
    if (!name || *name == m_CurSpriteName) return;
    m_CurSpriteName = *name;
    Show(*name);
}

void SRAnimationAgent::Show(const std::string& spriteName) {
    if (eng::SpriteRenderer* sr = m_Host.get()) sr->sprite = Single<SpriteManager>::m_Instance()->GetSpriteByName(spriteName);
}

void ImageAnimationAgent::Show(const std::string& spriteName) {
    if (eng::Image* img = m_Host.get()) img->setSprite(Single<SpriteManager>::m_Instance()->GetSpriteByName(spriteName));
}

void BundleImageAgent::AddExtraImage(const std::string& name, eng::Image* img) { mExtraMap.emplace(name, img); }

// The size is set after the sprite because the native size follows from the sprite shown. Images
// that are no longer there are skipped, the host as well as the extras.
void BundleImageAgent::Put(const std::shared_ptr<eng::Sprite>& sprite, bool nativeSize) {
    auto put = [&](eng::Image* img) {
        if (!img) return;
        img->setSprite(sprite);
        if (nativeSize) img->SetNativeSize();
    };
    put(m_Host.get());
    for (auto& [_, img] : mExtraMap) put(img.get());
}

void ImageAnimationAgentForAssetBundle::Show(const std::string& spriteName) {
    Put(Single<ABManager>::m_Instance()->GetResource<eng::Sprite>(mAssetBundleName, spriteName), false);
}

void ImageAnimationAgentForDependAB::Show(const std::string& spriteName) {
    Put(Single<ABManagerDepend>::m_Instance()->GetResource<eng::Sprite>(mAssetBundleName, spriteName), m_IsNativeSize);
}
