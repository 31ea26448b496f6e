#pragma once
// Frame time in single precision, as scripts read it. Only the world writes it.

namespace eng {

struct Time {
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline float time = 0.0f;
    static inline float unscaledTime = 0.0f;
    static inline float realtimeSinceStartup = 0.0f;
    static inline float timeScale = 1.0f;
    static inline int frameCount = 0;
};

}  // namespace eng
