#pragma once
// A widget event: listeners added by code, plus calls bound by documents (target object and
// "Type.Method", see persistent_calls.h). Invoke runs the bound calls first, then the listeners, over
// a snapshot, so a listener may add or remove listeners (changes apply from the next Invoke); a
// listener that throws is logged and the others still run.
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/persistent_calls.h"

namespace eng {

template <class... A>
class UiEvent {
public:
    using Listener = std::function<void(A...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        int id = ++nextId_;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(int id) {
        for (size_t i = 0; i < listeners_.size(); ++i)
            if (listeners_[i].first == id) {
                listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(A... args) {
        auto targets = targets_;
        auto methods = methods_;
        for (size_t i = 0; i < targets.size() && i < methods.size(); ++i)
            guard([&] { PersistentCalls::invoke<A...>(targets[i].get(), methods[i], args...); });
        auto snapshot = listeners_;
        for (auto& l : snapshot)
            if (l.second) guard([&] { l.second(args...); });
    }

    // Document-bound calls, as registry properties read and write them.
    std::vector<Ref<GameObject>> targets() const { return targets_; }
    void setTargets(std::vector<Ref<GameObject>> t) { targets_ = std::move(t); }
    std::vector<std::string> methods() const { return methods_; }
    void setMethods(std::vector<std::string> m) { methods_ = std::move(m); }

private:
    template <class F>
    static void guard(F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            Log::error(std::string("UI event listener threw: ") + e.what());
        } catch (...) {
            Log::error("UI event listener threw an unknown exception");
        }
    }

    std::vector<std::pair<int, Listener>> listeners_;
    std::vector<Ref<GameObject>> targets_;
    std::vector<std::string> methods_;
    int nextId_ = 0;
};

}  // namespace eng
