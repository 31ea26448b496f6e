#pragma once
// Runs a callback some frames or seconds later, or a routine, for code that is not a scene component.
// Lives on the persistent scene object "CortineHelper", made on first use.
#include <functional>
#include <map>
#include <string>

#include "engine/core/core.h"

class CoroutineHelper : public eng::Component {
public:
    struct DelayUnit {
        enum class Type { normal = 0, stringData = 1 };
        Type type = Type::normal;
        int delayFrameCount = 0;
        float delayTime = 0.0f;
        std::function<void()> _callBack;
        std::function<void(const std::string&)> _strCallBack;
        std::string data;
        eng::RoutineHandle _coroutine;
    };

    static CoroutineHelper* Instance();

    // 0 frames calls back before returning; 1 means the next frame.
    int DelayRunByFrame(int frameCount, std::function<void()> cb);
    int DelayRunByFrame(int frameCount, std::function<void(const std::string&)> cb, const std::string& data);
    int DelayRunByTime(float time, std::function<void()> cb);
    int DelayRunByTime(float time, std::function<void(const std::string&)> cb, const std::string& data);
    eng::RoutineHandle Begin(eng::Routine routine);
    void Begin(std::function<void()> act);
    void Stop(eng::RoutineHandle routine);
    void Stop();

    size_t PendingCount() const { return mList.size(); }

private:
    int add(DelayUnit unit);
    void fire(int id);
    static eng::Routine frameDelay(CoroutineHelper* self, int id);
    static eng::Routine timeDelay(CoroutineHelper* self, int id, float seconds);

    static inline eng::Ref<CoroutineHelper> _instance;
    std::map<int, DelayUnit> mList;
    int mIdIndex = 0;
};
