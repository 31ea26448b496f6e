/*
 * Registers EventTrigger with the component registry under the name "EventTrigger".
 */
#include "engine/ui/event_trigger.h"

#include "engine/core/registry.h"

namespace eng::ui {

void EventTrigger::registerType() {
    ComponentRegistry::add<EventTrigger>("EventTrigger");
}

}  // namespace eng::ui
