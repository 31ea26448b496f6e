#pragma once
// The cross-promotion test tag: plans 0 and 1 queue the promotion event.
#include "game/services/ABTBase.h"

class ABT_Promlet : public ABTBase<ABT_Promlet> {
public:
    bool Init(const ObjectList& pParas) override;
    void SetId(int newId) override;
};
