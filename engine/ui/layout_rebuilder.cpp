/*
 * Lays out a subtree in two recursive passes, fitters from the leaves up and then groups from the
 * root down, logging exceptions so that the walk goes on.
 */
#include "engine/ui/layout_rebuilder.h"

#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace eng {
namespace {

// Layout code of game subclasses may throw; one failing component must not stop the others.
template <class F>
void guardedCall(GameObject* go, const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::error(go->path() + " " + what + " threw: " + e.what());
    } catch (...) {
        Log::error(go->path() + " " + what + " threw an unknown exception");
    }
}

bool live(const GameObject* go) {
    // An object outside a world passes whatever its active state, which is why both passes also
    // check activeSelf.
    return go && !go->destroyed() && (go->activeInHierarchy() || !go->inWorld());
}

void fitters(GameObject* go) {
    if (!live(go) || !go->activeSelf()) return;
    for (const auto& ch : go->children())
        fitters(ch.get());
    // Runs after the children, so their fitters have already set their sizes.
    for (ContentSizeFitter* f : go->GetComponents<ContentSizeFitter>())
        if (f->enabled()) guardedCall(go, "ContentSizeFitter", [f] { f->SetLayout(); });
}

void groups(GameObject* go) {
    if (!live(go) || !go->activeSelf()) return;
    // Runs before the children, because a nested group measures its own rectangle, which its
    // parent's group may just have resized.
    for (LayoutGroup* g : go->GetComponents<LayoutGroup>())
        if (g->enabled()) guardedCall(go, "LayoutGroup", [g] { g->SetLayout(); });
    for (const auto& ch : go->children())
        groups(ch.get());
}

}  // namespace

void LayoutRebuilder::rebuildSubtree(RectTransform* root) {
    if (!root || !root->gameObject()) return;
    fitters(root->gameObject());
    groups(root->gameObject());
}

}  // namespace eng
