/*
 * Filters lines by level and passes them to the installed sink, or to stderr when there is none;
 * one mutex guards the sink, the level and the output.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace eng {
namespace {

std::mutex& logMutex() {
    static std::mutex m;
    return m;
}

Log::Sink& sink() {
    static Log::Sink s;
    return s;
}

LogLevel& minLevel() {
    // The environment is read once, on first use; a value other than exactly "debug" leaves Info.
    static LogLevel level = [] {
        const char* env = std::getenv("DUDIRUZ_LOG");
        return env && std::string_view(env) == "debug" ? LogLevel::Debug : LogLevel::Info;
    }();
    return level;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard<std::mutex> lock(logMutex());
    if (level < minLevel()) return;
    std::string line(text);
    if (sink()) {
        // Runs with the mutex held, and the mutex is not recursive, so a sink must not call Log
        // itself.
        sink()(level, line);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
}

Log::Sink Log::setSink(Sink s) {
    std::lock_guard<std::mutex> lock(logMutex());
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void Log::setMinLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(logMutex());
    minLevel() = level;
}

}  // namespace eng
