#pragma once
// Developer probes for test scenes: each tries one engine or toolkit feature by hand, mostly on desktop
// keys, and logs what it sees. Nothing in the game reaches them.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/camera_feed.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/scroll_rect.h"
#include "game/toolkit/UGUINONE_SuperBonus.h"

// Logs a span of whole days at start; key A starts a routine that stops itself.
class asd : public eng::Component {
public:
    static constexpr const char* kTypeName = "asd";
    void Start() override;
    void Update() override;
    eng::Routine a1();
    eng::Routine a2();
    eng::RoutineHandle c1;
    eng::RoutineHandle c2;
};

// Shows the first front camera (else the first camera) pixelated in blocks of MasacDeep on `image`,
// two seconds after start; S also limits it to 64 colours and freezes it, D goes live again, A logs
// the number of colours.
class cameraTextureUseTest : public eng::Component {
public:
    static constexpr const char* kTypeName = "cameraTextureUseTest";
    void Start() override;
    void Update() override;

    std::unique_ptr<eng::CameraFeed> texture;
    eng::Ref<eng::RawImage> image;
    std::shared_ptr<eng::Texture2D> texture2;
    eng::Ref<eng::RawImage> image2;
    std::shared_ptr<eng::Texture2D> textureBrige;
    bool isBegin = false;
    int MasacDeep = 4;
};

// A renders the main camera and then `uicamera` into one screen-sized picture and writes it to
// "Screenshot.png" of the persistent data folder.
class dddd : public eng::Component {
public:
    static constexpr const char* kTypeName = "dddd";
    void Update() override;
    static std::shared_ptr<eng::Texture2D> CaptureCamera(eng::Camera* camera, eng::Camera* camera2, eng::Rect rect);

    eng::Vec3 pos;
    eng::Ref<eng::Transform> tf;
    eng::Ref<eng::GameObject> target;
    eng::Ref<eng::Camera> uicamera;
};

class clickTest : public eng::Component {
public:
    static constexpr const char* kTypeName = "clickTest";
    void Click() {}
};

// A hand-written wait: the routine waits while timer is not below 0.
struct cort {
    float timer = 0.0f;
    bool keepWaiting() const { return timer >= 0.0f; }
};

class corTest : public eng::Component {
public:
    static constexpr const char* kTypeName = "corTest";
    void Start() override;
    void Update() override;
    eng::Routine Wait();
    std::shared_ptr<cort> temp;
};

// Logs the date-time 1551232858 seconds after 1970 at start.
class ddddd : public eng::Component {
public:
    static constexpr const char* kTypeName = "ddddd";
    void Start() override;
};

class eventTest : public eng::Component {
public:
    static constexpr const char* kTypeName = "eventTest";
    void Start() override;
    void Update() override;
    static void A();
    static void B();
    static void C();
    static void A1(int p1);
    std::vector<std::pair<int, std::function<void()>>> NormalEvent;  // (id, callback): A 0, B 1, C 2
    std::function<void()> gate;
};

// Turns its object towards the target at its own height, every frame.
class forwardTest : public eng::Component {
public:
    static constexpr const char* kTypeName = "forwardTest";
    void Update() override;
    eng::Ref<eng::GameObject> targetObj;
};

// The engine has no 2D trigger colliders; a caller that finds an overlap reports it here.
class rigitbodyTest : public eng::Component {
public:
    static constexpr const char* kTypeName = "rigitbodyTest";
    void OnTriggerEnter2D(const eng::GameObject* other);
};

// A slot reel over its own children; key J or Play spins from item 0 to item index.
class sbTest : public eng::Component {
public:
    static constexpr const char* kTypeName = "sbTest";
    void Start() override;
    void Update() override;
    void Play();
    float rate = 0.0f;
    float step = 0.48f;
    float sTime = 0.5f;
    int index = 7;
    float PlaySpeed = 1.0f;
    std::unique_ptr<UGUINONE_SuperBonus> reel;
};

// Key X moves its scroll view to the normalised position (1, 0).
class tttt : public eng::Component {
public:
    static constexpr const char* kTypeName = "tttt";
    void Update() override;
    eng::Ref<eng::ScrollRect> sr;
};

void RegisterDeveloperTestComponents();
