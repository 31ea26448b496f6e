#pragma once
// The contents of a .txt, .bytes or .vox file in a bundle.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace eng {

class TextAsset : public Object {
public:
    static constexpr const char* kTypeName = "TextAsset";
    explicit TextAsset(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace eng
