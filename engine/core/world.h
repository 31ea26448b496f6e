#pragma once
// The world: the scene's root objects and the frame loop.
//
// One frame (World::frame), after the runner has delivered platform events (step 1):
//  1. Phase::Platform hooks (the native device's timers, HTTP transfers);
//  2. native messages are delivered to the handlers of the named object's components;
//  3. Phase::Input hooks;  4. Phase::Events hooks (the UI event system);
//  5. Start of components not yet started, then Update of every active component in creation order;
//  6. routines that are due;
//  7. Phase::Animate hooks (animators), then LateUpdate;
//  8. Phase::Render hooks (cameras, then OnPostRender);
//  9. routines waiting for the end of the frame, Phase::EndOfFrame hooks, then deferred destroys.
// Lists changed by callbacks while they are walked are walked by index over a snapshot; destroyed
// entries are skipped and removed at the end of the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace eng {

enum class Phase { Platform, Input, Events, Animate, Render, EndOfFrame, Count };

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world, made on first use.
    static World& current();
    // Throws away the current world and starts an empty one (tests, restarts).
    static void reset();

    GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
    // Makes a detached tree a root of the world and wakes it up.
    GameObject* addRoot(std::shared_ptr<GameObject> object);
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    // First active object at a slash path from the roots.
    GameObject* find(std::string_view path) const;
    // First object with this name anywhere, active or not (native message targets).
    GameObject* findByName(std::string_view name) const;

    // Deferred to the end of the frame. Destroying twice is harmless.
    void destroy(GameObject* object);
    void destroy(Component* component);
    void destroyImmediate(GameObject* object);
    void destroyImmediate(Component* component);

    void frame(float deltaTime);
    void applicationFocus(bool focused);
    void applicationPause(bool paused);
    bool focused() const { return focused_; }
    // The game asks to end the run; the runner stops after the current frame.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    using Hook = std::function<void()>;
    // Hooks run in registration order; the id removes one.
    int addHook(Phase phase, Hook hook);
    void removeHook(int id);

    RoutineScheduler& routines() { return routines_; }

    // Calls fn and logs what it throws, naming `where`. Returns false when it threw.
    static bool guarded(const std::string& where, const std::function<void()>& fn);
    // The same for a component's message: the component's path is only built when something threw, so
    // the hot paths (activation, messages) make no strings.
    static bool guarded(const Component* c, const char* what, const std::function<void()>& fn);

    // Internal: used by GameObject.
    void adoptRoot(std::shared_ptr<GameObject> object, int index = -1);
    std::shared_ptr<GameObject> releaseRoot(GameObject* object);
    void listComponent(Component* c);
    size_t componentCount() const { return updateList_.size(); }
    // While a frame's LateUpdate calls run, the number of the current call (never 0; a call that follows
    // another of the same frame directly has the next number, and calls of two frames never follow on);
    // else 0. Lets a component tell that nothing else ran since its previous call.
    uint64_t lateUpdateCall() const { return lateUpdateCall_; }

private:
    void deliverMessages();
    void runHooks(Phase phase);
    void startAndUpdate();
    void lateUpdate();
    void flushDestroys();
    void destroyNow(GameObject* object);
    void destroyComponentNow(Component* c, bool detach);
    void compact();

    std::vector<std::shared_ptr<GameObject>> roots_;
    // Every listed component in creation order, and the subsets the frame loops walk, in the same order:
    // those not yet started, and those whose Update or LateUpdate may do something.
    std::vector<Component*> updateList_;
    std::vector<Component*> starting_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    bool listDirty_ = false;
    uint64_t lateUpdateCall_ = 0;
    static inline uint64_t lateUpdateCalls_ = 0;  // shared by the worlds, so that a new one never repeats a number
    std::vector<Ref<GameObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    std::vector<std::shared_ptr<Object>> graveyard_;
    struct HookEntry {
        int id;
        Phase phase;
        Hook hook;
    };
    std::vector<HookEntry> hooks_;
    int nextHookId_ = 1;
    RoutineScheduler routines_;
    bool focused_ = true;
    bool quitRequested_ = false;
};

// Helpers on the current world, as scripts call them.
inline void Destroy(GameObject* o) { World::current().destroy(o); }
inline void Destroy(Component* c) { World::current().destroy(c); }
inline void DestroyImmediate(GameObject* o) { World::current().destroyImmediate(o); }
inline void DestroyImmediate(Component* c) { World::current().destroyImmediate(c); }

}  // namespace eng
