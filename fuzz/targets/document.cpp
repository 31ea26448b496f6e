// Prefab documents and animation curves: a bad document is logged and left out, never a crash.
#include "engine/anim/animation_curve.h"
#include "engine/assets/prefab_document.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Boot();
    const std::string text = fuzz::Text(data, size);
    (void)eng::PrefabDocument::parse(text, "fuzz");  // a detached template, gone with its last handle
    if (auto curve = eng::AnimationCurve::parse(text)) {
        for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 1e9f})
            (void)curve->Evaluate(t);
    }
    return 0;
}
