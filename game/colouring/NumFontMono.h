#pragma once
// The glyph sheet of the board's cell numbers: one sprite per digit, all cut from one atlas texture, with
// each glyph's texture coordinates and aspect. The scene sets the sprites; the board can also build one
// from the sheet "num" of bundle "single/normalatlas/num".
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

class NumInfoPacket {
public:
    NumInfoPacket() = default;
    NumInfoPacket(const std::array<eng::Vec3, 4>& pUv, float pPixelWidth, float pPixelHeight);

    // Bottom-left, top-left, top-right, bottom-right.
    std::array<eng::Vec3, 4> uv{};
    float pixelWidth = 0.0f;
    float pixelHeight = 0.0f;
    float WIH = 0.0f;
    float HIW = 0.0f;
};

class NumFontMono : public eng::Component {
public:
    std::vector<std::shared_ptr<eng::Sprite>> sprites;
    std::shared_ptr<eng::Texture2D> texture;
    std::map<std::string, NumInfoPacket> uvList;

    void Start() override { Build(); }
    // Takes the atlas from the first sprite and files every sprite under its name.
    void Build();
    // Null for a name the sheet does not hold.
    const NumInfoPacket* GetInfo(const std::string& spriteName) const;
    std::array<eng::Vec3, 4> GetUV(const std::string& spriteName) const;

    // The quads of a decimal number centred at (cx, cy) in a cell of cw x ch: 0.3 of the cell high, 0.3 of
    // its width per unit of glyph aspect, digits 0.1 of that width apart. Every digit is drawn, however
    // many the number has. Appends four texture coordinates and four positions per digit (bottom-left,
    // top-left, top-right, bottom-right); false, with nothing appended, when a digit has no glyph.
    bool AppendNumber(const std::string& digits, float cx, float cy, float cw, float ch, std::vector<eng::Vec3>& uvs,
                      std::vector<eng::Vec3>& positions) const;

private:
    // Digits by value, for the per-cell look-up.
    std::array<const NumInfoPacket*, 10> digits_{};
};
