#pragma once
// The static hub between the app-tracking controller and the game: the hooks Global::InitAtt installs
// and the controller calls.
#include <functional>

class AttManager {
public:
    // Makes the controller.
    static void Init();
    // Asks for the system's tracking prompt (none on this platform).
    static void ShowAppleAttUI();

    static inline std::function<void()> InstanceGuidePanel;
    static inline std::function<void(bool)> AttEndCallback;
    static inline std::function<void()> CallGDPR;
};
