#pragma once
// Fonts through FreeType: faces loaded from memory (font bundles give bytes) or a file, a chain of
// fallback fonts for glyphs the first face lacks (CJK after Latin), and glyphs rasterised on demand at a
// pixel size into atlas pages owned by the font that was asked.
//
// Atlas pages are kPageSize x kPageSize RGBA8 textures: white with the glyph's coverage in alpha, so a
// glyph quad tinted with the text colour draws the text. A full page starts a new one. Pages only grow:
// the uv of a glyph stays valid for the font's lifetime. Glyphs larger than a page are refused.
//
// Units are pixels, y up. For a pen at (penX, baseline) a glyph's bitmap spans
// x = penX + bearingX .. + width, y = baseline + bearingY - height .. baseline + bearingY.
//
// A font that failed to load is invalid: it logs once, gives no glyphs, and text with it draws nothing.
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"

namespace eng {

struct Glyph {
    char32_t codepoint = 0;
    float advance = 0;  // pen advance in pixels
    int bearingX = 0;   // left of the bitmap from the pen
    int bearingY = 0;   // top of the bitmap above the baseline
    int width = 0;      // bitmap size in pixels (0 for blanks such as space)
    int height = 0;
    int page = -1;  // atlas page, -1 for blanks
    Rect uv;        // normalised rect in the page, y from the bottom
};

struct FontMetrics {
    float ascender = 0;    // above the baseline, positive
    float descender = 0;   // below the baseline, negative
    float lineHeight = 0;  // baseline to baseline
};

class Font : public Object {
public:
    static constexpr const char* kTypeName = "Font";
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPixelSize = 512;

    Font();
    ~Font() override;

    // A font of TrueType/OpenType bytes (a .ttc: `faceIndex` picks the face). Bad bytes give an invalid
    // font (log line), never null.
    static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> bytes, const std::string& name, int faceIndex = 0);
    static std::shared_ptr<Font> FromFile(const std::string& path, int faceIndex = 0);

    bool valid() const;
    // Glyphs missing here are looked up in the fallbacks, in order (and their fallbacks).
    void addFallback(std::shared_ptr<Font> fallback);

    // The glyph at a pixel size (1 .. kMaxPixelSize), rasterised into this font's atlas on first use.
    // Empty when no face in the chain has it, or the font is invalid.
    std::optional<Glyph> glyph(char32_t codepoint, int pixelSize);
    bool hasGlyph(char32_t codepoint) const;
    FontMetrics metrics(int pixelSize) const;
    // Horizontal kerning between two code points in pixels (0 when the face has none).
    float kerning(char32_t left, char32_t right, int pixelSize) const;

    int pageCount() const;
    std::shared_ptr<Texture2D> page(int index) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
