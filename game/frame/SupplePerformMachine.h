#pragma once
// An older list of performers, each run once a pass until it reports done, then dropped (no release
// call). A performer may add others during the pass; they run in the same pass.
#include <list>
#include <memory>

class SupplePerformBase {
public:
    virtual ~SupplePerformBase() = default;
    virtual bool Run(float SecTime) {
        (void)SecTime;
        return true;
    }
};

class SupplePerformMachine {
public:
    void Add(std::shared_ptr<SupplePerformBase> sp2) {
        if (sp2) mList.push_back(std::move(sp2));
    }
    void Clear() { mList.clear(); }
    void Run(float SecTime);

    std::list<std::shared_ptr<SupplePerformBase>> mList;
};
