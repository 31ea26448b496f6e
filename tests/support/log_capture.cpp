/*
 * Swaps the global log sink for one that appends to a locked vector and restores the earlier sink
 * on destruction, so nested captures must end in reverse order of creation.
 */
#include "support/log_capture.h"

namespace testing_support {

LogCapture::LogCapture() {
    previous_ = eng::Log::setSink([this](eng::LogLevel, const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
    });
}

LogCapture::~LogCapture() { eng::Log::setSink(previous_); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

bool LogCapture::contains(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace testing_support
