#pragma once
// One parsed text table: rows split at the row separator, cells at the cell separator, empty pieces
// dropped (so a doubled tab moves the later cells one place left). The first row names the columns;
// every later row is keyed by its first cell, and the keys keep file order.
//
// A table whose header repeats a name, whose rows repeat a key, or that has a row without cells is
// malformed: it is logged and holds nothing (IsValid() is false), so every lookup gives the empty text.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace TextTool {

class TableReader {
public:
    TableReader() = default;
    TableReader(std::string_view text, std::string_view rowSeparator, std::string_view cellSeparator);

    // The cell, or the empty text (with a log line) when the row, the column or the cell is missing.
    std::string GetData(const std::string& rowKey, const std::string& columnName) const;
    std::string GetData(const std::string& rowKey, int columnIndex) const;
    std::vector<std::string> GetAllRowNames() const { return mRowOrder; }
    int GetDataCount() const { return static_cast<int>(mRowOrder.size()); }
    // Replaces one cell that exists; anything else is left alone.
    void ChangeData(const std::string& rowKey, int columnIndex, const std::string& value);

    bool IsValid() const { return mIsValid; }

    // Splits at every occurrence of the separator and drops empty pieces.
    static std::vector<std::string> Split(std::string_view text, std::string_view separator);

private:
    std::unordered_map<std::string, int> mColumnName;
    std::unordered_map<std::string, std::vector<std::string>> mDatas;
    std::vector<std::string> mRowOrder;
    bool mIsValid = true;
};

}  // namespace TextTool
