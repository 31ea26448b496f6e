/*
 * Registers the network components under string names, with member pointers for the fields that
 * are to be reachable by name, and then passes on to the registration of the developer components,
 * so one call covers both groups.
 */
#include "game/state/NetComponents.h"

#include "engine/core/registry.h"
#include "game/state/AsyncDownLoadTimeStamp.h"
#include "game/state/NetDeveloperComponents.h"
#include "game/state/WWWDownload.h"

void RegisterNetComponents() {
    eng::ComponentRegistry::add<AsyncDownLoadTimeStamp>("AsyncDownLoadTimeStamp")
        .field("AimCheckTime", &AsyncDownLoadTimeStamp::AimCheckTime)
        .field("isFinish", &AsyncDownLoadTimeStamp::isFinish)
        .field("isHaveGetTime", &AsyncDownLoadTimeStamp::isHaveGetTime)
        .field("curTime", &AsyncDownLoadTimeStamp::curTime)
        .field("isStartTimer", &AsyncDownLoadTimeStamp::isStartTimer);
    eng::ComponentRegistry::add<WWWDownload>("WWWDownload").field("CurIndex", &WWWDownload::CurIndex);
    RegisterNetDeveloperComponents();
}
