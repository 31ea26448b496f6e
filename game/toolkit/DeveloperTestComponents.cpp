/*
 * Small components that try out engine and game features, mostly by logging or on a key press,
 * with no calls between them. Keys are shared: A is read by asd, cameraTextureUseTest and dddd,
 * and S and D by eventTest and cameraTextureUseTest, so one press reaches each of them that is
 * active. The camera test has the longest path: Start opens a camera and queues a task, the task
 * makes the texture, and Update then fills it from the camera's frames.
 */
#include "game/toolkit/DeveloperTestComponents.h"

#include <string>

#include "engine/core/datetime.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/files.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "game/frame/TimeTaskManager.h"
#include "game/toolkit/ExtensionColor.h"
#include "game/toolkit/Extension.h"

void asd::Start() {
    const auto a = *eng::DateTime::fromParts(2017, 11, 12, 9, 30, 0, 0, eng::DateTimeKind::Local);
    const auto b = *eng::DateTime::fromParts(2017, 11, 11, 7, 23, 0, 0, eng::DateTimeKind::Local);
    // The two times lie 1 day, 2 hours and 7 minutes apart; only days() of that is logged.
    eng::Log::info("days " + std::to_string((a - b).days()));
}

void asd::Update() {
    if (!eng::Input::GetKeyDown(eng::KeyCode::A)) return;
    eng::Log::info("Begin");
    c1 = StartCoroutine(a1());
}

eng::Routine asd::a1() {
    // c1 gets its value when StartCoroutine returns, so the routine waits a frame before it uses
    // c1 to stop itself.
    co_await eng::NextFrame{};
    StopCoroutine(c1);  // stops itself: the rest never runs
    co_await eng::WaitSeconds{3.0f};
    eng::Log::info("a1");
}

eng::Routine asd::a2() {
    co_await eng::WaitSeconds{1.5f};
    StopCoroutine(c1);
    eng::Log::info("a2");
}

void corTest::Start() {
    temp = std::make_shared<cort>();
    temp->timer = 5.0f;
    StartCoroutine(Wait());
}

eng::Routine corTest::Wait() {
    eng::Log::info("begin");
    // The copy keeps the object alive for the wait even if temp is replaced, and shares the timer
    // that Update counts down.
    std::shared_ptr<cort> w = temp;
    // Awaited as a named local: g++ 12 would destroy a temporary awaiter holding the lambda twice.
    eng::WaitUntil until([w] { return !w->keepWaiting(); });
    co_await until;
    eng::Log::info("end");
}

void corTest::Update() {
    if (temp) temp->timer -= eng::Time::deltaTime;
}

void ddddd::Start() {
    // The logged text depends on the machine's time zone.
    eng::Log::info(eng::Clock::toLocal(eng::DateTime::fromUnixSeconds(1551232858.0)).toString());
}

void eventTest::A() { eng::Log::info("A"); }
void eventTest::B() { eng::Log::info("B"); }
void eventTest::C() { eng::Log::info("C"); }
void eventTest::A1(int) { eng::Log::info("A1"); }

void eventTest::Start() {
    gate = &eventTest::A;
    NormalEvent = {{0, &eventTest::A}, {1, &eventTest::B}, {2, &eventTest::C}};
}

void eventTest::Update() {
    if (eng::Input::GetKeyDown(eng::KeyCode::S) && gate) gate();
    if (eng::Input::GetKeyDown(eng::KeyCode::D)) {
        std::function<void()> check = &eventTest::B;
        eng::Log::info(check.target_type().name());
        // Takes out the entry for A; further presses find none to remove. gate is separate and
        // goes on calling A on S.
        std::erase_if(NormalEvent, [](const auto& e) { return e.first == 0; });
    }
}

void forwardTest::Update() {
    if (!targetObj) return;
    const eng::Vec3 target = targetObj->transform()->position();
    const eng::Vec3 own = transform()->position();
    // The target's height is replaced by the object's own, so the turn stays level: from y 1, a
    // target at y 5 is aimed at as y 1.
    Extension::TurnDirectionByPoint(transform(), {target.x, own.y, target.z});
}

void rigitbodyTest::OnTriggerEnter2D(const eng::GameObject* other) {
    if (other) eng::Log::info(other->name());
}

void sbTest::Start() { reel = std::make_unique<UGUINONE_SuperBonus>(95.0f, 60.0f, 2, 0.48f, transform(), 0); }

void sbTest::Play() {
    // Play can come before Start, so it builds the reel itself when there is none.
    if (!reel) Start();
    reel->SetPlaySpeed(PlaySpeed);
    reel->LotteryBegin(0, 3.0f, sTime, 3.0f, 1.0f, -0.4f, index, true);
}

void sbTest::Update() {
    if (eng::Input::GetKeyDown(eng::KeyCode::J)) Play();
    if (reel) reel->LotteryUpdate(eng::Time::deltaTime);
}

void tttt::Update() {
    if (sr && eng::Input::GetKeyDown(eng::KeyCode::X)) sr->setNormalizedPosition({1.0f, 0.0f});
}

void cameraTextureUseTest::Start() {
    const std::vector<eng::CameraDevice> devices = eng::CameraFeed::devices();
    if (devices.empty()) {
        eng::Log::info("cameraTextureUseTest: no camera");
        return;
    }
    // The first device is the fallback; the first front-facing one, if there is one, replaces it.
    std::string name = devices.front().name;
    for (const eng::CameraDevice& d : devices)
        if (d.isFrontFacing) {
            name = d.name;
            break;
        }
    texture = std::make_unique<eng::CameraFeed>(name, 100, 100);
    texture->play();
    TimeTaskManager* timers = Single<TimeTaskManager>::m_Instance();
    timers->Init({});
    // The task can outlive this component, so it holds a Ref and checks it before touching
    // members.
    eng::Ref<cameraTextureUseTest> self(this);
    timers->AddAimTimeTask(2.0f, [self] {
        cameraTextureUseTest* me = self.get();
        if (!me || !me->texture) return;
        // The size is read from the feed when the task runs, not taken from the 100 by 100 asked
        // for in Start.
        me->textureBrige = eng::Texture2D::Create(me->texture->width(), me->texture->height());
        if (!me->textureBrige) return;
        me->textureBrige->SetPixels(std::vector<eng::Color>(
            static_cast<std::size_t>(me->textureBrige->width()) * me->textureBrige->height(), eng::Color::white()));
        me->textureBrige->Apply();
        if (eng::RawImage* img = me->image.get()) img->setTexture(me->textureBrige);
        me->isBegin = true;
    }, 0);
}

void cameraTextureUseTest::Update() {
    const float dt = eng::Time::deltaTime;
    // Advances the manager that holds the task from Start. This stays outside the isBegin test
    // below, because that task is what turns isBegin on.
    Single<TimeTaskManager>::m_Instance()->Update(dt);
    if (texture) texture->update(dt);
    if (isBegin && texture && textureBrige) {
        const eng::codec::Image* frame = texture->frame();
        // The pixels go back into a texture of fixed size, so a frame of another size is skipped.
        if (frame && frame->width == textureBrige->width() && frame->height == textureBrige->height()) {
            std::vector<eng::Color> pixels(static_cast<std::size_t>(frame->width) * frame->height);
            const std::uint8_t* p = frame->pixels.data();
            for (eng::Color& c : pixels) {
                // Four bytes make one colour: 255 becomes 1 and 51 becomes 0.2.
                c = eng::Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
                p += 4;
            }
            Extension::PictureQuicklyPixelate(pixels, frame->width, frame->height, MasacDeep);
            // This pass works on the already pixelated picture, and clearing isBegin keeps the
            // result on the texture until D is pressed.
            if (eng::Input::GetKeyDown(eng::KeyCode::S)) {
                Extension::PictureQuicklyPixelateWithColorLimit(pixels, frame->width, frame->height, MasacDeep, 64);
                isBegin = false;
            }
            textureBrige->SetPixels(pixels);
            textureBrige->Apply();
            if (eng::Input::GetKeyDown(eng::KeyCode::A))
                eng::Log::info("colours: " + std::to_string(Extension::GetPictureColorNum(pixels)));
        }
    }
    if (eng::Input::GetKeyDown(eng::KeyCode::D)) isBegin = true;
}

// Renders both cameras, in order, into one off-screen texture and reads it back as a picture of
// the rect's size, fractions cut off. A null camera is skipped; the result is null when the render
// texture cannot be made.
std::shared_ptr<eng::Texture2D> dddd::CaptureCamera(eng::Camera* camera, eng::Camera* camera2, eng::Rect rect) {
    const int w = static_cast<int>(rect.width);
    const int h = static_cast<int>(rect.height);
    auto rt = eng::RenderTexture::Create(w, h);
    if (!rt) return nullptr;
    for (eng::Camera* c : {camera, camera2}) {
        if (!c) continue;
        auto previous = c->targetTexture();
        c->setTargetTexture(rt);
        c->Render();
        c->setTargetTexture(previous);
    }
    auto shot = eng::Texture2D::Create(w, h, eng::TextureFormat::RGB24);
    eng::RenderTexture* before = eng::RenderTexture::active();
    // ReadPixels reads from the active render texture, so rt must stay active until the read is
    // done; the former one is put back after.
    eng::RenderTexture::setActive(rt.get());
    shot->ReadPixels(rect, 0, 0);
    shot->Apply();
    eng::RenderTexture::setActive(before);
    return shot;
}

void dddd::Update() {
    if (!eng::Input::GetKeyDown(eng::KeyCode::A)) return;
    const eng::Rect rect(0, 0, static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height()));
    auto shot = CaptureCamera(eng::Camera::main(), uicamera.get(), rect);
    if (!shot) return;
    // The name is fixed, so each capture replaces the last one.
    const auto path = eng::DataFolders::persistent() / "Screenshot.png";
    if (eng::Files::writeFileAtomic(path, shot->EncodeToPNG()))
        eng::Log::info("dddd: " + path.string());
    else
        eng::Log::warning("dddd: " + path.string() + " not written");
}

void RegisterDeveloperTestComponents() {
    eng::ComponentRegistry::add<asd>("asd");
    eng::ComponentRegistry::add<cameraTextureUseTest>("cameraTextureUseTest")
        .field("image", &cameraTextureUseTest::image)
        .field("image2", &cameraTextureUseTest::image2)
        .field("isBegin", &cameraTextureUseTest::isBegin)
        .field("MasacDeep", &cameraTextureUseTest::MasacDeep);
    eng::ComponentRegistry::add<clickTest>("clickTest");
    eng::ComponentRegistry::add<dddd>("dddd")
        .field("pos", &dddd::pos)
        .field("tf", &dddd::tf)
        .field("target", &dddd::target)
        .field("uicamera", &dddd::uicamera);
    eng::ComponentRegistry::add<corTest>("corTest");
    eng::ComponentRegistry::add<ddddd>("ddddd");
    eng::ComponentRegistry::add<eventTest>("eventTest");
    eng::ComponentRegistry::add<forwardTest>("forwardTest").field("targetObj", &forwardTest::targetObj);
    eng::ComponentRegistry::add<rigitbodyTest>("rigitbodyTest");
    eng::ComponentRegistry::add<sbTest>("sbTest")
        .field("rate", &sbTest::rate)
        .field("step", &sbTest::step)
        .field("sTime", &sbTest::sTime)
        .field("index", &sbTest::index)
        .field("PlaySpeed", &sbTest::PlaySpeed);
    eng::ComponentRegistry::add<tttt>("tttt").field("sr", &tttt::sr);
}
