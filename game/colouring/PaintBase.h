#pragma once
// The base of the board's area tools: it collects the target cells of a tap on the open picture's grid.
#include <vector>

#include "game/colouring/DudiRuzPoint.h"
#include "game/colouring/SandUnit.h"

class PaintBase {
public:
    enum class Type { normal = 0, boom = 1 };

    // `points` is the open picture's cell grid, rows from the bottom; it must outlive the tool.
    explicit PaintBase(const std::vector<std::vector<SandUnit>>* points);
    virtual ~PaintBase() = default;

    // The cells a tap at (x, y) fills; the base tool fills none.
    virtual std::vector<DudiRuzPoint> GetAimPoints(int x, int y);
    // Keeps (x, y) when it is a cell of the picture that is active and not finished.
    virtual void AddPoint(int x, int y);

    const std::vector<std::vector<SandUnit>>* mPNGPoints = nullptr;
    std::vector<DudiRuzPoint> tempResultList;
    int mapWidth = 0;
    int mapHeight = 0;
    Type paintId = Type::normal;
};
