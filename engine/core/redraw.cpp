/*
 * Keeps the list of watched components and combines their hashes into one signature. Watching and
 * unwatching also mark a change, since either can alter the picture.
 */
#include "engine/core/redraw.h"

#include <algorithm>
#include <utility>

namespace eng {
namespace {

// Never destroyed: components held by other statics unwatch themselves at exit.
std::vector<std::pair<const Component*, Redraw::LookHash>>& watched() {
    static auto* list = new std::vector<std::pair<const Component*, Redraw::LookHash>>;
    return *list;
}

}  // namespace

void Redraw::animateUntil(float unscaledTime) {
    // The later end wins, so a short fade cannot cut off a longer one.
    animateUntil_ = std::max(animateUntil_, unscaledTime);
    mark();
}

void Redraw::watch(const Component* c, LookHash hash) {
    watched().emplace_back(c, hash);
    mark();
}

void Redraw::unwatch(const Component* c) {
    auto& list = watched();
    const auto it = std::find_if(list.begin(), list.end(), [c](const auto& e) { return e.first == c; });
    // An unknown component is ignored and marks nothing.
    if (it == list.end()) return;
    list.erase(it);
    mark();
}

uint64_t Redraw::signature() {
    uint64_t h = kSeed;
    for (const auto& [c, hash] : watched()) h = fold(h, hash(*c));
    return h;
}

}  // namespace eng
