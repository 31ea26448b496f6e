#pragma once
// Layer names 0..31. The built-in names are preset; a scene document may name the others.
#include <initializer_list>
#include <string>

namespace eng {

class LayerMask {
public:
    static int NameToLayer(const std::string& name);  // -1 when unknown
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, const std::string& name);
    static int GetMask(std::initializer_list<const char*> names);
    static constexpr int Everything = -1;
};

}  // namespace eng
