/*
 * Checks which callbacks one call of World::frame makes, in what order, and what becomes of
 * objects that are switched off, destroyed or throw on the way. Recorders and phase hooks append
 * short strings to one shared log, calls(), which the tests compare with the list they expect.
 * AddComponent on an active object calls Awake and OnEnable at once, while Start, Update and
 * LateUpdate wait for a frame. Some tests therefore clear the log after building their objects, so
 * that only the frames count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "support/log_capture.h"

namespace {

using eng::World;

std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}

class Recorder : public eng::Component {
public:
    // Read at each call: a tag assigned after AddComponent on an active object comes too late for
    // Awake and OnEnable, which are then logged with "r".
    std::string tag = "r";
    void Awake() override { calls().push_back(tag + ".Awake"); }
    void OnEnable() override { calls().push_back(tag + ".OnEnable"); }
    void Start() override { calls().push_back(tag + ".Start"); }
    void Update() override { calls().push_back(tag + ".Update"); }
    void LateUpdate() override { calls().push_back(tag + ".LateUpdate"); }
    void OnDisable() override { calls().push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls().push_back(tag + ".OnDestroy"); }
    void OnApplicationFocus(bool f) override { calls().push_back(tag + (f ? ".Focus" : ".Blur")); }
};

TEST(Frame, OneFrameRunsEveryStepInOrder) {
    World& w = World::current();
    auto* obj = w.createObject("a");
    auto* r = obj->AddComponent<Recorder>();
    // The body runs up to its first co_await inside StartCoroutine, so routine.first is logged
    // before any frame. NextFrame then resumes between Update and the Animate hooks, and
    // WaitEndOfFrame after the Render hooks but ahead of the EndOfFrame ones.
    r->StartCoroutine([]() -> eng::Routine {
        calls().push_back("routine.first");
        co_await eng::NextFrame{};
        calls().push_back("routine.resumed");
        co_await eng::WaitEndOfFrame{};
        calls().push_back("routine.endOfFrame");
    }());
    w.addHook(eng::Phase::Input, [] { calls().push_back("input"); });
    w.addHook(eng::Phase::Events, [] { calls().push_back("events"); });
    w.addHook(eng::Phase::Animate, [] { calls().push_back("animate"); });
    w.addHook(eng::Phase::Render, [] { calls().push_back("render"); });
    w.addHook(eng::Phase::EndOfFrame, [] { calls().push_back("endOfFrame"); });
    // Posting only queues the message. The handler is registered one line later and still gets it,
    // because delivery happens in the first frame, ahead of the Input hooks.
    eng::postNativeMessage("a", "Ping", "x");
    r->registerMessageHandler("Ping", [](const std::string& arg) { calls().push_back("message." + arg); });
    w.frame(1.0f / 60);
    w.frame(1.0f / 60);
    // The routine was started before the first frame, so its next frame is frame 1.
    std::vector<std::string> expected = {
        "r.Awake",  "r.OnEnable", "routine.first",   "message.x",    "input",  "events",
        "r.Start",  "r.Update",   "routine.resumed", "animate",      "r.LateUpdate", "render",
        "routine.endOfFrame",     "endOfFrame",
        // second frame
        "input",    "events",     "r.Update",        "animate",      "r.LateUpdate", "render", "endOfFrame"};
    EXPECT_EQ(calls(), expected);
}

TEST(Frame, LifecycleFollowsActivationAndDestroy) {
    World& w = World::current();
    auto* parent = w.createObject("p");
    auto* child = w.createObject("c", parent);
    parent->SetActive(false);
    auto* r = child->AddComponent<Recorder>();
    EXPECT_TRUE(calls().empty()) << "no Awake while the hierarchy is inactive";
    parent->SetActive(true);
    EXPECT_EQ(calls(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    calls().clear();
    r->setEnabled(false);
    r->setEnabled(true);
    EXPECT_EQ(calls(), (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
    calls().clear();
    eng::Ref<Recorder> handle(r);
    eng::Ref<eng::GameObject> childHandle(child);
    w.destroy(parent);
    w.destroy(parent);  // twice is harmless
    EXPECT_TRUE(handle) << "destroy is deferred to the end of the frame";
    // No frame has run since the component woke, so this one still gives it Start, Update and
    // LateUpdate; the teardown follows at its end, OnDisable before OnDestroy.
    w.frame(0.1f);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(w.find("p"), nullptr);
    EXPECT_EQ(calls(), (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST(Frame, ComponentsAddedDuringUpdateStartNextFrame) {
    struct Late : Recorder {
        // Set in the constructor because Awake runs inside AddComponent, before a caller could
        // assign the tag.
        Late() { tag = "late"; }
    };
    struct Spawner : eng::Component {
        int updates = 0;
        void Update() override {
            if (updates++ == 0) gameObject()->AddComponent<Late>();
        }
    };
    World& w = World::current();
    auto* obj = w.createObject("s");
    obj->AddComponent<Spawner>();
    // Even in the middle of Update, Awake and OnEnable come at once, but the new component gets no
    // Start, Update or LateUpdate in the frame that created it.
    w.frame(0.016f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    calls().clear();
    w.frame(0.016f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST(Frame, EachComponentGetsOnlyTheCallsItHasInCreationOrder) {
    struct StartOnly : eng::Component {
        void Start() override { calls().push_back("s.Start"); }
    };
    struct LateOnly : eng::Component {
        void LateUpdate() override { calls().push_back("l.LateUpdate"); }
    };
    World& w = World::current();
    w.createObject("a")->AddComponent<Recorder>()->tag = "a";
    w.createObject("s")->AddComponent<StartOnly>();
    w.createObject("l")->AddComponent<LateOnly>();
    auto* later = w.createObject("d");
    later->SetActive(false);
    // The object is inactive, so Awake has not run yet and will log with this tag once the object
    // is switched on.
    later->AddComponent<Recorder>()->tag = "d";
    auto* b = w.createObject("b")->AddComponent<Recorder>();
    b->tag = "b";
    calls().clear();
    w.frame(0.016f);
    w.frame(0.016f);
    using List = std::vector<std::string>;
    // One step goes through all the components before the next step begins, which is why b.Start
    // comes ahead of a.Update.
    EXPECT_EQ(calls(), (List{"a.Start", "s.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "l.LateUpdate",
                             "b.LateUpdate", "a.Update", "b.Update", "a.LateUpdate", "l.LateUpdate", "b.LateUpdate"}));
    // Started late, it keeps its place in creation order; a destroyed one drops out.
    calls().clear();
    later->SetActive(true);
    // b points to the Recorder, so the component is destroyed and not its object. It still gets
    // Update and LateUpdate in the coming frame, since the removal waits for the end.
    w.destroy(b);
    w.frame(0.016f);
    w.frame(0.016f);
    // d was created between l and b and so runs between them, not last, although it started two
    // frames later.
    EXPECT_EQ(calls(), (List{"d.Awake", "d.OnEnable", "d.Start", "a.Update", "d.Update", "b.Update", "a.LateUpdate",
                             "l.LateUpdate", "d.LateUpdate", "b.LateUpdate", "b.OnDisable", "b.OnDestroy", "a.Update",
                             "d.Update", "a.LateUpdate", "l.LateUpdate", "d.LateUpdate"}));
}

TEST(Frame, DestroyFromInsideUpdateOfItsOwnObjectIsSafe) {
    struct SelfDestruct : eng::Component {
        void Update() override { World::current().destroyImmediate(gameObject()); }
    };
    World& w = World::current();
    auto* a = w.createObject("a");
    a->AddComponent<SelfDestruct>();
    auto* b = w.createObject("b");
    b->AddComponent<Recorder>()->tag = "b";
    w.frame(0.016f);
    w.frame(0.016f);
    EXPECT_EQ(w.roots().size(), 1u);
    // b comes after the destroyed object in creation order; two Updates in two frames mean that
    // the removal did not make the loop skip it.
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "b.Update"), 2);
}

TEST(Frame, ThrowingComponentIsLoggedWithItsPathAndTheFrameGoesOn) {
    struct Thrower : eng::Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    testing_support::LogCapture log;
    World& w = World::current();
    auto* root = w.createObject("root");
    w.createObject("bad", root)->AddComponent<Thrower>();
    // Created after the thrower, so its Update is reached only if the exception is caught for one
    // component and not around the whole loop.
    w.createObject("good", root)->AddComponent<Recorder>();
    w.frame(0.016f);
    EXPECT_TRUE(log.contains("root/bad"));
    EXPECT_TRUE(log.contains("boom"));
    EXPECT_NE(std::find(calls().begin(), calls().end(), "r.Update"), calls().end());
}

TEST(Frame, ThrowingActivationMessagesNameTheirObject) {
    struct Thrower : eng::Component {
        std::string when;
        void Awake() override { throwIf("Awake"); }
        void OnEnable() override { throwIf("OnEnable"); }
        void OnDisable() override { throwIf("OnDisable"); }
        void throwIf(const char* now) const {
            if (when == now) throw std::runtime_error(std::string("boom in ") + now);
        }
    };
    for (const char* when : {"Awake", "OnEnable", "OnDisable"}) {
        testing_support::LogCapture log;
        World& w = World::current();
        auto* root = w.createObject("root");
        auto* child = w.createObject("child", root);
        child->SetActive(false);
        // Must be set while the child is inactive: Awake runs at SetActive(true) and reads it.
        child->AddComponent<Thrower>()->when = when;
        child->SetActive(true);
        child->SetActive(false);
        EXPECT_TRUE(log.contains(std::string(when) + " threw at root/child: boom in " + when)) << when;
        w.destroyImmediate(root);
    }
}

TEST(Frame, FocusReachesActiveComponents) {
    World& w = World::current();
    w.createObject("a")->AddComponent<Recorder>();
    auto* off = w.createObject("b");
    off->AddComponent<Recorder>()->tag = "off";
    off->SetActive(false);
    calls().clear();
    w.applicationFocus(false);
    w.applicationFocus(true);
    EXPECT_EQ(calls(), (std::vector<std::string>{"r.Blur", "r.Focus"}));
    EXPECT_TRUE(w.focused());
}

TEST(Frame, NativeMessagesForUnknownTargetsAreDropped) {
    testing_support::LogCapture log;
    World& w = World::current();
    w.createObject("known")->AddComponent<Recorder>();
    eng::postNativeMessage("missing", "Any", "");
    eng::postNativeMessage("known", "NoSuchMethod", "");
    w.frame(0.016f);
    EXPECT_TRUE(log.contains("unknown object missing"));
    EXPECT_TRUE(log.contains("no handler on known"));
}

TEST(Frame, TimeIsSinglePrecisionGameTime) {
    World& w = World::current();
    for (int i = 0; i < 60; ++i) w.frame(1.0f / 60);
    EXPECT_EQ(eng::Time::frameCount, 60);
    float expected = 0.0f;
    for (int i = 0; i < 60; ++i) expected += 1.0f / 60;
    // Exact equality demands that the clock adds its steps in float too; a sum kept in double
    // could end on a slightly different value.
    EXPECT_EQ(eng::Time::time, expected);
    // A step that is not a number counts as 0; adding it would turn the running time into NaN for
    // good.
    w.frame(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(eng::Time::deltaTime, 0.0f);
}

TEST(Frame, ACaptureFramerateFixesTheStepWhateverTheFrameTook) {
    eng::World::reset();
    eng::Time::captureFramerate = 25;
    eng::Time::timeScale = 0.5f;
    eng::World::current().frame(0.3f);
    // 1/25 s is 0.04, whatever the 0.3 passed in; the time scale of 0.5 then halves it to 0.02 for
    // deltaTime.
    EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime, 0.04f);
    EXPECT_FLOAT_EQ(eng::Time::deltaTime, 0.02f);
    eng::Time::captureFramerate = 0;
    eng::Time::timeScale = 1.0f;
    eng::World::current().frame(0.3f);
    EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime, 0.3f);
}

}  // namespace
