#pragma once
// Raises the UI event system's drag threshold on dense screens, so that a tap with a slight slip is
// still a tap.
#include "engine/core/core.h"

class DragThresholdUtil : public eng::Component {
public:
    void Start() override;

    // max(threshold, int(dpi x threshold / 160)).
    static int ThresholdFor(int threshold, float dpi);
};
