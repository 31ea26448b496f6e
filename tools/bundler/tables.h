#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/bundler/issues.h"

namespace bundler {

// A tab-separated table: a header row naming the columns, then data rows whose cell 0 is the row key.
// The game's reader drops empty cells (the cells after one move left), so the sources may hold none.
struct TabTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lines;  // source line of each data row
    std::map<std::string, size_t> byKey;

    const std::vector<std::string>* row(const std::string& key) const;
};

std::optional<TabTable> parseTabTable(const std::string& file, const std::string& text, Issues& issues);

// A comma-separated list as the settings server sends it: a header line that is never read, then data lines.
struct CommaList {
    std::vector<std::vector<std::string>> rows;  // cells trimmed, empty cells kept
    std::vector<int> lines;
};

std::optional<CommaList> parseCommaList(const std::string& file, const std::string& text, Issues& issues);

// The shipped form of a table source: every row ended by "\r\n".
std::string withCrlfRows(const std::string& text);

}  // namespace bundler
