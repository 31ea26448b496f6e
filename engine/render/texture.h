#pragma once
// Textures: a CPU copy of RGBA8 pixels, row 0 at the bottom, one byte per channel.
//
// Texture2D keeps two views of its pixels: the CPU copy that GetPixel/SetPixel read and write at once,
// and the applied copy that drawing samples, which is the CPU copy as of the last Apply(). The two share
// one buffer until the first write after an Apply, which copies (copy on write), so a texture nobody
// writes to costs one buffer. LoadImage, Resize and Reinitialize apply at once.
//
// Colours: GetPixel returns byte / 255.0f per channel in single precision; SetPixel stores each channel
// rounded to the nearest byte after clamping to 0..1 (Color32::FromColor). An RGB24 texture keeps alpha 255.
// Coordinates outside the texture are clamped or wrapped by the wrap mode, for reads and writes alike.
// Sizes are limited to kMaxSide on each side; a larger or empty request is refused with a log line.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/codec/png.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/redraw.h"
#include "engine/render/frame_buffer.h"

namespace eng {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };
// Storage is always RGBA8; the format only says whether alpha is kept (and how EncodeToPNG writes it).
enum class TextureFormat { RGBA32, ARGB32, RGB24 };

// What the rasteriser samples: RGBA8, row 0 at the bottom.
struct TexelView {
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;  // every alpha is 255 (allows plain copies)
    bool white = false;   // every colour is white: a coverage mask in alpha (glyph atlases)
    FilterMode filter = FilterMode::Point;
    WrapMode wrap = WrapMode::Clamp;
    // Which pixels these are: the store (unique in the process, never reused; 0: unknown) and the
    // version of its contents, so that a draw can tell it samples the same picture as an earlier one.
    uint64_t source = 0;
    uint64_t version = 0;
    bool valid() const { return data && width > 0 && height > 0; }
};

class Texture : public Object {
public:
    static constexpr const char* kTypeName = "Texture";
    static constexpr int kMaxSide = 8192;

    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode() const { return filter_; }
    void setFilterMode(FilterMode f) { Redraw::assign(filter_, f); }
    WrapMode wrapMode() const { return wrap_; }
    void setWrapMode(WrapMode w) { Redraw::assign(wrap_, w); }

    // The pixels drawing samples now; invalid when the texture holds none.
    virtual TexelView texels() const = 0;

protected:
    int width_ = 0;
    int height_ = 0;
    FilterMode filter_ = FilterMode::Bilinear;
    WrapMode wrap_ = WrapMode::Clamp;
};

class Texture2D : public Texture {
public:
    static constexpr const char* kTypeName = "Texture2D";

    // An empty (0 x 0) texture; LoadImage or Reinitialize gives it pixels.
    Texture2D() = default;
    // Prefer Create, which refuses bad sizes with a null result.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    ~Texture2D() override;
    // A cleared (transparent black; RGB24: opaque black) texture, or null for a bad size.
    static std::shared_ptr<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    // An RGBA32 texture of one colour, applied, or null for a bad size.
    static std::shared_ptr<Texture2D> CreateFilled(int width, int height, Color32 fill);
    // A texture of decoded PNG or JPEG bytes, or null (log line) when they do not decode.
    static std::shared_ptr<Texture2D> FromImageBytes(std::span<const uint8_t> bytes, const std::string& name = {});

    TextureFormat format() const { return format_; }

    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    // Bilinear read of the CPU copy at normalised coordinates (texel centres at (i + 0.5) / size).
    Color GetPixelBilinear(float u, float v) const;
    void SetPixel(int x, int y, Color c);
    void SetPixel32(int x, int y, Color32 c);

    // Whole texture, row by row from the bottom.
    std::vector<Color> GetPixels() const;
    std::vector<Color32> GetPixels32() const;
    // A block; out of range blocks are refused with a log line and an empty result.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    // Sizes must match (width * height, or the block's); a mismatch is refused with a log line.
    bool SetPixels(std::span<const Color> colors);
    bool SetPixels32(std::span<const Color32> colors);
    bool SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
    // Raw RGBA8 bytes of the CPU copy, row 0 at the bottom (width * height * 4).
    std::span<const uint8_t> rawData() const;
    bool LoadRawTextureData(std::span<const uint8_t> rgba);

    // Makes the CPU copy the one drawing samples.
    void Apply();
    // SetPixels32 of a block followed by Apply, without the copy a write after Apply costs (glyph atlases).
    bool SetPixels32AndApply(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> colors);
    // Counts Apply calls and every other change of the applied copy.
    uint64_t appliedVersion() const { return appliedVersion_; }

    // New size; the contents are cleared (transparent black) and applied. False for a bad size.
    bool Reinitialize(int width, int height);
    bool Reinitialize(int width, int height, TextureFormat format);
    bool Resize(int width, int height) { return Reinitialize(width, height); }

    // Replaces size and pixels with a decoded PNG or JPEG and applies them. False (texture unchanged)
    // when the bytes do not decode or exceed the size limit.
    bool LoadImage(std::span<const uint8_t> bytes);
    // PNG of the CPU copy; RGB24 textures are written without alpha. Empty for an empty texture.
    std::vector<uint8_t> EncodeToPNG(codec::PngEffort effort = codec::PngEffort::Small) const;

    // Copies a rectangle of a frame buffer (pixels, y from the bottom, rounded down to whole pixels) into
    // the CPU copy at (destX, destY); the parts outside either picture are skipped. Call Apply to draw it.
    void ReadPixels(const FrameBuffer& source, Rect rect, int destX, int destY);
    // The same from RenderTexture::active(), or the screen when none is active.
    void ReadPixels(Rect rect, int destX, int destY);

    TexelView texels() const override;
    // Whether drawing has taken this texture's pixels: until then nothing on screen shows them, and a
    // change of them alone moves no redraw (a new picture shows when something starts to draw it).
    bool sampled() const { return sampled_.load(); }

private:
    bool allocate(int width, int height);
    void markApplied();
    uint8_t* writable(int x, int y);
    void makeUnique();
    int wrapX(int x) const;
    int wrapY(int y) const;

    TextureFormat format_ = TextureFormat::RGBA32;
    std::shared_ptr<std::vector<uint8_t>> cpu_;
    std::shared_ptr<const std::vector<uint8_t>> applied_;
    uint64_t appliedVersion_ = 0;
    const uint64_t source_ = FrameBuffer::newStoreId();
    mutable uint64_t opaqueVersion_ = ~uint64_t{0};
    mutable bool opaque_ = false;
    // Kept up to date by block writes while it holds (atlases grow glyph by glyph), else found by a scan.
    mutable uint64_t whiteVersion_ = ~uint64_t{0};
    mutable bool white_ = false;
    mutable std::atomic<bool> sampled_{false};
};

}  // namespace eng
