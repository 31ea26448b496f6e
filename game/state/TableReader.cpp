/*
 * Parses a delimited text once, in the constructor, into a column index and a map of rows, which
 * the lookups and ChangeData then work on. Split does both levels of cutting, first rows and then
 * the cells of one row. Parsing stops at the first malformed row and discards what was already
 * stored, so a table is held whole or not at all.
 */
#include "game/state/TableReader.h"

#include "engine/core/log.h"

namespace TextTool {

std::vector<std::string> TableReader::Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        // An empty separator would match at every position without moving forward, so the text
        // stays one piece.
        if (!text.empty()) pieces.emplace_back(text);
        return pieces;
    }
    size_t start = 0;
    while (start <= text.size()) {
        const size_t at = text.find(separator, start);
        const size_t end = at == std::string_view::npos ? text.size() : at;
        if (end > start) pieces.emplace_back(text.substr(start, end - start));
        if (at == std::string_view::npos) break;
        start = at + separator.size();
    }
    return pieces;
}

TableReader::TableReader(std::string_view text, std::string_view rowSeparator, std::string_view cellSeparator) {
    const std::vector<std::string> rows = Split(text, rowSeparator);
    // Empty text leaves a table with no rows that still counts as valid.
    if (rows.empty()) return;
    auto reject = [this](const std::string& why) {
        eng::Log::error("text table refused: " + why);
        mColumnName.clear();
        mDatas.clear();
        mRowOrder.clear();
        mIsValid = false;
    };
    const std::vector<std::string> header = Split(rows[0], cellSeparator);
    for (size_t i = 0; i < header.size(); ++i) {
        if (!mColumnName.emplace(header[i], static_cast<int>(i)).second) {
            reject("column named twice: " + header[i]);
            return;
        }
    }
    for (size_t r = 1; r < rows.size(); ++r) {
        std::vector<std::string> cells = Split(rows[r], cellSeparator);
        // A row made only of cell separators is not an empty piece for the row split, but it
        // yields no cells and so no key.
        if (cells.empty()) {
            reject("a row without cells");
            return;
        }
        // The key is copied out before the cells are moved into the map, since the message and the
        // row order need it afterwards.
        std::string key = cells[0];
        if (!mDatas.emplace(key, std::move(cells)).second) {
            reject("row key used twice: " + key);
            return;
        }
        mRowOrder.push_back(std::move(key));
    }
}

std::string TableReader::GetData(const std::string& rowKey, const std::string& columnName) const {
    auto column = mColumnName.find(columnName);
    auto row = mDatas.find(rowKey);
    // A row may have fewer cells than the header has names, so a known column can still be missing
    // here.
    if (column == mColumnName.end() || row == mDatas.end() ||
        static_cast<size_t>(column->second) >= row->second.size()) {
        eng::Log::warning("rowName:" + rowKey + "  columnName:" + columnName);
        return {};
    }
    return row->second[static_cast<size_t>(column->second)];
}

std::string TableReader::GetData(const std::string& rowKey, int columnIndex) const {
    auto row = mDatas.find(rowKey);
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (row == mDatas.end() || columnIndex < 0 || static_cast<size_t>(columnIndex) >= row->second.size()) {
        eng::Log::warning("rowName:" + rowKey + "  columnIndex:" + std::to_string(columnIndex));
        return {};
    }
    return row->second[static_cast<size_t>(columnIndex)];
}

// Writing index 0 changes the cell only; the row is still found under its old key.
void TableReader::ChangeData(const std::string& rowKey, int columnIndex, const std::string& value) {
    auto row = mDatas.find(rowKey);
    if (row == mDatas.end() || columnIndex < 0 || static_cast<size_t>(columnIndex) >= row->second.size()) return;
    row->second[static_cast<size_t>(columnIndex)] = value;
}

}  // namespace TextTool
