/*
 * Stores texture pixels and controls when a change to them reaches drawing. Writes go to cpu_,
 * while drawing reads applied_; Apply points the second at the first, and the next write splits
 * them again through makeUnique. Recorded draws hold plain pointers into the applied pixels, so
 * raster::runPending comes before those pixels are replaced, overwritten in place or freed. Each
 * applied change raises appliedVersion_, which outdates the cached opaque and white answers and,
 * once the texture has been sampled, asks for a redraw.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/assets/asset_loaders.h"
#include "engine/codec/image_file.h"
#include "engine/codec/png.h"
#include "engine/core/log.h"
#include "engine/render/frame_buffer.h"
#include "engine/render/raster_queue.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"

namespace eng {
namespace {

// Zero is refused here, so allocate handles the empty 0 x 0 texture before it calls this.
bool sizeAllowed(int w, int h) {
    return w >= 1 && h >= 1 && w <= Texture::kMaxSide && h <= Texture::kMaxSide;
}

std::string sizeText(int w, int h) {
    return std::to_string(w) + " x " + std::to_string(h);
}

codec::ImageLimits textureLimits() {
    codec::ImageLimits l;
    l.maxSide = Texture::kMaxSide;
    // The full square, 8192 x 8192 = 67,108,864 pixels, so this adds no restriction beyond the
    // side limit.
    l.maxPixels = std::int64_t{Texture::kMaxSide} * Texture::kMaxSide;
    return l;
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format) : format_(format) {
    // A constructor cannot return null, so a refused size leaves an empty texture with a valid,
    // zero-length store.
    if (!allocate(width, height)) allocate(0, 0);
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format) {
    if (!sizeAllowed(width, height)) {
        Log::error("Texture2D: refused size " + sizeText(width, height));
        return nullptr;
    }
    return makeObject<Texture2D>(width, height, format);
}

std::shared_ptr<Texture2D> Texture2D::CreateFilled(int width, int height, Color32 fill) {
    auto t = Create(width, height);
    if (!t) return nullptr;
    uint8_t* p = t->cpu_->data();
    const size_t n = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < n; ++i)
        std::memcpy(p + i * 4, &fill, 4);
    t->Apply();
    // Recorded after Apply, which raises the version; with the versions equal, texels() takes
    // white_ as known and skips its scan.
    t->whiteVersion_ = t->appliedVersion_;
    // The AND of the three bytes is 255 only when each one is 255; a single 254 clears the lowest
    // bit. Alpha plays no part.
    t->white_ = (fill.r & fill.g & fill.b) == 255;
    return t;
}

std::shared_ptr<Texture2D> Texture2D::FromImageBytes(std::span<const uint8_t> bytes, const std::string& name) {
    auto t = makeObject<Texture2D>();
    // Named before loading, so that a decoding error can include the name in its log line.
    t->setName(name);
    if (!t->LoadImage(bytes)) return nullptr;
    return t;
}

Texture2D::~Texture2D() {
    // Recorded draws may still sample the pixels.
    raster::runPending();
}

// Gives the texture a new zeroed store and applies it at once. A refused size returns before any
// member changes. format_ must already be set, since it decides whether alpha starts at 0 or 255.
bool Texture2D::allocate(int width, int height) {
    raster::runPending();
    if (width == 0 && height == 0) {
        width_ = height_ = 0;
        cpu_ = std::make_shared<std::vector<uint8_t>>();
    } else {
        if (!sizeAllowed(width, height)) {
            Log::error("Texture2D: refused size " + sizeText(width, height));
            return false;
        }
        width_ = width;
        height_ = height;
        cpu_ = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(width) * height * 4, 0);
        if (format_ == TextureFormat::RGB24)
            for (size_t i = 3; i < cpu_->size(); i += 4)
                (*cpu_)[i] = 255;
    }
    // Both views share the new store; the first write through makeUnique separates them.
    applied_ = cpu_;
    markApplied();
    return true;
}

// Call this after changing applied_ or its contents. A texture that was never sampled asks for no
// redraw, since no drawing has taken its pixels.
void Texture2D::markApplied() {
    ++appliedVersion_;
    if (sampled_.load()) Redraw::mark();
}

// Must run before a write that should stay hidden until Apply. After the first copy the pointers
// differ, so later writes go straight into cpu_ with no further copying.
void Texture2D::makeUnique() {
    if (cpu_ == applied_) cpu_ = std::make_shared<std::vector<uint8_t>>(*cpu_);
}

int Texture2D::wrapX(int x) const {
    if (wrap_ == WrapMode::Repeat) {
        // The remainder keeps the sign of x, hence the correction: with width 4, x = -1 gives -1
        // and then 3, and x = 5 gives 1.
        x %= width_;
        return x < 0 ? x + width_ : x;
    }
    return std::clamp(x, 0, width_ - 1);
}

int Texture2D::wrapY(int y) const {
    if (wrap_ == WrapMode::Repeat) {
        y %= height_;
        return y < 0 ? y + height_ : y;
    }
    return std::clamp(y, 0, height_ - 1);
}

// Returns the address of the texel's four bytes, valid until cpu_ is replaced. In a texture 4
// wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. The texture must not be empty, because
// wrapping divides by its size or clamps to size - 1.
uint8_t* Texture2D::writable(int x, int y) {
    makeUnique();
    return cpu_->data() + (static_cast<size_t>(wrapY(y)) * width_ + wrapX(x)) * 4;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    // Wrapping needs a size of at least 1, so an empty texture answers transparent black here.
    if (width_ == 0) return {0, 0, 0, 0};
    const uint8_t* p = cpu_->data() + (static_cast<size_t>(wrapY(y)) * width_ + wrapX(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

Color Texture2D::GetPixel(int x, int y) const {
    return GetPixel32(x, y).toColor();
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (width_ == 0 || !std::isfinite(u) || !std::isfinite(v)) return Color::clear();
    // The half texel moves texel centres onto whole numbers: with width 4, u = 0.5 gives 1.5, an
    // equal mix of texels 1 and 2.
    const float fx = u * static_cast<float>(width_) - 0.5f;
    const float fy = v * static_cast<float>(height_) - 0.5f;
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const float tx = fx - x0f, ty = fy - y0f;
    // Far outside values are wrapped or clamped before the int conversion.
    const auto toInt = [](float f) { return static_cast<int>(std::clamp(f, -1.0e9f, 1.0e9f)); };
    // These may be -1 or the last index, with x0 + 1 past the edge; GetPixel then clamps or wraps
    // each neighbour, so Repeat blends across the seam.
    const int x0 = toInt(x0f), y0 = toInt(y0f);
    const Color c00 = GetPixel(x0, y0), c10 = GetPixel(x0 + 1, y0);
    const Color c01 = GetPixel(x0, y0 + 1), c11 = GetPixel(x0 + 1, y0 + 1);
    const auto lerp = [](Color a, Color b, float t) { return a + (b - a) * t; };
    // Blends along x in the two rows first, then between the rows along y.
    return lerp(lerp(c00, c10, tx), lerp(c01, c11, tx), ty);
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    if (width_ == 0) return;
    uint8_t* p = writable(x, y);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    // RGB24 storage still has an alpha byte, which stays at 255 whatever the caller passes.
    p[3] = format_ == TextureFormat::RGB24 ? 255 : c.a;
}

void Texture2D::SetPixel(int x, int y, Color c) {
    SetPixel32(x, y, Color32::FromColor(c));
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out(static_cast<size_t>(width_) * height_);
    const uint8_t* p = cpu_->data();
    for (size_t i = 0; i < out.size(); ++i, p += 4)
        out[i] = Color32{p[0], p[1], p[2], p[3]}.toColor();
    return out;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out(static_cast<size_t>(width_) * height_);
    if (!out.empty()) std::memcpy(out.data(), cpu_->data(), out.size() * 4);
    return out;
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int bw, int bh) const {
    // Comparing x with width_ - bw avoids the sum x + bw, which could overflow for large
    // arguments. A block as wide as the texture fits only at x = 0.
    if (x < 0 || y < 0 || bw < 1 || bh < 1 || x > width_ - bw || y > height_ - bh) {
        Log::error("Texture2D::GetPixels: block outside the texture");
        return {};
    }
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(bw) * bh);
    for (int j = 0; j < bh; ++j)
        for (int i = 0; i < bw; ++i)
            out.push_back(GetPixel(x + i, y + j));
    return out;
}

bool Texture2D::SetPixels(std::span<const Color> colors) {
    if (colors.size() != static_cast<size_t>(width_) * height_) {
        Log::error("Texture2D::SetPixels: " + std::to_string(colors.size()) + " colours for " +
                   sizeText(width_, height_));
        return false;
    }
    // On an empty texture an empty span passes the count check above, but the block version
    // refuses its zero width, so the result is false.
    return SetPixels(0, 0, width_, height_, colors);
}

bool Texture2D::SetPixels(int x, int y, int bw, int bh, std::span<const Color> colors) {
    if (x < 0 || y < 0 || bw < 1 || bh < 1 || x > width_ - bw || y > height_ - bh ||
        colors.size() != static_cast<size_t>(bw) * bh) {
        Log::error("Texture2D::SetPixels: block or colour count does not fit the texture");
        return false;
    }
    // The checks are complete before the first write, so a refused call changes nothing. Colours
    // run row by row from the block's bottom, and the result waits for Apply.
    for (int j = 0; j < bh; ++j)
        for (int i = 0; i < bw; ++i)
            SetPixel(x + i, y + j, colors[static_cast<size_t>(j) * bw + i]);
    return true;
}

bool Texture2D::SetPixels32(std::span<const Color32> colors) {
    if (colors.size() != static_cast<size_t>(width_) * height_) {
        Log::error("Texture2D::SetPixels32: " + std::to_string(colors.size()) + " colours for " +
                   sizeText(width_, height_));
        return false;
    }
    // Reads the colours as raw bytes, which relies on Color32 being four bytes in r, g, b, a
    // order. The raw path also forces alpha for RGB24.
    return LoadRawTextureData({reinterpret_cast<const uint8_t*>(colors.data()), colors.size() * 4});
}

std::span<const uint8_t> Texture2D::rawData() const {
    return {cpu_->data(), cpu_->size()};
}

bool Texture2D::LoadRawTextureData(std::span<const uint8_t> rgba) {
    if (rgba.size() != cpu_->size()) {
        Log::error("Texture2D::LoadRawTextureData: " + std::to_string(rgba.size()) + " bytes for " +
                   sizeText(width_, height_));
        return false;
    }
    if (rgba.empty()) return true;
    // The whole store is about to be overwritten, but it may still be the one drawing samples, so
    // it is separated first.
    makeUnique();
    std::memcpy(cpu_->data(), rgba.data(), rgba.size());
    if (format_ == TextureFormat::RGB24)
        for (size_t i = 3; i < cpu_->size(); i += 4)
            (*cpu_)[i] = 255;
    return true;
}

void Texture2D::Apply() {
    // Recorded draws sampled the pixels applied so far.
    raster::runPending();
    // No pixels are copied here: the cost of a copy falls on the next write, if one comes.
    applied_ = cpu_;
    markApplied();
}

bool Texture2D::SetPixels32AndApply(int x, int y, int bw, int bh, std::span<const Color32> colors) {
    if (x < 0 || y < 0 || bw < 1 || bh < 1 || x > width_ - bw || y > height_ - bh ||
        colors.size() != static_cast<size_t>(bw) * bh) {
        Log::error("Texture2D::SetPixels32AndApply: block or colour count does not fit the texture");
        return false;
    }
    // Whether the texture stays all white is known from the block alone while it was so before (with no
    // writes waiting for Apply), or when the block is the whole texture.
    const bool pending = applied_.get() != cpu_.get();
    const bool whiteKnown =
        (whiteVersion_ == appliedVersion_ && white_ && !pending) || (bw == width_ && bh == height_);
    // Stays true without a scan when whiteKnown is false; the value is then not used.
    bool blockWhite = true;
    if (whiteKnown)
        for (const Color32& c : colors)
            if ((c.r & c.g & c.b) != 255) {
                blockWhite = false;
                break;
            }
    // Both copies end up equal, so the buffer they share may be written in place, once recorded draws that
    // sample it have run; unless another texture shares it too (pixels decoded once for several).
    raster::runPending();
    // cpu_ and applied_ account for two owners when they share, so a third means another texture
    // or the loader memo holds the store. With writes pending, cpu_ has a store of its own and is
    // written directly.
    if (cpu_.use_count() > 2) makeUnique();
    for (int j = 0; j < bh; ++j) {
        uint8_t* d = cpu_->data() + (static_cast<size_t>(y + j) * width_ + x) * 4;
        std::memcpy(d, colors.data() + static_cast<size_t>(j) * bw, static_cast<size_t>(bw) * 4);
        if (format_ == TextureFormat::RGB24)
            for (int i = 0; i < bw; ++i)
                d[i * 4 + 3] = 255;
    }
    // Earlier writes that were waiting for Apply become visible together with this block.
    Apply();
    if (whiteKnown) {
        // Stored under the version Apply has just produced. When whiteness is not known the
        // versions stay different, and the next texels() call scans.
        whiteVersion_ = appliedVersion_;
        white_ = blockWhite;
    }
    return true;
}

bool Texture2D::Reinitialize(int width, int height) {
    return Reinitialize(width, height, format_);
}

bool Texture2D::Reinitialize(int width, int height, TextureFormat format) {
    // Checked before format_ is assigned, so a refused size leaves the old format as well as the
    // old pixels.
    if (!sizeAllowed(width, height)) {
        Log::error("Texture2D::Reinitialize: refused size " + sizeText(width, height));
        return false;
    }
    format_ = format;
    return allocate(width, height);
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
    // A bundle's .png decoded once for its texture, its atlas, materials and skeleton pages. The memo holds
    // the first texture's pixel store as decoded, with no copy of its own, and the later textures share it
    // too: each copies a shared store before its first write (and nothing writes while a bundle loads). An
    // RGB texture makes its alpha opaque in a store of its own.
    struct Decoded {
        int width = 0, height = 0;
        std::shared_ptr<const std::vector<uint8_t>> pixels;
    };
    int width = 0, height = 0;
    std::shared_ptr<std::vector<uint8_t>> store;
    // A hit skips decoding altogether; the memo looks the picture up by its encoded bytes.
    if (auto kept = std::static_pointer_cast<const Decoded>(LoaderMemo::find(bytes))) {
        width = kept->width;
        height = kept->height;
        // The const is dropped only to match cpu_'s type. The shared pixels stay unchanged because
        // Apply below makes cpu_ equal applied_, and the writing methods then copy before they
        // write.
        store = format_ == TextureFormat::RGB24 ? std::make_shared<std::vector<uint8_t>>(*kept->pixels)
                                                 : std::const_pointer_cast<std::vector<uint8_t>>(kept->pixels);
    } else {
        // Decoding works on locals, so a failure returns with the texture's size and pixels
        // untouched.
        std::optional<codec::Image> img = codec::decodeImage(bytes, textureLimits());
        if (!img || !img->valid()) {
            Log::error("Texture2D::LoadImage: the bytes are not a PNG or JPEG picture" +
                       (name().empty() ? std::string() : " (" + name() + ")"));
            return false;
        }
        width = img->width;
        height = img->height;
        store = std::make_shared<std::vector<uint8_t>>(std::move(img->pixels));
        // An RGB texture makes its alpha opaque below, in the store itself: the memo keeps the decoded copy.
        auto decoded = format_ == TextureFormat::RGB24 ? std::make_shared<const std::vector<uint8_t>>(*store)
                                                         : std::shared_ptr<const std::vector<uint8_t>>(store);
        LoaderMemo::keep(bytes, std::make_shared<const Decoded>(Decoded{width, height, std::move(decoded)}));
    }
    // Nothing after this point can refuse the picture. Draws recorded with the old pixels finish
    // before the size and store are replaced.
    raster::runPending();
    width_ = width;
    height_ = height;
    cpu_ = std::move(store);
    if (format_ == TextureFormat::RGB24)
        for (size_t i = 3; i < cpu_->size(); i += 4)
            (*cpu_)[i] = 255;
    Apply();
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG(codec::PngEffort effort) const {
    if (width_ == 0) {
        Log::error("Texture2D::EncodeToPNG: empty texture");
        return {};
    }
    // Encodes the CPU copy, so writes still waiting for Apply are included. An encoder failure
    // gives an empty result, like an empty texture.
    auto bytes = codec::encodePng(*cpu_, width_, height_,
                                  format_ == TextureFormat::RGB24 ? codec::PngChannels::Rgb : codec::PngChannels::Rgba,
                                  effort);
    return bytes ? std::move(*bytes) : std::vector<uint8_t>{};
}

void Texture2D::ReadPixels(const FrameBuffer& source, Rect rect, int destX, int destY) {
    if (width_ == 0 || source.empty()) return;
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height)) {
        Log::error("Texture2D::ReadPixels: bad rectangle");
        return;
    }
    // Floors before converting, because a plain cast would turn -0.5 into 0 instead of -1. The
    // clamp keeps the value within int range. Position and size are floored separately: x 1.7 with
    // width 2.9 reads 2 pixels from column 1.
    const auto toInt = [](float f) { return static_cast<int>(std::clamp(std::floor(f), -1.0e8f, 1.0e8f)); };
    int sx = toInt(rect.x), sy = toInt(rect.y), w = toInt(rect.width), h = toInt(rect.height);
    int dx = destX, dy = destY;
    // Trim to the source, then to the destination.
    if (sx < 0) {
        // Cutting columns off the left also shifts the destination, so the remaining pixels keep
        // their places: sx -3, w 10, dx 0 becomes sx 0, w 7, dx 3.
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    if (dx < 0) {
        // The mirror case: dx -2 drops two columns and starts reading two further into the source.
        // sx only grows here, so the first trim still holds.
        w += dx;
        sx -= dx;
        dx = 0;
    }
    if (dy < 0) {
        h += dy;
        sy -= dy;
        dy = 0;
    }
    // Limits the size by what remains to the right and above in both pictures. A start beyond
    // either one gives a negative size, caught below.
    w = std::min({w, source.width() - sx, width_ - dx});
    h = std::min({h, source.height() - sy, height_ - dy});
    if (w <= 0 || h <= 0) return;
    // Done only once there is something to copy, so a rectangle that misses costs no new store.
    makeUnique();
    for (int j = 0; j < h; ++j) {
        uint8_t* d = cpu_->data() + (static_cast<size_t>(dy + j) * width_ + dx) * 4;
        std::memcpy(d, source.data() + (static_cast<size_t>(sy + j) * source.width() + sx) * 4,
                    static_cast<size_t>(w) * 4);
        if (format_ == TextureFormat::RGB24)
            for (int i = 0; i < w; ++i)
                d[i * 4 + 3] = 255;
    }
}

void Texture2D::ReadPixels(Rect rect, int destX, int destY) {
    RenderTexture* rt = RenderTexture::active();
    if (rt) {
        // If the active render texture cannot be created, the pixels stay as they were; the screen
        // is not read in its place.
        if (!rt->ensureCreated()) return;
        ReadPixels(rt->frameBuffer(), rect, destX, destY);
    } else {
        ReadPixels(Screen::frameBuffer(), rect, destX, destY);
    }
}

TexelView Texture2D::texels() const {
    // Before the pixels are read, so that an apply on another thread either shows in them or marks; also
    // while there are none (a draw without the picture is a look of its own).
    sampled_.store(true);
    TexelView v;
    if (width_ == 0 || !applied_) return v;
    // A borrowed pointer: the view does not keep the store alive, which is why the methods that
    // replace or overwrite applied pixels run recorded draws first.
    v.data = applied_->data();
    v.width = width_;
    v.height = height_;
    v.filter = filter_;
    v.wrap = wrap_;
    v.source = source_;
    v.version = appliedVersion_;
    // Scans once per applied version and stops at the first alpha below 255; later calls reuse the
    // answer. The starting version is the largest 64-bit value, so the first call finds a
    // mismatch.
    if (opaqueVersion_ != appliedVersion_) {
        opaqueVersion_ = appliedVersion_;
        opaque_ = true;
        for (size_t i = 3; i < applied_->size(); i += 4)
            if ((*applied_)[i] != 255) {
                opaque_ = false;
                break;
            }
    }
    v.opaque = opaque_;
    // Skipped when CreateFilled or SetPixels32AndApply has already recorded the answer for this
    // version.
    if (whiteVersion_ != appliedVersion_) {
        whiteVersion_ = appliedVersion_;
        white_ = true;
        for (size_t i = 0; i < applied_->size(); i += 4)
            if (((*applied_)[i] & (*applied_)[i + 1] & (*applied_)[i + 2]) != 255) {
                white_ = false;
                break;
            }
    }
    v.white = white_;
    return v;
}

}  // namespace eng
