/*
 * Reads a text atlas into pages and regions, then gives each page a texture and a material and
 * each region its texture coordinates. The work runs in stages: all the text is parsed first, then
 * images are loaded, and last the regions are checked against the page sizes, which may come from
 * the images. Any problem is thrown as a Failure and caught inside parse, so the caller gets
 * either a complete atlas or null with a message.
 */
#include "engine/anim/skeleton_atlas.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace eng::skel {
namespace {

// These caps bound how much a malformed or huge file can make the parser allocate.
constexpr int kMaxPages = 64;
constexpr int kMaxRegions = 100000;

// Also strips a carriage return, so files with Windows line endings parse the same way.
std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
    return s.substr(a, b - a);
}

struct Entry {
    std::string key;
    std::vector<std::string> values;
};

// "key: a, b, c" -> entry; false when the line holds no colon.
bool splitEntry(const std::string& line, Entry& e) {
    // Only the first colon splits the line; later ones stay in the values.
    size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    e.key = trim(line.substr(0, colon));
    e.values.clear();
    std::string rest = line.substr(colon + 1);
    size_t start = 0;
    while (true) {
        size_t comma = rest.find(',', start);
        // Runs at least once, so even "key:" yields one empty value. The parser relies on this
        // when it reads values[0] without a size check.
        e.values.push_back(trim(rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

// The whole text must be a number: "12px", an empty string and a value too large for int all fail.
bool toInt(const std::string& s, int& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

bool toFloat(const std::string& s, float& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    // from_chars accepts "inf" and "nan", so the finite test is needed to keep them out of the
    // offsets.
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

struct Failure {
    std::string text;
};

// A missing value and a malformed one give the same failure, with the line number for the message.
int intAt(const Entry& e, size_t i, int line) {
    int v = 0;
    if (i >= e.values.size() || !toInt(e.values[i], v))
        throw Failure{"line " + std::to_string(line) + ": '" + e.key + "' needs whole numbers"};
    return v;
}

float floatAt(const Entry& e, size_t i, int line) {
    float v = 0;
    if (i >= e.values.size() || !toFloat(e.values[i], v))
        throw Failure{"line " + std::to_string(line) + ": '" + e.key + "' needs numbers"};
    return v;
}

FilterMode filterOf(const std::string& s) {
    // Nearest is point sampling; every linear or mipmap filter samples bilinearly here.
    return s == "Nearest" ? FilterMode::Point : FilterMode::Bilinear;
}

void unpremultiply(Texture& t) {
    // Only a Texture2D has its pixels rewritten here; other texture kinds are left as they are.
    auto* t2 = dynamic_cast<Texture2D*>(&t);
    if (!t2) return;
    std::vector<Color32> px = t2->GetPixels32();
    for (Color32& c : px) {
        // Alpha 0 would divide by zero, and at 255 the colour is already the same in both forms.
        if (c.a == 0 || c.a == 255) continue;
        // Adding half the alpha rounds to nearest: v = 64 with alpha 128 gives (16320 + 64) / 128
        // = 128. The minimum catches colours brighter than their alpha, which would overflow a
        // byte.
        auto up = [&](uint8_t v) { return static_cast<uint8_t>(std::min(255, (v * 255 + c.a / 2) / c.a)); };
        c.r = up(c.r);
        c.g = up(c.g);
        c.b = up(c.b);
    }
    t2->SetPixels32(px);
    t2->Apply();
}

}  // namespace

std::shared_ptr<Atlas> Atlas::parse(const std::string& text, const TextureLoader& textures,
                                    const std::string& shaderName, std::string* error) {
    auto atlas = std::shared_ptr<Atlas>(new Atlas());
    try {
        std::istringstream in(text);
        std::string raw;
        int lineNo = 0;
        // The state decides what a line means. Without a colon it names a page after a blank line
        // or at the start, and a region otherwise; with a colon it sets a property of whichever
        // was named last.
        enum class At { None, Page, Region } at = At::None;
        AtlasPage* page = nullptr;
        AtlasRegion* region = nullptr;
        bool sawXyOrBounds = false;
        // Runs when a region is over, because its properties may come in any order and can only be
        // judged together. With no region open it does nothing, so callers need not check.
        auto finishRegion = [&](int line) {
            if (!region) return;
            if (!sawXyOrBounds) throw Failure{"line " + std::to_string(line) + ": region '" + region->name + "' has no bounds"};
            // With no original size given, the region counts as untrimmed and takes its packed
            // size.
            if (region->originalWidth == 0 && region->originalHeight == 0) {
                region->originalWidth = region->width;
                region->originalHeight = region->height;
            }
            region = nullptr;
        };
        Entry e;
        while (std::getline(in, raw)) {
            ++lineNo;
            std::string line = trim(raw);
            if (line.empty()) {
                // A blank line closes both region and page, so the next name opens a new page.
                finishRegion(lineNo);
                at = At::None;
                page = nullptr;
                continue;
            }
            bool isEntry = splitEntry(line, e);
            if (at == At::None) {
                if (isEntry) {
                    // Leading "key: value" lines before the first page are ignored (header lines of some exporters).
                    if (atlas->pages_.empty()) continue;
                    throw Failure{"line " + std::to_string(lineNo) + ": expected a page name"};
                }
                if (atlas->pages_.size() >= kMaxPages) throw Failure{"too many pages"};
                atlas->pages_.push_back({});
                page = &atlas->pages_.back();
                page->name = line;
                at = At::Page;
                continue;
            }
            if (!isEntry) {
                finishRegion(lineNo);
                if (atlas->regions_.size() >= kMaxRegions) throw Failure{"too many regions"};
                atlas->regions_.push_back({});
                region = &atlas->regions_.back();
                region->name = line;
                // Regions belong to the page named most recently; the index is kept, not a
                // pointer, and is used again for the bounds check.
                region->page = static_cast<int>(atlas->pages_.size()) - 1;
                sawXyOrBounds = false;
                at = At::Region;
                continue;
            }
            if (at == At::Page) {
                if (e.key == "size") {
                    page->width = intAt(e, 0, lineNo);
                    page->height = intAt(e, 1, lineNo);
                } else if (e.key == "format") {
                    page->format = e.values.empty() ? "" : e.values[0];
                } else if (e.key == "filter") {
                    // With two values the second decides: "Linear, Nearest" gives Point.
                    page->filter = filterOf(e.values.size() > 1 ? e.values[1] : e.values[0]);
                } else if (e.key == "repeat") {
                    // Any value other than "none" or empty repeats the texture in both directions,
                    // even if it names one axis.
                    page->wrap = (e.values[0] == "none" || e.values[0].empty()) ? WrapMode::Clamp : WrapMode::Repeat;
                } else if (e.key == "pma") {
                    page->pma = e.values[0] == "true";
                }
                continue;
            }
            // Region entry.
            if (e.key == "xy") {
                // Two spellings are accepted: xy with size, or bounds with all four numbers on one
                // line. The same holds for orig with offset, and offsets. Keys not listed in this
                // chain are skipped.
                region->x = intAt(e, 0, lineNo);
                region->y = intAt(e, 1, lineNo);
                sawXyOrBounds = true;
            } else if (e.key == "size") {
                region->width = intAt(e, 0, lineNo);
                region->height = intAt(e, 1, lineNo);
            } else if (e.key == "bounds") {
                region->x = intAt(e, 0, lineNo);
                region->y = intAt(e, 1, lineNo);
                region->width = intAt(e, 2, lineNo);
                region->height = intAt(e, 3, lineNo);
                sawXyOrBounds = true;
            } else if (e.key == "orig") {
                region->originalWidth = intAt(e, 0, lineNo);
                region->originalHeight = intAt(e, 1, lineNo);
            } else if (e.key == "offset") {
                region->offsetX = floatAt(e, 0, lineNo);
                region->offsetY = floatAt(e, 1, lineNo);
            } else if (e.key == "offsets") {
                region->offsetX = floatAt(e, 0, lineNo);
                region->offsetY = floatAt(e, 1, lineNo);
                region->originalWidth = intAt(e, 2, lineNo);
                region->originalHeight = intAt(e, 3, lineNo);
            } else if (e.key == "rotate") {
                // Takes true, false, 0 or 90. Other angles are refused, since the bounds check
                // below only knows upright and quarter-turned regions.
                const std::string& v = e.values[0];
                if (v == "true") region->degrees = 90;
                else if (v == "false") region->degrees = 0;
                else if (!toInt(v, region->degrees) || (region->degrees != 0 && region->degrees != 90))
                    throw Failure{"line " + std::to_string(lineNo) + ": rotation '" + v + "' is not supported"};
            } else if (e.key == "index") {
                region->index = intAt(e, 0, lineNo);
            }
        }
        // The text may end without a blank line, so the last region is closed here.
        finishRegion(lineNo + 1);
        if (atlas->pages_.empty()) throw Failure{"the atlas names no page"};

        for (AtlasPage& p : atlas->pages_) {
            // Images are requested only after the whole text has parsed, so a syntax error loads
            // nothing. An empty loader counts as a missing image.
            p.texture = textures ? textures(p.name) : nullptr;
            if (!p.texture) throw Failure{"page image '" + p.name + "' is missing"};
            // Without a usable size in the text, the image's own size is taken; the next check
            // then covers both sources.
            if (p.width <= 0 || p.height <= 0) {
                p.width = p.texture->width();
                p.height = p.texture->height();
            }
            if (p.width <= 0 || p.height <= 0 || p.width > Texture::kMaxSide || p.height > Texture::kMaxSide)
                throw Failure{"page '" + p.name + "' has a bad size"};
            p.texture->setFilterMode(p.filter);
            p.texture->setWrapMode(p.wrap);
            if (p.pma) unpremultiply(*p.texture);
            auto m = std::make_shared<Material>(shaderName.empty() ? std::string("Unlit/Texture") : shaderName);
            m->setName(p.name);
            m->setMainTexture(p.texture);
            m->transparent = true;
            // One material per page in page order, so a region's page number also indexes this
            // list.
            atlas->materials_.push_back(std::move(m));
        }
        for (size_t i = 0; i < atlas->regions_.size(); ++i) {
            AtlasRegion& r = atlas->regions_[i];
            const AtlasPage& p = atlas->pages_[static_cast<size_t>(r.page)];
            // Width and height describe the upright region, so a quarter turn swaps them on the
            // page: 30 x 50 at 90 degrees covers 50 x 30.
            int pw = r.degrees == 90 ? r.height : r.width;
            int ph = r.degrees == 90 ? r.width : r.height;
            // The sums are made in 64 bits because a large x or y from the file could overflow int
            // and slip past the check.
            if (r.width < 0 || r.height < 0 || r.originalWidth < 0 || r.originalHeight < 0 || r.x < 0 || r.y < 0 ||
                static_cast<int64_t>(r.x) + pw > p.width || static_cast<int64_t>(r.y) + ph > p.height)
                throw Failure{"region '" + r.name + "' lies outside its page"};
            // Example: on a 200 x 100 page, x = 20, y = 10 with a covered area of 50 x 20 gives u
            // = 0.1, u2 = 0.35, v2 = 0.9 and v = 0.7.
            r.u = static_cast<float>(r.x) / p.width;
            r.u2 = static_cast<float>(r.x + pw) / p.width;
            // Atlas rows count from the top; texture rows from the bottom.
            r.v2 = 1.0f - static_cast<float>(r.y) / p.height;
            r.v = 1.0f - static_cast<float>(r.y + ph) / p.height;
            atlas->byName_.emplace(r.name, i);  // the first region of a name wins
        }
    } catch (const Failure& f) {
        // Written only on failure; after success the caller's string still holds what it had
        // before.
        if (error) *error = f.text;
        return nullptr;
    }
    return atlas;
}

// The pointer leads into the atlas's own list, so it must not outlive the atlas; an unknown name
// gives null.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &regions_[it->second];
}

}  // namespace eng::skel
