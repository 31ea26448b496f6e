#pragma once
// Sending one event to the handlers of an object, or of the nearest ancestor that has one.
//
//   ui::ExecuteEvents::Execute<ui::IPointerClickHandler>(go, [&](auto& h) { h.OnPointerClick(data); });
//
// Execute calls every active and enabled component of `target` that implements H, in component
// order (a snapshot, so handlers may add or remove components), and returns whether there was one.
// A handler that throws is logged with its object's path; the others still run.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng::ui {

class ExecuteEvents {
public:
    template <class H>
    static bool CanHandle(const GameObject* go) {
        if (!go || go->destroyed()) return false;
        for (const auto& c : go->components())
            if (!c->destroyed() && componentCast<H>(c.get()) && c->isActiveAndEnabled()) return true;
        return false;
    }

    template <class H, class F>
    static bool Execute(GameObject* target, F&& call) {
        if (!target || target->destroyed()) return false;
        std::vector<std::shared_ptr<Component>> comps = target->components();
        bool any = false;
        for (auto& c : comps) {
            if (c->destroyed() || !c->isActiveAndEnabled()) continue;
            H* h = componentCast<H>(c.get());
            if (!h) continue;
            any = true;
            try {
                call(*h);
            } catch (const std::exception& e) {
                Log::error("UI event handler at " + c->path() + " threw: " + e.what());
            } catch (...) {
                Log::error("UI event handler at " + c->path() + " threw an unknown exception");
            }
        }
        return any;
    }

    // The first object from `root` up that has an active and enabled H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* root) {
        for (GameObject* o = root; o; o = o->parent())
            if (CanHandle<H>(o)) return o;
        return nullptr;
    }

    // Sends to the first object from `root` up that handles H; returns it (or null).
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* root, F&& call) {
        GameObject* target = GetEventHandler<H>(root);
        if (!target) return nullptr;
        Ref<GameObject> keep(target);
        Execute<H>(target, call);
        return keep.get() ? target : nullptr;
    }
};

}  // namespace eng::ui
