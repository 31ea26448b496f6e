#pragma once
// A flip-book: named motions, each a list of sprite names played over a duration, once or looping.
// n frames over d seconds show frame k from k*d/n on; a finished motion rests on its last frame. An
// agent binds an animation to a display and shows the current frame's sprite, fetched by name from
// its source only when the frame changes. A motion without frames shows nothing.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "game/frame/BaseManager.h"


class SpriteAnimation {
public:
    class SpriteMotion {
    public:
        SpriteMotion(std::vector<std::string> pFrame, float pTime, bool pIsLoop, std::function<void()> pCallBack = nullptr);
        SpriteMotion(float pTime, bool pIsLoop, std::function<void()> pCallBack = nullptr);
        void AddFrame(const std::string& pFrame);
        void BindCallBack(std::function<void()> pCallBack) { m_FinishCallBack = std::move(pCallBack); }
        void Reset();
        std::optional<std::string> Run(float pDeltaTime);

        std::vector<std::string> mFrames;
        float m_CurTime = 0.0f;
        float m_DurationTime = 0.0f;
        bool m_IsLoop = false;
        bool m_IsFinish = false;
        std::function<void()> m_FinishCallBack;
        float mAverageTimePerFrame = 0.0f;

    private:
        void UpdateAverage();
    };

    void AddMotion(const std::string& pMotionName, SpriteMotion pMotion);
    void AddMotion(const std::string& pMotionName, std::vector<std::string> pFrame, float pTime, bool pIsLoop,
                   std::function<void()> pCallBack = nullptr);
    void ChangeMotion(const std::string& pName);
    std::optional<std::string> Run(float pDeltaTime);

    std::map<std::string, SpriteMotion> mMotions;
    std::optional<std::string> m_CurMotion;
};

// Sprites from the built-in resources folder, by name, cached.
class SpriteManager : public BaseManager<SpriteManager> {
public:
    bool Init(const ObjectList& pParas) override;
    void LoadSprite(const std::string& pName);
    void LoadSprite(const std::vector<std::string>& pNames);
    std::shared_ptr<eng::Sprite> GetSpriteByName(const std::string& pName);
    void UnloadSprite(const std::string& pName);
    void CleanUp();

    std::map<std::string, std::shared_ptr<eng::Sprite>> mSpriteList;
};

// What every agent shares: the animation and the frame shown.
class AnimationAgentBase {
public:
    virtual ~AnimationAgentBase() = default;
    void AddMotion(const std::string& name, std::vector<std::string> frames, float time, bool loop,
                   std::function<void()> cb = nullptr) {
        m_Animation.AddMotion(name, std::move(frames), time, loop, std::move(cb));
    }
    void ChangeMotion(const std::string& pName) { m_Animation.ChangeMotion(pName); }
    void Run(float pDeltaTime);

    std::string m_CurSpriteName;
    SpriteAnimation m_Animation;

protected:
    virtual void Show(const std::string& spriteName) = 0;
};

class SRAnimationAgent : public AnimationAgentBase {
public:
    explicit SRAnimationAgent(eng::SpriteRenderer* host = nullptr) : m_Host(host) {}
    void BindImage(eng::SpriteRenderer* pHost) { m_Host = pHost; }
    eng::Ref<eng::SpriteRenderer> m_Host;

protected:
    void Show(const std::string& spriteName) override;
};

class ImageAnimationAgent : public AnimationAgentBase {
public:
    explicit ImageAnimationAgent(eng::Image* host = nullptr) : m_Host(host) {}
    void BindImage(eng::Image* pHost) { m_Host = pHost; }
    eng::Ref<eng::Image> m_Host;

protected:
    void Show(const std::string& spriteName) override;
};

// An image and extra images that show the same sprite of one bundle.
class BundleImageAgent : public AnimationAgentBase {
public:
    BundleImageAgent(eng::Image* host, std::string assetBundleName)
        : mAssetBundleName(std::move(assetBundleName)), m_Host(host) {}
    void BindImage(eng::Image* pHost) { m_Host = pHost; }
    // A name already present keeps its image.
    void AddExtraImage(const std::string& name, eng::Image* img);
    void RemovExtraImage(const std::string& name) { mExtraMap.erase(name); }
    void ClearExtra() { mExtraMap.clear(); }

    std::string mAssetBundleName;
    eng::Ref<eng::Image> m_Host;
    std::map<std::string, eng::Ref<eng::Image>> mExtraMap;

protected:
    void Put(const std::shared_ptr<eng::Sprite>& sprite, bool nativeSize);
};

// Sprites of one bundle of the earlier bundle loader, by the name it was loaded under.
class ImageAnimationAgentForAssetBundle : public BundleImageAgent {
public:
    using BundleImageAgent::BundleImageAgent;

protected:
    void Show(const std::string& spriteName) override;
};

// Sprites of one bundle of the bundle loader by key path.
class ImageAnimationAgentForDependAB : public BundleImageAgent {
public:
    using BundleImageAgent::BundleImageAgent;
    void SetNativeSize(bool isNativeSize) { m_IsNativeSize = isNativeSize; }
    void ChangeMotion(const std::string& pName, bool isNativeSize = true) {
        m_IsNativeSize = isNativeSize;
        AnimationAgentBase::ChangeMotion(pName);
    }

    bool m_IsNativeSize = false;

protected:
    void Show(const std::string& spriteName) override;
};
