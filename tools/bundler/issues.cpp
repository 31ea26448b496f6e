/*
 * Formats faults as text and finds line numbers by counting newlines, with 0 standing for no line.
 */
#include "tools/bundler/issues.h"

#include <algorithm>

namespace bundler {

std::string Issue::text() const {
    std::string s = file;
    if (line > 0) {
        s += ':';
        s += std::to_string(line);
    }
    return s + ": " + message;
}

void Issues::add(std::string file, int line, std::string message) {
    list_.push_back(Issue{std::move(file), line, std::move(message)});
}

int lineAt(const std::string& text, size_t offset) {
    // Keeps the end iterator below inside the text, even for npos.
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

int lineOf(const std::string& text, const std::string& needle) {
    size_t at = text.find(needle);
    // With 0, Issue::text() leaves the line number out.
    return at == std::string::npos ? 0 : lineAt(text, at);
}

}  // namespace bundler
