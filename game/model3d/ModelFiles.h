#pragma once
// The four progress files of a model as MS-NRBF object graphs: the painted-colour map, the paint order,
// the cube-to-face map and the colour table. Each reader takes what the writer makes and refuses
// anything else (wrong root type, damaged records) with an empty result.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/model3d/ModelPacket.h"

namespace ModelFiles {

std::vector<std::uint8_t> EncodeDrawColor(const CubeDataMap& map);
std::optional<CubeDataMap> DecodeDrawColor(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> EncodeOrder(const std::vector<std::uint16_t>& order);
std::optional<std::vector<std::uint16_t>> DecodeOrder(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> EncodeGmtvm(const CubeFaceMap& map);
std::optional<CubeFaceMap> DecodeGmtvm(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> EncodeColorList(const ColorTable& table);
std::optional<ColorTable> DecodeColorList(std::span<const std::uint8_t> bytes);

}  // namespace ModelFiles
