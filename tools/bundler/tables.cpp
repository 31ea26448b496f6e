/*
 * Parses the two kinds of table source and produces the shipped row form. The tab form is strict:
 * each faulty row is reported and skipped so that the rest is still checked, and any fault means
 * no table is returned. The comma form only demands a first line and leaves the cells to its
 * caller. Both keep source line numbers beside the rows for later reports.
 */
#include "tools/bundler/tables.h"

#include <set>

#include "tools/bundler/text_util.h"

namespace bundler {

// The pointer leads into rows, so it holds only while this table lives and its rows are not
// changed; an unknown key gives null.
const std::vector<std::string>* TabTable::row(const std::string& key) const {
    auto it = byKey.find(key);
    return it == byKey.end() ? nullptr : &rows[it->second];
}

std::optional<TabTable> parseTabTable(const std::string& file, const std::string& text, Issues& issues) {
    size_t before = issues.list().size();
    if (!isValidUtf8(text)) {
        issues.add(file, 0, "not UTF-8 text");
        return std::nullopt;
    }
    std::vector<std::string> lines = splitLines(text);
    TabTable table;
    for (size_t i = 0; i < lines.size(); ++i) {
        int ln = static_cast<int>(i) + 1;
        // splitLines has already taken one '\r' off the end of each line, so one found here is
        // inside the row or was doubled at its end.
        if (lines[i].find('\r') != std::string::npos) {
            issues.add(file, ln, "carriage return inside a row");
            continue;
        }
        if (trim(lines[i]).empty()) {
            issues.add(file, ln, "empty line");
            continue;
        }
        std::vector<std::string> cells = splitKeep(lines[i], '\t');
        bool bad = false;
        for (size_t c = 0; c < cells.size(); ++c) {
            if (cells[c].empty()) {
                issues.add(file, ln,
                           "empty cell " + std::to_string(c) + " (the reader would shift the cells after it)");
                bad = true;
            }
        }
        if (bad) continue;
        if (table.header.empty()) {
            std::set<std::string> names;
            for (const std::string& name : cells)
                if (!names.insert(name).second) issues.add(file, ln, "column name '" + name + "' is repeated");
            // The header is kept even when a name is repeated, so the width of the following rows
            // can still be checked.
            table.header = cells;
            continue;
        }
        if (cells.size() != table.header.size()) {
            issues.add(file, ln,
                       "row has " + std::to_string(cells.size()) + " cells, the header " +
                           std::to_string(table.header.size()));
            continue;
        }
        if (table.byKey.count(cells[0])) {
            issues.add(file, ln,
                       "duplicate key '" + cells[0] + "' (first on line " +
                           std::to_string(table.lines[table.byKey[cells[0]]]) + ")");
            continue;
        }
        // The index is taken before the push, so it is that of the new row. rows and lines must
        // grow together, since the same index is used for both.
        table.byKey[cells[0]] = table.rows.size();
        table.rows.push_back(cells);
        table.lines.push_back(ln);
    }
    if (table.header.empty()) issues.add(file, 0, "no header row");
    if (issues.list().size() != before) return std::nullopt;
    return table;
}

std::optional<CommaList> parseCommaList(const std::string& file, const std::string& text, Issues& issues) {
    std::vector<std::string> lines = splitLines(text);
    if (lines.empty()) {
        issues.add(file, 0, "no header line");
        return std::nullopt;
    }
    CommaList list;
    for (size_t i = 1; i < lines.size(); ++i) {
        // Blank lines are skipped, but ",," is not blank and gives a row of three empty cells.
        if (trim(lines[i]).empty()) continue;
        std::vector<std::string> cells = splitKeep(lines[i], ',');
        for (std::string& c : cells)
            c = trim(c);
        list.rows.push_back(cells);
        list.lines.push_back(static_cast<int>(i) + 1);
    }
    return list;
}

// Mixed line ends become uniform and the last row gets one too: "a\nb" becomes "a\r\nb\r\n". Empty
// text stays empty.
std::string withCrlfRows(const std::string& text) {
    std::string out;
    for (const std::string& line : splitLines(text))
        out += line + "\r\n";
    return out;
}

}  // namespace bundler
