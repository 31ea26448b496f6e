#include "game/toolkit/DeveloperTestComponents.h"

#include <string>

#include "engine/core/datetime.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "game/toolkit/Extension.h"

void asd::Start() {
    const auto a = *eng::DateTime::fromParts(2017, 11, 12, 9, 30, 0, 0, eng::DateTimeKind::Local);
    const auto b = *eng::DateTime::fromParts(2017, 11, 11, 7, 23, 0, 0, eng::DateTimeKind::Local);
    eng::Log::info("days " + std::to_string((a - b).days()));
}

void asd::Update() {
    if (!eng::Input::GetKeyDown(eng::KeyCode::A)) return;
    eng::Log::info("Begin");
    c1 = StartCoroutine(a1());
}

eng::Routine asd::a1() {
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
        std::erase_if(NormalEvent, [](const auto& e) { return e.first == 0; });
    }
}

void forwardTest::Update() {
    if (!targetObj) return;
    const eng::Vec3 target = targetObj->transform()->position();
    const eng::Vec3 own = transform()->position();
    Extension::TurnDirectionByPoint(transform(), {target.x, own.y, target.z});
}

void rigitbodyTest::OnTriggerEnter2D(const eng::GameObject* other) {
    if (other) eng::Log::info(other->name());
}

void sbTest::Start() { reel = std::make_unique<UGUINONE_SuperBonus>(95.0f, 60.0f, 2, 0.48f, transform(), 0); }

void sbTest::Play() {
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

void RegisterDeveloperTestComponents() {
    eng::ComponentRegistry::add<asd>("asd");
    eng::ComponentRegistry::add<clickTest>("clickTest");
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
