/*
 * Keeps delayed callbacks in a map by id and lets one coroutine per delay wait for its moment.
 * Each DelayRun call stores a unit with add, then starts frameDelay or timeDelay with the id, and
 * the routine ends in fire, which removes the unit and calls it. The unit must be stored before
 * its routine starts, because the routine finds it only by id. The Begin overloads bypass the map.
 */
#include "game/frame/CoroutineHelper.h"

CoroutineHelper* CoroutineHelper::Instance() {
    // The reference gives null once the component is destroyed, and a new object is then made.
    if (CoroutineHelper* c = _instance.get()) return c;
    eng::GameObject* obj = eng::World::current().createObject("CortineHelper");
    _instance = eng::Ref<CoroutineHelper>(obj->AddComponent<CoroutineHelper>());
    return _instance.get();
}

int CoroutineHelper::add(DelayUnit unit) {
    // Incremented first, so ids start at 1 and 0 is never handed out.
    int id = ++mIdIndex;
    mList[id] = std::move(unit);
    return id;
}

void CoroutineHelper::fire(int id) {
    auto it = mList.find(id);
    if (it == mList.end()) return;
    // Take the unit out first: the callback may register new delays.
    DelayUnit unit = std::move(it->second);
    mList.erase(it);
    if (unit.type == DelayUnit::Type::normal) {
        if (unit._callBack) unit._callBack();
    } else if (unit._strCallBack) {
        unit._strCallBack(unit.data);
    }
}

eng::Routine CoroutineHelper::frameDelay(CoroutineHelper* self, int id) {
    for (;;) {
        // Looked up again after each wait, since the map may have changed meanwhile; a unit that
        // is gone ends the routine without a callback.
        auto it = self->mList.find(id);
        if (it == self->mList.end()) co_return;
        // A count of 2 waits twice, going 2, 1, 0, and fires on the second frame after the call. A
        // negative count acts like 0.
        if (it->second.delayFrameCount <= 0) break;
        --it->second.delayFrameCount;
        co_await eng::NextFrame{};
    }
    self->fire(id);
}

eng::Routine CoroutineHelper::timeDelay(CoroutineHelper* self, int id, float seconds) {
    co_await eng::WaitSeconds{seconds};
    self->fire(id);
}

int CoroutineHelper::DelayRunByFrame(int frameCount, std::function<void()> cb) {
    DelayUnit u;
    u.type = DelayUnit::Type::normal;
    u.delayFrameCount = frameCount;
    u._callBack = std::move(cb);
    int id = add(std::move(u));
    StartCoroutine(frameDelay(this, id));
    return id;
}

int CoroutineHelper::DelayRunByFrame(int frameCount, std::function<void(const std::string&)> cb,
                                     const std::string& data) {
    DelayUnit u;
    u.type = DelayUnit::Type::stringData;
    u.delayFrameCount = frameCount;
    u._strCallBack = std::move(cb);
    u.data = data;
    int id = add(std::move(u));
    StartCoroutine(frameDelay(this, id));
    return id;
}

int CoroutineHelper::DelayRunByTime(float time, std::function<void()> cb) {
    DelayUnit u;
    u.type = DelayUnit::Type::normal;
    u.delayTime = time;
    u._callBack = std::move(cb);
    int id = add(std::move(u));
    eng::RoutineHandle h = StartCoroutine(timeDelay(this, id, time));
    // Looked up again instead of assumed present, because the unit is gone if its routine has
    // already fired.
    if (auto it = mList.find(id); it != mList.end()) it->second._coroutine = h;
    return id;
}

int CoroutineHelper::DelayRunByTime(float time, std::function<void(const std::string&)> cb, const std::string& data) {
    DelayUnit u;
    u.type = DelayUnit::Type::stringData;
    u.delayTime = time;
    u._strCallBack = std::move(cb);
    u.data = data;
    int id = add(std::move(u));
    eng::RoutineHandle h = StartCoroutine(timeDelay(this, id, time));
    if (auto it = mList.find(id); it != mList.end()) it->second._coroutine = h;
    return id;
}

eng::RoutineHandle CoroutineHelper::Begin(eng::Routine routine) { return StartCoroutine(std::move(routine)); }

void CoroutineHelper::Begin(std::function<void()> act) {
    // The callback is passed as a parameter, not captured: parameters live in the coroutine frame,
    // while captures would die with this temporary lambda before the next frame.
    StartCoroutine([](std::function<void()> a) -> eng::Routine {
        co_await eng::NextFrame{};
        if (a) a();
    }(std::move(act)));
}

void CoroutineHelper::Stop(eng::RoutineHandle routine) { StopCoroutine(routine); }

// Delays are coroutines of this component too, so those still waiting end without their callbacks.
void CoroutineHelper::Stop() { StopAllCoroutines(); }
