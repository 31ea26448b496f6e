/*
 * Keeps states by name and forwards updates to the current one; unknown names are ignored and the
 * first registration of a name wins.
 */
#include "game/frame/FsmMachine.h"

void FsmMachine::Register(const std::string& pName, std::shared_ptr<FsmState> pState, const ObjectList& pParas) {
    if (!pState || m_StateList.count(pName)) return;
    pState->Init(pParas);
    m_StateList.emplace(pName, std::move(pState));
}

void FsmMachine::ChangeState(const std::string& pName, const ObjectList& pParas) {
    auto it = m_StateList.find(pName);
    if (it == m_StateList.end()) return;
    // The local copy keeps the state alive during its own callback.
    if (auto cur = m_CurState) cur->OnExit(pParas);
    m_CurState = it->second;
    auto next = m_CurState;
    next->OnEnter(pParas);
}

void FsmMachine::Update(float pDeltaTime) {
    if (auto cur = m_CurState) cur->Update(pDeltaTime);
}
