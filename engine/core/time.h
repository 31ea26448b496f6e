#pragma once
// Frame time in single precision, as scripts read it. Only the world writes it, except captureFramerate:
// above 0, every frame advances game time by exactly 1 / captureFramerate seconds (before timeScale),
// whatever the real frame took, so that recorded frames are evenly spaced; 0 (the default) uses real time.

namespace eng {

struct Time {
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline float time = 0.0f;
    static inline float unscaledTime = 0.0f;
    static inline float realtimeSinceStartup = 0.0f;
    static inline float timeScale = 1.0f;
    static inline int frameCount = 0;
    static inline int captureFramerate = 0;
};

}  // namespace eng
