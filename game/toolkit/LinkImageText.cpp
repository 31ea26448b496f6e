#include "game/toolkit/LinkImageText.h"

void LinkImageText::setText(const std::string& marked) {
    eng::Text::setText(ShownText(marked));
    if (marked != fixValue) Init(marked);
}
