#pragma once
// A developer aid: lines of text in an on-screen list under "Canvas/LogicDebug/grid" (its child
// "prefab" is the line template), and timed code sections that show their largest time of each
// recent window. Without those scene objects the lines go nowhere and nothing else changes.
#include <map>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "game/frame/BaseManager.h"

class LogicDebugManager : public BaseManager<LogicDebugManager> {
public:
    class LogicDebugUnit {
    public:
        LogicDebugUnit(std::string des, int maxIndex) : MaxIndex(maxIndex), Des(std::move(des)) {}
        void Begin(float Time) { curTime = Time; }
        void End(float Time, bool isDebugConsole, float limit);

        float curTime = 0.0f;
        int32_t Index = 0;
        int32_t MaxIndex = 0;
        int32_t Final = 0;
        std::string Des;
    };

    bool Init(const ObjectList& pParas) override;
    void OutputMessage(const std::string& message);
    void Reset();
    void Begin(const std::string& tag) { (void)tag; }
    void End(const std::string& tag, bool isDebugConsole, float limit) {
        (void)tag;
        (void)isDebugConsole;
        (void)limit;
    }

    eng::Ref<eng::GameObject> Root;
    eng::Ref<eng::GameObject> Prefab;
    std::vector<eng::Ref<eng::Text>> list;
    int32_t curIndex = 0;
    std::map<std::string, LogicDebugUnit> dictionary;
};
