#pragma once
// An A/B test tag: the plan id it was given (-1 until then) and the Tenjin event sent for each of the
// three plans when the id is set.
#include <array>
#include <string>

#include "engine/core/log.h"
#include "game/frame/ObjectList.h"
#include "game/frame/Single.h"
#include "game/services/SDKManager.h"

template <class T>
class ABTBase : public Single<T> {
public:
    virtual ~ABTBase() = default;

    virtual bool Init(const ObjectList& pParas) {
        (void)pParas;
        return true;
    }
    virtual bool CheckIsInit() { return isInit; }
    virtual bool CheckIsOldPlan() { return id == 0 || id == 1; }
    virtual void SetId(int newId) {
        id = newId;
        isInit = true;
        // Remote config may name a plan this tag has no event for: the id is kept, no event is sent.
        if (newId < 0 || newId >= static_cast<int>(tenjinEventNames.size())) {
            eng::Log::warning("test plan " + std::to_string(newId) + " has no event name; none sent");
            return;
        }
        Single<SDKManager>::m_Instance()->TenjinEventInString(tenjinEventNames[static_cast<size_t>(newId)]);
    }
    virtual void SetTenjinEventName(const std::string& defaultName, const std::string& planA_Name,
                                    const std::string& planB_Name) {
        tenjinEventNames = {defaultName, planA_Name, planB_Name};
    }

    int id = -1;
    bool isInit = false;
    std::array<std::string, 3> tenjinEventNames{};
};
