/*
 * Turns digit sprites into texture coordinates once, then lays out cell numbers from them. Build
 * must run before the look-ups, since it fills both the map by name and the table of digits that
 * AppendNumber reads.
 */
#include "game/colouring/NumFontMono.h"

// A zero side gives a ratio of 0 instead of a division by zero.
NumInfoPacket::NumInfoPacket(const std::array<eng::Vec3, 4>& pUv, float pPixelWidth, float pPixelHeight)
    : uv(pUv),
      pixelWidth(pPixelWidth),
      pixelHeight(pPixelHeight),
      WIH(pPixelHeight > 0.0f ? pPixelWidth / pPixelHeight : 0.0f),
      HIW(pPixelWidth > 0.0f ? pPixelHeight / pPixelWidth : 0.0f) {}

void NumFontMono::Build() {
    uvList.clear();
    // These pointers lead into uvList, so they must be cleared together with it.
    digits_.fill(nullptr);
    texture = nullptr;
    for (const auto& s : sprites) {
        if (s && s->texture()) {
            texture = s->texture();
            break;
        }
    }
    if (!texture) return;
    const float W = static_cast<float>(texture->width());
    const float H = static_cast<float>(texture->height());
    for (const auto& s : sprites) {
        if (!s || s->texture() != texture) continue;  // a glyph of another sheet cannot share the quads' texture
        const eng::Rect r = s->rect();
        const std::array<eng::Vec3, 4> uv = {
            eng::Vec3{r.x / W, r.y / H, 0.0f}, eng::Vec3{r.x / W, (r.y + r.height) / H, 0.0f},
            eng::Vec3{(r.x + r.width) / W, (r.y + r.height) / H, 0.0f}, eng::Vec3{(r.x + r.width) / W, r.y / H, 0.0f}};
        // Pixel rectangles become fractions of the sheet: x = 32 in a 128 wide sheet is 0.25. A
        // repeated name keeps the later sprite.
        uvList[s->name()] = NumInfoPacket(uv, r.width, r.height);
    }
    for (int d = 0; d < 10; ++d) {
        auto it = uvList.find(std::string(1, static_cast<char>('0' + d)));
        if (it != uvList.end()) digits_[static_cast<std::size_t>(d)] = &it->second;
    }
}

const NumInfoPacket* NumFontMono::GetInfo(const std::string& spriteName) const {
    auto it = uvList.find(spriteName);
    return it != uvList.end() ? &it->second : nullptr;
}

std::array<eng::Vec3, 4> NumFontMono::GetUV(const std::string& spriteName) const {
    const NumInfoPacket* info = GetInfo(spriteName);
    return info ? info->uv : std::array<eng::Vec3, 4>{};
}

bool NumFontMono::AppendNumber(const std::string& digits, float cx, float cy, float cw, float ch,
                               std::vector<eng::Vec3>& uvs, std::vector<eng::Vec3>& positions) const {
    if (digits.empty()) return false;
    float aspects = 0.0f;
    for (char c : digits) {
        // All digits are checked before the first append, so a refusal leaves both vectors
        // untouched.
        if (c < '0' || c > '9' || !digits_[static_cast<std::size_t>(c - '0')]) return false;
        aspects += digits_[static_cast<std::size_t>(c - '0')]->WIH;
    }
    const float w = 0.3f * cw;
    const float bottom = cy - 0.15f * ch;
    const float top = cy + 0.15f * ch;
    const float gaps = 0.1f * static_cast<float>(digits.size() - 1);
    // For two digits of aspect 0.5 in a 10 x 10 cell, w = 3 and the total width is 3 * (1.0 + 0.1)
    // = 3.3. The first digit starts at cx - 1.65 and the second ends at cx + 1.65.
    float x = cx - w * (aspects + gaps) / 2.0f;
    for (char c : digits) {
        const NumInfoPacket& g = *digits_[static_cast<std::size_t>(c - '0')];
        const float right = x + w * g.WIH;
        uvs.insert(uvs.end(), g.uv.begin(), g.uv.end());
        positions.push_back({x, bottom, 0.0f});
        positions.push_back({x, top, 0.0f});
        positions.push_back({right, top, 0.0f});
        positions.push_back({right, bottom, 0.0f});
        x = right + 0.1f * w;
    }
    return true;
}
