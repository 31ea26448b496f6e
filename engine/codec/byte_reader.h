#pragma once
// Bounds-checked little-endian reading over a byte span, for the codecs' own parsers.
// Every read checks the remaining length first; a failed read leaves the position unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace eng::codec {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t remaining() const { return bytes_.size() - pos_; }
    std::size_t offset() const { return pos_; }
    bool atEnd() const { return pos_ == bytes_.size(); }

    bool readU8(std::uint8_t& out) {
        if (remaining() < 1) return false;
        out = bytes_[pos_++];
        return true;
    }

    bool readU16(std::uint16_t& out) {
        if (remaining() < 2) return false;
        out = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }

    bool readI16(std::int16_t& out) {
        std::uint16_t v = 0;
        if (!readU16(v)) return false;
        out = static_cast<std::int16_t>(v);
        return true;
    }

    bool readU32(std::uint32_t& out) {
        if (remaining() < 4) return false;
        out = static_cast<std::uint32_t>(bytes_[pos_]) | (static_cast<std::uint32_t>(bytes_[pos_ + 1]) << 8) |
              (static_cast<std::uint32_t>(bytes_[pos_ + 2]) << 16) |
              (static_cast<std::uint32_t>(bytes_[pos_ + 3]) << 24);
        pos_ += 4;
        return true;
    }

    bool readI32(std::int32_t& out) {
        std::uint32_t v = 0;
        if (!readU32(v)) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }

    // The next n bytes as a view into the same buffer.
    bool readBytes(std::size_t n, std::span<const std::uint8_t>& out) {
        if (remaining() < n) return false;
        out = bytes_.subspan(pos_, n);
        pos_ += n;
        return true;
    }

    bool skip(std::size_t n) {
        if (remaining() < n) return false;
        pos_ += n;
        return true;
    }

    // Whether the next bytes are exactly `tag`; consumes them only when they are.
    bool readTag(const char (&tag)[5]) {
        if (remaining() < 4 || std::memcmp(bytes_.data() + pos_, tag, 4) != 0) return false;
        pos_ += 4;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace eng::codec
