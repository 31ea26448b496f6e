/*
 * Names the event of each plan and adds the promotion to the global event queue for the plans that
 * show it.
 */
#include "game/services/ABT_Promlet.h"

#include <memory>

#include "game/frame/Global.h"
#include "game/services/NormalEventForABT.h"

bool ABT_Promlet::Init(const ObjectList& pParas) {
    // Has to run before SetId, which picks the name by plan id: plan 1 sends Promlet_A.
    SetTenjinEventName("Promlet_Default", "Promlet_A", "Promlet_B");
    return ABTBase<ABT_Promlet>::Init(pParas);
}

void ABT_Promlet::SetId(int newId) {
    ABTBase<ABT_Promlet>::SetId(newId);
    if (newId == 0 || newId == 1) Single<Global>::m_Instance()->AddNormalEvent(std::make_shared<NormalEvent_PlayPromlet>());
}
