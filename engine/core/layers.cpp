/*
 * Translates between layer names and numbers through one shared table of 32 names, which
 * SetLayerName can change while the program runs.
 */
#include "engine/core/layers.h"

#include <array>

namespace eng {
namespace {

std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match slot 3.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (names()[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? names()[layer] : std::string(); }

void LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) names()[layer] = name;
}

// Unknown names add no bit; "Default" and "UI" give 1 | 32 = 33.
int LayerMask::GetMask(std::initializer_list<const char*> list) {
    int mask = 0;
    for (const char* n : list) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

}  // namespace eng
