#pragma once
// Engine log. Lines go to stderr by default; tests install a sink to read them.
// Logging is thread-safe: worker threads may log.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void debug(std::string_view text) { write(LogLevel::Debug, text); }
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    // Replaces the sink; an empty sink restores stderr. Returns the previous one.
    static Sink setSink(Sink sink);
    // Lines below this level are dropped (default Info; DUDIRUZ_LOG=debug lowers it).
    static void setMinLevel(LogLevel level);
};

}  // namespace eng
