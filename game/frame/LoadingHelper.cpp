/*
 * Plays the stages in order, one step per call, adding the running stage's share to m_BaseRate,
 * the total of the stages already finished.
 */
#include "game/frame/LoadingHelper.h"

int LoadingHelper::LoadingNode::Run() {
    if (m_IsFinish) return m_HoldRate;
    m_CurNum += 1;
    if (m_CurNum >= m_AllNum) {
        m_IsFinish = true;
        return m_HoldRate;
    }
    // Divides as float, since integer division would give 0 here: 4 steps of weight 30 yield 7, 15
    // and 22, then exactly 30 from the branch above.
    return static_cast<int>(static_cast<float>(m_CurNum) / static_cast<float>(m_AllNum) * static_cast<float>(m_HoldRate));
}

void LoadingHelper::AddLoadingNode(int pNum, int pHoldRate) {
    mList.emplace_back(pNum, pHoldRate);
    AllRate += pHoldRate;
}

int LoadingHelper::Run() {
    if (m_CurIndex >= static_cast<int>(mList.size())) return AllRate;
    LoadingNode& node = mList[static_cast<size_t>(m_CurIndex)];
    const int figure = m_BaseRate + node.Run();
    if (node.m_IsFinish) {
        m_BaseRate = figure;
        m_CurIndex += 1;
        if (m_CurIndex >= static_cast<int>(mList.size())) m_IsFinish = true;
    }
    return figure;
}

void LoadingHelper::Reset() {
    m_IsFinish = false;
    m_BaseRate = 0;
    m_CurIndex = 0;
    for (LoadingNode& n : mList) n.Reset();
}

void LoadingHelper::Clear() {
    mList.clear();
    AllRate = m_BaseRate = m_CurIndex = 0;
    m_IsFinish = false;
}
