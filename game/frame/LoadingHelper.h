#pragma once
// One progress figure for a loading job of weighted stages of known step counts (a percentage when the
// weights add up to 100). The owner runs it once per step. A stage of 0 steps counts as one step.
#include <cstddef>
#include <cstdint>
#include <vector>

class LoadingHelper {
public:
    class LoadingNode {
    public:
        LoadingNode(int AllNum, int HoldRate) : m_AllNum(AllNum < 1 ? 1 : AllNum), m_HoldRate(HoldRate) {}
        void Reset() {
            m_CurNum = 0;
            m_IsFinish = false;
        }
        int Run();

        int32_t m_CurNum = 0;
        int32_t m_AllNum = 1;
        int32_t m_HoldRate = 0;
        bool m_IsFinish = false;
    };

    void AddLoadingNode(int pNum, int pHoldRate);
    int Run();
    bool IsFinish() const { return m_IsFinish; }
    void Reset();
    void Clear();

    std::vector<LoadingNode> mList;
    int32_t AllRate = 0;
    int32_t m_BaseRate = 0;
    int32_t m_CurIndex = 0;
    bool m_IsFinish = false;
};
