/*
 * Checks the group's alpha every frame and overwrites its blocksRaycasts with the result, so a
 * value set elsewhere does not last.
 */
#include "game/toolkit/CanvasGroupAutoRayCast.h"

void CanvasGroupAutoRayCast::Awake() {
    group = GetComponent<eng::CanvasGroup>();
}

void CanvasGroupAutoRayCast::Update() {
    // A group added after this component woke is picked up late.
    if (!group) group = GetComponent<eng::CanvasGroup>();
    eng::CanvasGroup* g = group.get();
    if (!g) return;
    // Both ends count: with 0.9 and 1, alpha 0.9 blocks and 0.5 does not.
    g->blocksRaycasts = Begin <= g->alpha && g->alpha <= End;
}

void CanvasGroupAutoRayCast::registerType() {
    eng::ComponentRegistry::add<CanvasGroupAutoRayCast>("CanvasGroupAutoRayCast")
        .field("Begin", &CanvasGroupAutoRayCast::Begin)
        .field("End", &CanvasGroupAutoRayCast::End);
}
