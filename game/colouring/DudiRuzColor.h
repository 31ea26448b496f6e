#pragma once
// One numbered colour of a parsed picture: its number and digit texts, its true and wrong colours, its
// cells and how many of them hold their correct number.
#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "game/colouring/DudiRuzPoint.h"

class PNGPacket;

// The cells of one colour by cell index, kept in index order. The parse adds cells in increasing index
// order, so filling it is a plain append; a 100 x 100 picture makes no allocation per cell.
class CellPointMap {
public:
    using value_type = std::pair<int, DudiRuzPoint>;
    using const_iterator = std::vector<value_type>::const_iterator;

    // False when the index is already there.
    bool Add(int index, DudiRuzPoint point) {
        if (entries_.empty() || entries_.back().first < index) {
            entries_.emplace_back(index, point);
            return true;
        }
        auto it = lower(index);
        if (it != entries_.end() && it->first == index) return false;
        entries_.emplace(it, index, point);
        return true;
    }
    bool Contains(int index) const { return Find(index) != nullptr; }
    const DudiRuzPoint* Find(int index) const {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), index,
                                   [](const value_type& e, int i) { return e.first < i; });
        return it != entries_.end() && it->first == index ? &it->second : nullptr;
    }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    void reserve(std::size_t n) { entries_.reserve(n); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    std::vector<value_type>::iterator lower(int index) {
        return std::lower_bound(entries_.begin(), entries_.end(), index,
                                [](const value_type& e, int i) { return e.first < i; });
    }
    std::vector<value_type> entries_;
};

class DudiRuzColor {
public:
    explicit DudiRuzColor(PNGPacket* pHost = nullptr) : host(pHost) {}
    // A colour without host or cells that shows `empty` both as true and as wrong colour.
    explicit DudiRuzColor(const eng::Color& empty) : wrongColor(empty), color(empty) {}

    // New empty cell map; the wrong colour lies halfway from the colour to white.
    void SetColor(const eng::Color& pColor, int code);
    // The number and, from 10 on, its two digits.
    void SetIndex(int number);
    // Files cell (x, y) under x + y * the host's width.
    void AddPoint(int x, int y);
    int GetInlcudePointCount() const { return static_cast<int>(includePoint.size()); }
    const CellPointMap& GetIncludePointList() const { return includePoint; }
    bool CheckIsFinish() const { return completeCount == GetInlcudePointCount(); }

    // Each channel moved halfway to white, alpha 1.
    static eng::Color MakeWrongColor(const eng::Color& c);

    PNGPacket* host = nullptr;
    int index = 0;
    std::string indexStr;
    int flagCode = 0;
    eng::Color wrongColor;
    eng::Color color;
    std::string indexOfSingleBitStr;
    int indexOfSingleBit = 0;
    std::string indexOfDecadeBitStr;
    int indexOfDecadeBit = 0;
    bool isDecade = false;
    int completeCount = 0;
    CellPointMap includePoint;
};

// A picture's palette by colour key.
using DudiRuzColorListMap = std::map<int, DudiRuzColor>;
