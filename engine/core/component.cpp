/*
 * Implements the Component members that need the owner object or the world. setEnabled passes a
 * change on to the owner or to OnDisable, the coroutine calls go to the current world's routines,
 * and message handlers sit in a small list searched by name.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/redraw.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace eng {

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed();
}

void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Redraw::mark();
    // Outside an active hierarchy only the flag changes, and no callback runs from here.
    if (!owner_ || !owner_->inWorld() || !owner_->activeInHierarchy() || destroyed()) return;
    if (value) {
        owner_->wakeComponent(this);
    } else if (enableCalled_) {
        // Cleared before the callback, so code run by OnDisable already sees OnEnable as balanced.
        enableCalled_ = false;
        World::guarded(this, "OnDisable", [this] { OnDisable(); });
    }
}

std::string Component::path() const { return owner_ ? owner_->path() : std::string("<detached>"); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    return World::current().routines().start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { World::current().routines().stop(handle); }

void Component::StopAllCoroutines() { World::current().routines().stopAll(this); }

void Component::registerMessageHandler(const std::string& method, MessageHandler handler) {
    for (auto& h : handlers_)
        if (h.first == method) {
            h.second = std::move(handler);
            return;
        }
    handlers_.emplace_back(method, std::move(handler));
}

const Component::MessageHandler* Component::messageHandler(const std::string& method) const {
    // An empty handler counts as absent. The pointer aims into handlers_, so a later registration
    // can invalidate it.
    for (const auto& h : handlers_)
        if (h.first == method && h.second) return &h.second;
    return nullptr;
}

}  // namespace eng
