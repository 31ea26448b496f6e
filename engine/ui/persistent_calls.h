#pragma once
// Calls that documents bind to widget events by name ("ValueChangeEvent.ChangeEvent"): a component
// type registers the methods documents may name, with the event's argument types.
//
//   PersistentCalls::add<float>("ValueChangeEvent", "ChangeEvent",
//                               [](Component& c, float v) { static_cast<ValueChangeEvent&>(c).ChangeEvent(v); });
//
// A bound call runs on the first component of that type (by registry name) on the target object.
// A name that is not registered, or a target without such a component, is logged and skipped.
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace eng {

class PersistentCalls {
public:
    template <class... A>
    using Fn = std::function<void(Component&, A...)>;

    template <class... A>
    static void add(const std::string& type, const std::string& method, std::type_identity_t<Fn<A...>> fn) {
        table<A...>()[type + "." + method] = std::move(fn);
    }

    // Runs "Type.Method" on `target`; false (logged) when it cannot.
    template <class... A>
    static bool invoke(GameObject* target, const std::string& call, A... args) {
        auto& t = table<A...>();
        auto it = t.find(call);
        if (it == t.end()) {
            Log::warning("UI event: no bindable method " + call);
            return false;
        }
        if (!target) {
            Log::warning("UI event: the target of " + call + " is missing");
            return false;
        }
        std::string type = call.substr(0, call.find('.'));
        const ComponentType* ct = ComponentRegistry::find(type);
        for (const auto& c : target->components()) {
            const Component& component = *c;  // typeid of a plain reference: no call inside it
            if (c->destroyed() || !ct || std::type_index(typeid(component)) != ct->type) continue;
            it->second(*c, args...);
            return true;
        }
        Log::warning("UI event: " + target->path() + " has no " + type + " for " + call);
        return false;
    }

    // Runs "Type.Method" on `c` itself, Type being c's registered type; false, unlogged, when c has no such
    // call: for senders that offer a call to every component of an object.
    template <class... A>
    static bool invokeOn(Component& c, const std::string& method, A... args) {
        const ComponentType* ct = ComponentRegistry::typeOf(c);
        if (!ct) return false;
        auto& t = table<A...>();
        auto it = t.find(ct->name + "." + method);
        if (it == t.end()) return false;
        it->second(c, args...);
        return true;
    }

private:
    template <class... A>
    static std::map<std::string, Fn<A...>>& table() {
        static std::map<std::string, Fn<A...>> t;
        return t;
    }
};

}  // namespace eng
