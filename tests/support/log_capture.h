#pragma once
// Collects log lines for the lifetime of the object.
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace testing_support {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines() const;
    bool contains(const std::string& fragment) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    eng::Log::Sink previous_;
};

}  // namespace testing_support
