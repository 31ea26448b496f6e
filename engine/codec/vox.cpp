/*
 * Turns the bytes of a .vox file into models and a palette in one forward pass. readVox checks the
 * header, cuts out the children of the MAIN chunk and walks them in file order. Each child's
 * content gets its own reader, so what a branch reads or leaves unread does not move the walk. A
 * SIZE is held until the XYZI after it completes the model, and the palette starts as the default
 * until an RGBA chunk overwrites it. A refusal drops everything read so far.
 */
#include "engine/codec/vox.h"

#include <string>

#include "engine/codec/byte_reader.h"
#include "engine/core/log.h"

namespace eng::codec {
namespace {

constexpr int kMaxSide = 256;  // coordinates are single bytes
// A 4-byte tag, then the content size and the children size, 4 bytes each.
constexpr std::size_t kChunkHeaderBytes = 12;
constexpr std::size_t kPaletteBytes = 256 * 4;

// The nullopt converts to the caller's optional, so a failed check can log and leave in one return
// statement.
std::nullopt_t refuse(const std::string& what) {
    Log::warning("VOX refused: " + what);
    return std::nullopt;
}

// Fills 215 cube entries, 40 ramp entries and one last empty entry, 256 in all. Entry 37, for
// example, takes kCube[1], kCube[0], kCube[1], which is CC FF CC.
VoxPalette makeDefaultPalette() {
    static constexpr std::uint8_t kCube[6] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
    static constexpr std::uint8_t kRamp[10] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
    VoxPalette p{};
    std::size_t e = 0;
    // Blue changes fastest; the cube's last corner (black) is left out.
    for (int j = 0; j < 215; ++j, ++e)
        p[e] = {kCube[j / 36], kCube[(j / 6) % 6], kCube[j % 6], 0xFF};
    // e goes on from 215, so the ramps take entries 215 to 254. Channel 3 sets all three
    // components and gives the greys.
    for (int channel = 0; channel < 4; ++channel) {
        for (std::uint8_t v : kRamp) {
            VoxColor c{0, 0, 0, 0xFF};
            if (channel == 0 || channel == 3) c.r = v;
            if (channel == 1 || channel == 3) c.g = v;
            if (channel == 2 || channel == 3) c.b = v;
            p[e++] = c;
        }
    }
    p[255] = VoxColor{0, 0, 0, 0};  // no colour index 256; index 0 (empty) reads it
    return p;
}

// Unprintable bytes become '?' to keep the log line readable. No tag compared in readVox contains
// '?', so a replaced byte cannot produce a false match.
std::string tagText(std::span<const std::uint8_t> id) {
    std::string s;
    for (std::uint8_t c : id)
        s += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    return s;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid for
// callers.
const VoxPalette& voxDefaultPalette() {
    static const VoxPalette palette = makeDefaultPalette();
    return palette;
}

std::optional<VoxFile> readVox(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    if (!in.readTag("VOX ")) return refuse("not a .vox file");
    std::int32_t version = 0;
    if (!in.readI32(version)) return refuse("no version");
    if (version != 150 && version != 200) return refuse("unknown version " + std::to_string(version));

    // MAIN: no content of its own that matters; its children are the file's chunks.
    std::uint32_t contentSize = 0, childrenSize = 0;
    if (!in.readTag("MAIN")) return refuse("no MAIN chunk after the header");
    if (!in.readU32(contentSize) || !in.readU32(childrenSize)) return refuse("truncated MAIN chunk header");
    std::span<const std::uint8_t> mainChildren;
    // Children are taken as a span of exactly the declared size. Bytes after them in the file are
    // not looked at.
    if (!in.skip(contentSize) || !in.readBytes(childrenSize, mainChildren))
        return refuse("MAIN chunk is longer than the file");

    VoxFile file;
    file.palette = voxDefaultPalette();
    std::optional<VoxModel> pendingSize;  // a SIZE waiting for its XYZI
    ByteReader chunks(mainChildren);
    while (!chunks.atEnd()) {
        std::span<const std::uint8_t> id, content, children;
        // With 12 bytes known to be there, the three reads below cannot run short, so their
        // results are not tested.
        if (chunks.remaining() < kChunkHeaderBytes) return refuse("truncated chunk header");
        chunks.readBytes(4, id);
        chunks.readU32(contentSize);
        chunks.readU32(childrenSize);
        const std::string tag = tagText(id);
        // The children are read past as well, which puts the walk at the next sibling. Chunks
        // nested in them are not visited.
        if (!chunks.readBytes(contentSize, content) || !chunks.readBytes(childrenSize, children))
            return refuse("chunk " + tag + " is longer than its parent");
        ByteReader c(content);

        if (tag == "PACK") {
            std::int32_t models = 0;
            if (!c.readI32(models)) return refuse("short PACK chunk");
            // The model count follows from the SIZE/XYZI pairs themselves.
        } else if (tag == "SIZE") {
            if (pendingSize) return refuse("SIZE without XYZI");
            std::int32_t sx = 0, sy = 0, sz = 0;
            if (!c.readI32(sx) || !c.readI32(sy) || !c.readI32(sz)) return refuse("short SIZE chunk");
            for (std::int32_t s : {sx, sy, sz})
                if (s < 1 || s > kMaxSide) return refuse("model side " + std::to_string(s) + " out of range");
            pendingSize = VoxModel{sx, sy, sz, {}};
        } else if (tag == "XYZI") {
            if (!pendingSize) return refuse("XYZI without SIZE");
            std::uint32_t count = 0;
            if (!c.readU32(count)) return refuse("short XYZI chunk");
            // Dividing the bytes left avoids the overflow of multiplying the count: 0x40000001 * 4
            // would wrap to 4 and pass. The test also keeps the resize below within what the file
            // really holds.
            if (count > c.remaining() / 4)
                return refuse("XYZI holds " + std::to_string(count) + " voxels in " + std::to_string(c.remaining()) +
                              " bytes");
            VoxModel model = std::move(*pendingSize);
            // A moved-from optional still counts as filled, so without the reset the next SIZE
            // would be refused.
            pendingSize.reset();
            model.voxels.resize(count);
            for (Voxel& v : model.voxels) {
                c.readU8(v.x);
                c.readU8(v.y);
                c.readU8(v.z);
                c.readU8(v.colorIndex);
                // Sizes run to 256 but coordinates only to 255, so a side of 256 accepts every
                // byte value and a side of 1 accepts only 0.
                if (v.x >= model.sizeX || v.y >= model.sizeY || v.z >= model.sizeZ)
                    return refuse("voxel outside its model");
            }
            file.models.push_back(std::move(model));
        } else if (tag == "RGBA") {
            if (content.size() < kPaletteBytes) return refuse("short RGBA chunk");
            // The first RGBA chunk wins; later ones are only checked for length.
            if (!file.hasPaletteChunk) {
                for (VoxColor& col : file.palette) {
                    c.readU8(col.r);
                    c.readU8(col.g);
                    c.readU8(col.b);
                    c.readU8(col.a);
                }
                file.hasPaletteChunk = true;
            }
        }
        // Any other chunk (scene graph, materials, layers, cameras ...) is skipped whole.
    }
    // Catches a SIZE that was the last of the pair to arrive; inside the loop only a second SIZE
    // would reveal it.
    if (pendingSize) return refuse("SIZE without XYZI");
    if (file.models.empty()) return refuse("no model");
    return file;
}

}  // namespace eng::codec
