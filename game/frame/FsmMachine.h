#pragma once
// An older named-state machine: states register once under a name (initialised then), one is current,
// changing exits the current one and enters the new one (the same name exits and re-enters it).
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/frame/ObjectList.h"

class FsmState {
public:
    virtual ~FsmState() = default;
    virtual void Init(const ObjectList& pParas) { (void)pParas; }
    virtual void OnEnter(const ObjectList& pParas) { (void)pParas; }
    virtual void Update(float pDeltaTime) { (void)pDeltaTime; }
    virtual void OnExit(const ObjectList& pParas) { (void)pParas; }
};

class FsmMachine {
public:
    virtual ~FsmMachine() = default;
    virtual void Init() {}
    virtual void Register(const std::string& pName, std::shared_ptr<FsmState> pState, const ObjectList& pParas);
    virtual void ChangeState(const std::string& pName, const ObjectList& pParas);
    virtual void Update(float pDeltaTime);

    std::shared_ptr<FsmState> m_CurState;
    std::map<std::string, std::shared_ptr<FsmState>> m_StateList;
    std::function<void()> m_CallBack;
};
