/*
 * Owns the object tree and drives it frame by frame: it sets the clock, runs the hooks phase by
 * phase, starts and updates components, resumes routines, then carries out the destroys that were
 * put off. The tree holds its objects by shared pointer while the update lists hold plain pointers
 * to components, so a destroyed component is marked first, struck from the lists later and freed
 * last, with graveyard_ keeping it alive in between. Callbacks may create, destroy or throw while
 * a loop runs; the component loops walk by index up to a size taken beforehand, and exceptions are
 * logged instead of passed on.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/messages.h"
#include "engine/core/redraw.h"
#include "engine/core/time.h"

namespace eng {
namespace {

// Built on the first call rather than at program load, so static initialisers elsewhere can
// already ask for a world.
std::unique_ptr<World>& currentSlot() {
    static std::unique_ptr<World> w;
    return w;
}

void logThrow(const Component* c, const char* what, const char* detail) {
    Log::error(std::string(what) + " threw at " + c->path() + ": " + detail);
}

// Taken once while the program loads. frame() measures realtimeSinceStartup from here, so
// World::reset does not set that clock back.
const auto startClock = std::chrono::steady_clock::now();

}  // namespace

World::World() = default;

// The lists hold plain pointers into objects that graveyard_ and roots_ own, so they are emptied
// before the owners let go. This does not go through destroyComponentNow, which is what calls
// OnDisable and OnDestroy.
World::~World() {
    starting_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    updateList_.clear();
    graveyard_.clear();
    roots_.clear();
}

World& World::current() {
    auto& slot = currentSlot();
    if (!slot) slot = std::make_unique<World>();
    return *slot;
}

// References and pointers taken from the old world dangle after this. Its hooks go with it, so
// they must be added again to the new one.
void World::reset() {
    auto& slot = currentSlot();
    slot.reset();
    slot = std::make_unique<World>();
    // Everything that showed went with the old world.
    Redraw::mark();
}

bool World::guarded(const std::string& where, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::error(where + " threw: " + e.what());
    } catch (...) {
        Log::error(where + " threw an unknown exception");
    }
    return false;
}

bool World::guarded(const Component* c, const char* what, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        logThrow(c, what, e.what());
    } catch (...) {
        logThrow(c, what, "unknown exception");
    }
    return false;
}

// Ownership goes to the parent's children_ or to roots_; the caller gets a plain pointer. Under a
// parent that is not in the world yet, the object is only linked and enterWorld is not called.
GameObject* World::createObject(const std::string& name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(name);
    GameObject* raw = obj.get();
    if (parent) {
        // The object is linked to its parent before enterWorld, so code that runs on entry finds
        // it in its final place.
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
        if (parent->inWorld_) raw->enterWorld();
    } else {
        adoptRoot(std::move(obj));
        raw->enterWorld();
    }
    return raw;
}

// Null gives null. An object that is already in the world or has a parent is handed back
// unchanged, so it is not entered or owned twice.
GameObject* World::addRoot(std::shared_ptr<GameObject> object) {
    if (!object || object->inWorld_ || object->parent_) return object.get();
    GameObject* raw = object.get();
    adoptRoot(std::move(object));
    raw->enterWorld();
    return raw;
}

// Places the object but does not wake it; callers do that. An index outside the list appends: with
// 3 roots, index 2 inserts before the last one, while 3 or -1 adds at the end.
void World::adoptRoot(std::shared_ptr<GameObject> object, int index) {
    Redraw::mark();
    if (index < 0 || index >= static_cast<int>(roots_.size())) roots_.push_back(std::move(object));
    else roots_.insert(roots_.begin() + index, std::move(object));
}

std::shared_ptr<GameObject> World::releaseRoot(GameObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [object](const auto& p) { return p.get() == object; });
    if (it == roots_.end()) return nullptr;
    // This copy keeps the object alive once its place in roots_ is erased, and passes the
    // ownership on to the caller.
    auto sp = *it;
    roots_.erase(it);
    return sp;
}

// listed_ makes a second call harmless. Transforms are left out, so they get no Start or Update
// and do not count in componentCount.
void World::listComponent(Component* c) {
    if (c->listed_ || dynamic_cast<Transform*>(c)) return;
    c->listed_ = true;
    updateList_.push_back(c);
    starting_.push_back(c);
    updaters_.push_back(c);
    lateUpdaters_.push_back(c);
}

namespace {

// "Root/child" splits into "Root" and "child" and searches on below each object named Root. When
// the first Root has no such child the loop goes on to the next, so duplicate names do not hide a
// match.
GameObject* findPath(const std::vector<std::shared_ptr<GameObject>>& level, std::string_view path) {
    size_t slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const auto& o : level) {
        if (o->destroyed() || o->name() != seg) continue;
        if (slash == std::string_view::npos) {
            // Only the last object of the path is asked whether it is active; an inactive one is
            // passed over in favour of a later sibling of the same name.
            if (o->activeInHierarchy()) return o.get();
            continue;
        }
        if (GameObject* found = findPath(o->children(), rest)) return found;
    }
    return nullptr;
}

// A match on this level wins over a deeper one. Below it the search goes sibling by sibling: for
// roots A and B, A/X/N is found before B/N.
GameObject* findName(const std::vector<std::shared_ptr<GameObject>>& level, std::string_view name) {
    for (const auto& o : level)
        if (!o->destroyed() && o->name() == name) return o.get();
    for (const auto& o : level)
        if (!o->destroyed())
            if (GameObject* f = findName(o->children(), name)) return f;
    return nullptr;
}

}  // namespace

GameObject* World::find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    return findPath(roots_, path);
}

GameObject* World::findByName(std::string_view name) const { return findName(roots_, name); }

// An object queued twice is harmless, since destroyNow returns at once for one that is already
// marked destroyed.
void World::destroy(GameObject* object) {
    if (object && !object->destroyed()) pendingObjects_.emplace_back(object);
}

void World::destroy(Component* component) {
    if (!component || component->destroyed()) return;
    // An object keeps its transform for as long as it lives; it goes only with the whole object.
    if (component->gameObject() && component == component->gameObject()->transform()) {
        Log::warning("Destroy: a transform cannot be removed from " + component->path());
        return;
    }
    pendingComponents_.emplace_back(component);
}

// The callbacks run before this returns, but the memory stays until compact(), so pointers held up
// the stack remain usable.
void World::destroyImmediate(GameObject* object) { destroyNow(object); }

void World::destroyImmediate(Component* component) {
    if (!component || component->destroyed()) return;
    if (component->gameObject() && component == component->gameObject()->transform()) return;
    destroyComponentNow(component, true);
}

// OnDisable runs while the component still counts as alive, OnDestroy after it is marked. The
// detach flag is false when the whole object goes, since the components then stay in their owner
// and live as long as it does.
void World::destroyComponentNow(Component* c, bool detach) {
    if (c->destroyed()) return;
    Redraw::mark();
    if (c->enableCalled_) {
        // Cleared before the call, so a nested destroy from inside OnDisable does not call it
        // again.
        c->enableCalled_ = false;
        try {
            c->OnDisable();
        } catch (const std::exception& e) {
            logThrow(c, "OnDisable", e.what());
        } catch (...) {
            logThrow(c, "OnDisable", "unknown exception");
        }
    }
    static_cast<Object*>(c)->markDestroyed();
    // A component that never awoke gets no OnDestroy.
    if (c->awoken_) {
        try {
            c->OnDestroy();
        } catch (const std::exception& e) {
            logThrow(c, "OnDestroy", e.what());
        } catch (...) {
            logThrow(c, "OnDestroy", "unknown exception");
        }
    }
    // Stopped after the callbacks, so routines that these started on the component end as well.
    routines_.stopAll(c);
    listDirty_ = true;
    if (detach && c->owner_) {
        // renderers_ holds plain pointers, so the entry has to go together with the component.
        if (Renderer* r = c->asRenderer()) std::erase(c->owner_->renderers_, r);
        auto& list = c->owner_->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        if (it != list.end()) {
            // The shared pointer moves here before the erase, because one of the component's own
            // methods may be running further up the stack.
            graveyard_.push_back(*it);
            list.erase(it);
        }
    }
}

void World::destroyNow(GameObject* object) {
    if (!object || object->destroyed()) return;
    Redraw::mark();
    std::vector<GameObject*> tree;
    object->collectSubtree(tree);
    // The whole tree is marked before the first callback, so a callback that destroys a child of
    // this tree finds it already destroyed and does nothing.
    for (GameObject* o : tree) static_cast<Object*>(o)->markDestroyed();
    // Keep the whole tree alive until the end of the frame: callers up the stack may still run in it.
    std::shared_ptr<GameObject> self;
    if (object->parent_) {
        auto& list = object->parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; });
        if (it != list.end()) {
            self = *it;
            list.erase(it);
        }
    } else {
        self = releaseRoot(object);
    }
    if (self) graveyard_.push_back(self);
    for (GameObject* o : tree) {
        // A copy, because callbacks may change components_ while it is walked.
        std::vector<std::shared_ptr<Component>> comps = o->components_;
        for (auto& c : comps) destroyComponentNow(c.get(), false);
    }
}

void World::flushDestroys() {
    // Destroy callbacks may destroy more; a few rounds settle it.
    for (int round = 0; round < 16 && (!pendingObjects_.empty() || !pendingComponents_.empty()); ++round) {
        // Both queues are moved out first, so requests made by the callbacks land in the emptied
        // members and wait for the next round. What is left after 16 rounds stays queued for the
        // next frame.
        auto objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        auto comps = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& c : comps)
            if (Component* raw = c.get()) destroyComponentNow(raw, true);
        for (auto& o : objects)
            if (GameObject* raw = o.get()) destroyNow(raw);
    }
}

// Must not run while one of the lists is being walked, since erasing shifts the indices. The lists
// are purged before graveyard_ is cleared, or they would keep pointers to freed components.
void World::compact() {
    if (listDirty_) {
        for (auto* list : {&updateList_, &starting_, &updaters_, &lateUpdaters_})
            std::erase_if(*list, [](Component* c) { return c->destroyed(); });
        listDirty_ = false;
    }
    graveyard_.clear();
}

void World::deliverMessages() {
    for (const NativeMessage& m : takeNativeMessages()) {
        // A full name ("Root/child", as a native view registers it) names the object by its path.
        GameObject* target =
            m.object.find('/') != std::string::npos ? GameObject::Find(m.object) : findByName(m.object);
        if (!target) {
            Log::warning("native message " + m.method + " for unknown object " + m.object + " dropped");
            continue;
        }
        bool handled = false;
        // The message goes to every component with a handler for it, not just the first. The copy
        // lets handlers add or remove components meanwhile.
        std::vector<std::shared_ptr<Component>> comps = target->components();
        for (auto& c : comps) {
            if (c->destroyed()) continue;
            const Component::MessageHandler* h = c->messageHandler(m.method);
            if (!h) continue;
            handled = true;
            // Copied so that a handler which replaces its own registration does not destroy the
            // function being run.
            Component::MessageHandler copy = *h;
            guarded(target->path() + " " + m.method, [&] { copy(m.argument); });
        }
        if (!handled) Log::warning("native message " + m.method + " has no handler on " + m.object + "; dropped");
    }
}

// Ids start at 1 and are not handed out again after a removal.
int World::addHook(Phase phase, Hook hook) {
    int id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(hook)});
    return id;
}

void World::removeHook(int id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const HookEntry& h) { return h.id == id; }),
                 hooks_.end());
}

void World::runHooks(Phase phase) {
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase) continue;
        // A copy, because the hook may add others and make hooks_ move its entries. The size is
        // read anew each turn, so a hook added for this phase still runs in this pass.
        Hook h = hooks_[i].hook;
        guarded("frame hook", h);
    }
}

namespace {

// The update lists run over thousands of components spread over the heap, most of them on inactive
// objects, and each is a wait for memory: ask for the components a few places ahead, then for their
// objects once the component itself has come.
void prefetchAhead(const std::vector<Component*>& list, size_t i) {
    // At i = 4 the component at 12 and the object of the one at 8 are requested; that component
    // was itself requested at i = 0. Reading the object pointer needs live memory even for
    // destroyed entries.
    constexpr size_t kComponentsAhead = 8, kObjectsAhead = 4;
    if (i + kComponentsAhead < list.size()) __builtin_prefetch(list[i + kComponentsAhead]);
    if (i + kObjectsAhead < list.size()) __builtin_prefetch(list[i + kObjectsAhead]->gameObject());
}

}  // namespace

// Components listed during this call wait for the next frame: the first loop stops at the old size
// and the second skips those not started.
void World::startAndUpdate() {
    size_t n = starting_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = starting_[i];
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is not tried again. An inactive component
        // stays in starting_ until it is active.
        c->started_ = true;
        try {
            c->Start();
        } catch (const std::exception& e) {
            logThrow(c, "Start", e.what());
        } catch (...) {
            logThrow(c, "Start", "unknown exception");
        }
    }
    std::erase_if(starting_, [](Component* c) { return c->started_; });
    n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
        prefetchAhead(updaters_, i);
        Component* c = updaters_[i];
        if (!c->started_ || !c->isActiveAndEnabled()) continue;
        try {
            c->Update();
        } catch (const std::exception& e) {
            logThrow(c, "Update", e.what());
        } catch (...) {
            logThrow(c, "Update", "unknown exception");
        }
    }
    // Components whose updates_ is false drop out here but stay in updateList_, so focus and pause
    // still reach them.
    std::erase_if(updaters_, [](Component* c) { return !c->updates_; });
}

void World::lateUpdate() {
    ++lateUpdateCalls_;  // a gap, so that this frame's numbers do not follow on from the last frame's
    const size_t n = lateUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        prefetchAhead(lateUpdaters_, i);
        Component* c = lateUpdaters_[i];
        if (!c->started_ || !c->isActiveAndEnabled()) continue;
        // Counted only for components really called. If the last call of a frame was 7, the gap
        // takes 8 and the next frame begins at 9; skipped components leave no gap.
        lateUpdateCall_ = ++lateUpdateCalls_;
        try {
            c->LateUpdate();
        } catch (const std::exception& e) {
            logThrow(c, "LateUpdate", e.what());
        } catch (...) {
            logThrow(c, "LateUpdate", "unknown exception");
        }
    }
    std::erase_if(lateUpdaters_, [](Component* c) { return !c->lateUpdates_; });
    lateUpdateCall_ = 0;
}

void World::frame(float deltaTime) {
    // A fixed capture rate replaces the measured time: 50 gives 0.02 s however long the frame
    // really took.
    if (Time::captureFramerate > 0) deltaTime = 1.0f / static_cast<float>(Time::captureFramerate);
    if (!(deltaTime >= 0.0f) || deltaTime > 10.0f) deltaTime = 0.0f;  // NaN or absurd: no time passes
    Time::unscaledDeltaTime = deltaTime;
    // With a step of 0.02 and a timeScale of 0.5, scaled time advances by 0.01 and unscaled time
    // by 0.02. All clocks are set before the first hook, so the whole frame sees the same values.
    Time::deltaTime = deltaTime * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += deltaTime;
    Time::realtimeSinceStartup =
        std::chrono::duration<float>(std::chrono::steady_clock::now() - startClock).count();
    Time::frameCount += 1;

    runHooks(Phase::Platform);
    deliverMessages();
    runHooks(Phase::Input);
    runHooks(Phase::Events);
    startAndUpdate();
    routines_.resumeDue(false);
    runHooks(Phase::Animate);
    lateUpdate();
    runHooks(Phase::Render);
    routines_.resumeDue(true);
    runHooks(Phase::EndOfFrame);
    // Destroys come before compact(), which then drops this frame's dead entries and frees them
    // when no loop is walking the lists.
    flushDestroys();
    compact();
}

// focused_ is set first, so callbacks that ask focused() get the new value. Components that have
// not awoken or are inactive are not told and get no later notice from here.
void World::applicationFocus(bool focused) {
    focused_ = focused;
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (!c->awoken_ || !c->isActiveAndEnabled()) continue;
        guarded(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
    }
}

// The world keeps no paused flag; frames go on for as long as the runner calls frame().
void World::applicationPause(bool paused) {
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (!c->awoken_ || !c->isActiveAndEnabled()) continue;
        guarded(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
}

}  // namespace eng
