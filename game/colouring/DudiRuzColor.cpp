/*
 * Fills in one palette entry: SetColor has to come before the cells are added because it empties
 * the cell map, while SetIndex prepares the number's texts.
 */
#include "game/colouring/DudiRuzColor.h"

#include "game/colouring/PNGPacket.h"

eng::Color DudiRuzColor::MakeWrongColor(const eng::Color& c) {
    return {(c.r + 1.0f) / 2.0f, (c.g + 1.0f) / 2.0f, (c.b + 1.0f) / 2.0f, 1.0f};
}

void DudiRuzColor::SetColor(const eng::Color& pColor, int code) {
    includePoint = CellPointMap();
    color = pColor;
    wrongColor = MakeWrongColor(pColor);
    flagCode = code;
}

void DudiRuzColor::SetIndex(int number) {
    index = number;
    indexStr = std::to_string(number);
    isDecade = number >= 10;
    // 37 gives the digits 7 and 3; below 10 the digit fields keep their earlier values.
    if (isDecade) {
        indexOfSingleBit = number % 10;
        indexOfDecadeBit = number / 10;
        indexOfSingleBitStr = std::to_string(indexOfSingleBit);
        indexOfDecadeBitStr = std::to_string(indexOfDecadeBit);
    }
}

void DudiRuzColor::AddPoint(int x, int y) {
    const int width = host ? host->PixelWidth : 0;
    includePoint.Add(x + y * width, DudiRuzPoint(x, y));
}
