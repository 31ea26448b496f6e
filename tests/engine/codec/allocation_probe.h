#pragma once
// Records the largest single operator new request made while a probe is alive, so that a test can show
// that a refused file never got its pixel buffer. The test program replaces the global operator new.
#include <cstddef>

namespace codec_test {

class AllocationProbe {
public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;
    std::size_t largest() const;
};

}  // namespace codec_test
