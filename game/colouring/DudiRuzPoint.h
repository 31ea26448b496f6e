#pragma once
// A cell coordinate pair: column x from the left, row y from the bottom.

class DudiRuzPoint {
public:
    DudiRuzPoint() = default;
    DudiRuzPoint(int x_, int y_) : x(x_), y(y_) {}
    bool operator==(const DudiRuzPoint&) const = default;

    int x = 0;
    int y = 0;
};
