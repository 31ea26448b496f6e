#pragma once
// A zip archive read from memory (libzip): its entries with their names, sizes and kinds, and the bytes of an
// entry in pieces. Downloaded archives are outside input: the caller decides what to do with each name before
// anything is written; this reader only reports what the archive says.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {

class ZipArchive {
public:
    struct Entry {
        std::uint64_t index = 0;
        std::string name;        // as stored (either slash)
        std::uint64_t size = 0;  // unpacked size as the archive states it
        bool isDirectory = false;
        bool isLink = false;     // a symbolic link (Unix attributes)
    };

    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Null (and `error`) when the bytes are no readable archive or one entry's record cannot be read.
    static std::unique_ptr<ZipArchive> open(std::vector<std::uint8_t> bytes, std::string* error = nullptr);

    const std::vector<Entry>& entries() const { return entries_; }

    // Hands the entry's bytes to `sink` in pieces of at most `pieceBytes`. False when the entry cannot be read,
    // its data is damaged, it yields more than `maxBytes` or other than its stated size, or `sink` says stop.
    bool read(const Entry& entry, std::size_t pieceBytes, std::uint64_t maxBytes,
              const std::function<bool(std::span<const std::uint8_t>)>& sink, std::string* error = nullptr) const;

private:
    ZipArchive() = default;
    std::vector<std::uint8_t> bytes_;
    void* zip_ = nullptr;
    std::vector<Entry> entries_;
};

}  // namespace eng
