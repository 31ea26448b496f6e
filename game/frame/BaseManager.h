#pragma once
// The manager contract: an explicit start that Global::Init calls once in a fixed order, and a tick
// that Global::Update calls for the managers it names. Managers are never exited or reset.
#include <string>

#include "game/frame/ObjectList.h"
#include "game/frame/Single.h"

template <class T>
class BaseManager : public Single<T> {
public:
    virtual bool Init(const ObjectList& pParas) {
        (void)pParas;
        m_IsInit = true;
        return true;
    }
    virtual void Update(float SecTime) { (void)SecTime; }
    virtual bool Exit() { return true; }
    virtual void ParseText(const std::string& textName) { (void)textName; }
    bool CheckIsInit() const { return m_IsInit; }

protected:
    BaseManager() = default;
    bool m_IsInit = false;
};
