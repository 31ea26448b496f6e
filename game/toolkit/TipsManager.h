#pragma once
// Toasts: a short text on the toast layer "Canvas/TipsRoot" that rises, fades out and is destroyed.
// Made from the template "tips" (a canvas group on its root, a text child "des") of bundle
// "single/ui/tips". A new toast removes the older ones unless asked not to. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/canvas_group.h"
#include "game/frame/BaseManager.h"
#include "game/toolkit/clTimerBetweenValue.h"

class TipsManager : public BaseManager<TipsManager> {
public:
    // One toast: its instance, rising over `time` and fading over the last (1 - beginRate) of it.
    class TipsUnit {
    public:
        TipsUnit(eng::GameObject* _obj, const std::string& content, float time, float beginPos, float endPos,
                 float beginAlpha, float endAlpha, float _alphaBeginRate);

        eng::Ref<eng::GameObject> obj;
        eng::Ref<eng::CanvasGroup> cg;
        clTimerBetweenValue pos;
        clTimerBetweenValue alpha;
        float AlphaBeginRate = 0.0f;

        // One frame; true when the toast is done (or its object is gone).
        bool Run(float SecTime);
        // Destroys the instance at once.
        void Realease();
    };

    TipsManager() = default;

    std::shared_ptr<eng::GameObject> prefab;
    std::string abName = "ui/tips";
    std::string prefabPath = "ui/tips";
    eng::Ref<eng::GameObject> tipsRoot;
    std::vector<std::unique_ptr<TipsUnit>> tipsList;  // oldest first

    bool Init(const ObjectList& pParas) override;
    // Without a template (its bundle missing) nothing is shown; that was logged at Init.
    void Add(const std::string& content, float time = 1.2f, bool isRemoveOther = true, float beginPos = -60.0f,
             float endPos = 60.0f, float beginAlpha = 1.0f, float endAlpha = 0.0f, float beginRate = 0.8f);
    void Update(float SecTime) override;
    void Clear();
};
