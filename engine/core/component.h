#pragma once
// A component: behaviour attached to one GameObject, called by the world's frame loop.
//
// Lifecycle (only for objects in the world, never for templates):
// - Awake once, when the component first is in an active hierarchy (at once when added to an active
//   object, else at the object's activation); then OnEnable if enabled.
// - Start once, in step 5 of the first frame in which it is active and enabled, before its first Update.
// - Update in step 5 and LateUpdate in step 7 of every frame while active and enabled, in creation order.
//   A component created during Update gets its Start and first Update in the next frame.
// - OnDisable when it or its object stops being active; OnDestroy when destroyed (only if it was awake).
// - OnApplicationFocus / OnApplicationPause on focus changes; OnPostRender after a camera on the same
//   object rendered.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {

class GameObject;
class Renderer;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    bool isActiveAndEnabled() const;
    // Slash path of the owner from the root, for log lines.
    std::string path() const;

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base Update and LateUpdate do nothing and tell the world so: after the first call it stops
    // calling them, which keeps thousands of plain objects out of every frame's loops. An override
    // keeps its calls (and so must not call these).
    virtual void Update() { updates_ = false; }
    virtual void LateUpdate() { lateUpdates_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnPostRender() {}
    // This component as a renderer, or null: the render walk asks every component, and a cast per
    // component was a noticeable part of drawing thousands of objects.
    virtual Renderer* asRenderer() { return nullptr; }

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Native messages for the owner object: the handler for `method` replaces an earlier one.
    using MessageHandler = std::function<void(const std::string&)>;
    void registerMessageHandler(const std::string& method, MessageHandler handler);
    const MessageHandler* messageHandler(const std::string& method) const;

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool listed_ = false;        // in the world's update list
    bool updates_ = true;        // Update is overridden, as far as the world knows
    bool lateUpdates_ = true;    // LateUpdate alike
    std::vector<std::pair<std::string, MessageHandler>> handlers_;
};

}  // namespace eng

// GameObject needs the complete Component; Component::GetComponent is defined there.
#include "engine/core/game_object.h"
