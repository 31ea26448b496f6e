/*
 * Turns code points into textured glyph quads: a face is opened from bytes in memory, glyphs are
 * rasterised on demand, and their pixels are packed into atlas textures. A lookup walks this font
 * and its fallbacks for the face that has the code point, but the bitmap lands in the pages and
 * cache of the font that was asked. Each face carries one mutable pixel size and one glyph slot,
 * shared by all fonts that reach it, so the size is set before every load or measurement and the
 * slot is read before the next load.
 */
#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>

#include "engine/core/log.h"

namespace eng {
namespace {

// The handle is made on the first call and kept; a failed start is kept too, as null, and
// FromMemory then gives only invalid fonts.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            Log::error("Font: FreeType did not start");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

// Shelf packing into one page.
struct Page {
    std::shared_ptr<Texture2D> texture;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    // Reserves w x h with a one-pixel gap before it. On a fresh page a 10 x 12 box gets (1, 1) and
    // moves shelfX to 11, so the next box starts at x = 12 and column 11 stays empty against
    // bilinear bleeding. A following shelf starts from shelfY = 13.
    bool place(int w, int h, int& x, int& y) {
        constexpr int kPad = 1;
        if (shelfX + w + kPad > Font::kPageSize) {
            shelfY += shelfHeight + kPad;
            shelfX = 0;
            shelfHeight = 0;
        }
        // The width is tested again because opening a new shelf does not help a box wider than the
        // page.
        if (shelfY + h + kPad > Font::kPageSize || w + kPad > Font::kPageSize) return false;
        x = shelfX + kPad;
        y = shelfY + kPad;
        shelfX += w + kPad;
        shelfHeight = std::max(shelfHeight, h);
        return true;
    }
};

}  // namespace

struct Font::Impl {
    std::vector<uint8_t> bytes;  // FreeType reads the face from here for its whole life
    FT_Face face = nullptr;
    // Size the face is set to now, 0 before the first setSize. Fonts that use this one as a
    // fallback change it as well.
    int currentSize = 0;
    // Shared ownership keeps alive the fallback faces whose raw addresses serve as cache keys.
    std::vector<std::shared_ptr<Font>> fallbacks;
    // (face owner, glyph index, pixel size) -> glyph placed in this font's pages
    std::map<std::tuple<const Impl*, unsigned, int>, Glyph> cache;
    std::vector<Page> pages;

    // The body runs before the members are destroyed, so the face closes while `bytes` still
    // exists.
    ~Impl() {
        if (face) FT_Done_Face(face);
    }

    bool setSize(int px) {
        if (!face) return false;
        if (currentSize == px) return true;
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) != 0) return false;
        currentSize = px;
        return true;
    }

    // The face in the chain that has the code point, and its glyph index.
    const Impl* find(char32_t cp, unsigned& index, int depth = 0) const {
        // Index 0 is FreeType's missing-glyph box, so it counts as not found and the search goes
        // on.
        if (face) {
            index = FT_Get_Char_Index(face, cp);
            if (index != 0) return this;
        }
        // Tested after the font's own face, so a font nine links down is still tried, but its
        // fallbacks are not.
        if (depth > 8) return nullptr;  // a cycle of fallbacks
        // Depth first: the fallbacks of one entry are searched before the next entry in the list.
        for (const auto& f : fallbacks)
            if (f && f->impl_)
                if (const Impl* hit = f->impl_->find(cp, index, depth + 1)) return hit;
        return nullptr;
    }

    bool placeBitmap(const FT_Bitmap& bm, Glyph& g) {
        const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        int x = 0, y = 0;
        // Only the newest page is tried; space left on earlier pages is not revisited.
        if (pages.empty() || !pages.back().place(w, h, x, y)) {
            Page p;
            // White everywhere, so bilinear edges fade in alpha only.
            p.texture = Texture2D::CreateFilled(kPageSize, kPageSize, Color32{255, 255, 255, 0});
            if (!p.texture) return false;
            p.texture->setName("font atlas " + std::to_string(pages.size()));
            p.texture->setFilterMode(FilterMode::Bilinear);
            pages.push_back(std::move(p));
            if (!pages.back().place(w, h, x, y)) return false;
        }
        // FreeType rows run top-down; the atlas keeps row 0 at the bottom.
        std::vector<Color32> block(static_cast<size_t>(w) * h);
        for (int r = 0; r < h; ++r) {
            // A negative pitch stores the rows bottom-up from the buffer's start.
            const ptrdiff_t row = bm.pitch >= 0 ? r : h - 1 - r;
            const uint8_t* src = bm.buffer + row * std::abs(bm.pitch);
            Color32* dst = block.data() + static_cast<size_t>(h - 1 - r) * w;
            for (int c = 0; c < w; ++c) {
                uint8_t cov = src[c];
                // Monochrome rows pack eight pixels to a byte, leftmost in the high bit: column 10
                // is byte 1, mask 0x20.
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO) cov = (src[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
                dst[c] = {255, 255, 255, cov};
            }
        }
        if (!pages.back().texture->SetPixels32AndApply(x, y, w, h, block)) return false;
        g.page = static_cast<int>(pages.size()) - 1;
        const float s = static_cast<float>(kPageSize);
        // A 10 pixel wide glyph at x = 1 gets uv x = 1/1024 and width 10/1024; the gap around it
        // is left out.
        g.uv = {x / s, y / s, w / s, h / s};
        return true;
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> bytes, const std::string& name, int faceIndex) {
    auto f = makeObject<Font>();
    f->setName(name);
    Impl& im = *f->impl_;
    // The bytes must reach their final home before the face is opened, since FreeType keeps the
    // pointer it is given.
    im.bytes = std::move(bytes);
    FT_Library lib = library();
    if (!lib || im.bytes.empty() || faceIndex < 0 ||
        FT_New_Memory_Face(lib, im.bytes.data(), static_cast<FT_Long>(im.bytes.size()), faceIndex, &im.face) != 0) {
        im.face = nullptr;
        Log::error("Font: " + name + " is not a usable font (face " + std::to_string(faceIndex) + ")");
        return f;
    }
    // Bitmap-only faces are refused because glyphs are requested at arbitrary pixel sizes.
    if (!(im.face->face_flags & FT_FACE_FLAG_SCALABLE)) {
        Log::error("Font: " + name + " has no outlines");
        FT_Done_Face(im.face);
        im.face = nullptr;
    }
    return f;
}

std::shared_ptr<Font> Font::FromFile(const std::string& path, int faceIndex) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error("Font: cannot read " + path);
        auto f = makeObject<Font>();
        f->setName(path);
        return f;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromMemory(std::move(bytes), path, faceIndex);
}

bool Font::valid() const {
    return impl_->face != nullptr;
}

void Font::addFallback(std::shared_ptr<Font> fallback) {
    // Only direct self-reference is refused here; longer cycles are cut by the depth limit in
    // find.
    if (!fallback || fallback.get() == this) return;
    impl_->fallbacks.push_back(std::move(fallback));
}

bool Font::hasGlyph(char32_t cp) const {
    unsigned index = 0;
    return impl_->find(cp, index) != nullptr;
}

std::optional<Glyph> Font::glyph(char32_t cp, int pixelSize) {
    if (pixelSize < 1 || pixelSize > kMaxPixelSize) return std::nullopt;
    unsigned index = 0;
    Impl* owner = const_cast<Impl*>(impl_->find(cp, index));
    if (!owner) return std::nullopt;
    // Keyed by glyph index, not code point, so two code points that map to one glyph share its
    // atlas space. That is why a hit has its codepoint rewritten before it is returned.
    const auto key = std::make_tuple(static_cast<const Impl*>(owner), index, pixelSize);
    if (auto it = impl_->cache.find(key); it != impl_->cache.end()) {
        Glyph g = it->second;
        g.codepoint = cp;
        return g;
    }
    if (!owner->setSize(pixelSize) || FT_Load_Glyph(owner->face, index, FT_LOAD_RENDER) != 0) {
        Log::warning("Font: glyph " + std::to_string(static_cast<uint32_t>(cp)) + " of " + name() +
                     " did not rasterise");
        return std::nullopt;
    }
    const FT_GlyphSlot slot = owner->face->glyph;
    Glyph g;
    g.codepoint = cp;
    // FreeType gives 26.6 fixed point: 608 / 64 = 9.5 pixels.
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.bearingX = slot->bitmap_left;
    g.bearingY = slot->bitmap_top;
    g.width = static_cast<int>(slot->bitmap.width);
    g.height = static_cast<int>(slot->bitmap.rows);
    if (g.width > 0 && g.height > 0) {
        // One pixel is needed on each side, so 1022 is the largest side accepted. With that
        // ensured, placement on a fresh page finds room.
        if (g.width + 2 > kPageSize || g.height + 2 > kPageSize || !impl_->placeBitmap(slot->bitmap, g)) {
            Log::warning("Font: glyph too large for the atlas");
            return std::nullopt;
        }
    } else {
        // Blanks keep page -1 but are cached like the rest, so a space is loaded once per size.
        g.width = g.height = 0;
    }
    // Only successes are stored. A code point missed earlier is searched again, so a fallback
    // added later can supply it.
    impl_->cache[key] = g;
    return g;
}

// Measures this font's own face only, without fallbacks; an invalid font or size gives all zeros.
FontMetrics Font::metrics(int pixelSize) const {
    FontMetrics m;
    if (!impl_->face || pixelSize < 1 || pixelSize > kMaxPixelSize || !impl_->setSize(pixelSize)) return m;
    const FT_Size_Metrics& sm = impl_->face->size->metrics;
    m.ascender = static_cast<float>(sm.ascender) / 64.0f;
    m.descender = static_cast<float>(sm.descender) / 64.0f;
    m.lineHeight = static_cast<float>(sm.height) / 64.0f;
    return m;
}

float Font::kerning(char32_t left, char32_t right, int pixelSize) const {
    unsigned a = 0, b = 0;
    const Impl* fa = impl_->find(left, a);
    const Impl* fb = impl_->find(right, b);
    // Kerning pairs exist only within one face.
    if (!fa || fa != fb || !FT_HAS_KERNING(fa->face)) return 0.0f;
    // The kerning is scaled to the face's current size, which an earlier glyph call may have left
    // at another value.
    if (!const_cast<Impl*>(fa)->setSize(pixelSize)) return 0.0f;
    FT_Vector k{};
    if (FT_Get_Kerning(fa->face, a, b, FT_KERNING_DEFAULT, &k) != 0) return 0.0f;
    return static_cast<float>(k.x) / 64.0f;
}

int Font::pageCount() const {
    return static_cast<int>(impl_->pages.size());
}

std::shared_ptr<Texture2D> Font::page(int index) const {
    // Blank glyphs carry page -1 and so get null here.
    if (index < 0 || index >= pageCount()) return nullptr;
    return impl_->pages[static_cast<size_t>(index)].texture;
}

}  // namespace eng
