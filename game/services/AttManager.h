#pragma once
// The app-tracking controller. On this platform no tracking prompt exists, so the controller only
// lets the consent page open: it calls CallGDPR once, at the first frame whose frame count is a
// positive multiple of 60.
#include <functional>

#include "engine/core/core.h"

class AttManager : public eng::Component {
public:
    static void Init();
    static inline std::function<void()> InstanceGuidePanel;
    static inline std::function<void(bool)> AttEndCallback;
    static inline std::function<void()> CallGDPR;

    void Update() override;

private:
    bool called_ = false;
    static inline eng::Ref<AttManager> instance_;
};
