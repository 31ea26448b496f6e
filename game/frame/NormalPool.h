#pragma once
// A pool declared for later use: it holds two unset lists and ignores its size.
#include <memory>
#include <vector>

template <class T>
class NormalPool {
public:
    explicit NormalPool(int size) { (void)size; }
    std::unique_ptr<std::vector<T>> ObjectPool;
    std::unique_ptr<std::vector<T>> HaveUsedList;
};
