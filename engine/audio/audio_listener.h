#pragma once
// The scene's listener. Its volume and pause are global, as on the original engine: they apply to
// every voice of the shared mixer, whichever object carries the listener.
#include "engine/core/component.h"

namespace eng {

class AudioListener : public Component {
public:
    static float volume();
    static void setVolume(float volume);
    static bool pause();
    static void setPause(bool paused);

    static void registerType();
};

}  // namespace eng
