#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bundler {

// Lines of a text split at "\n", each without a trailing "\r"; a final line end gives no empty last line.
std::vector<std::string> splitLines(const std::string& text);

// Pieces between separators, empty pieces kept.
std::vector<std::string> splitKeep(const std::string& text, char sep);

std::string trim(const std::string& s);

// A plain decimal integer, optionally negative; nothing else around it.
std::optional<int> parseInt(const std::string& s);

// A plain decimal number such as -1.25.
std::optional<double> parseDecimal(const std::string& s);

bool isValidUtf8(const std::string& s);

}  // namespace bundler
