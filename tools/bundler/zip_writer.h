#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bundler {

using Bytes = std::vector<uint8_t>;

struct ZipEntry {
    std::string name;
    Bytes data;
    bool stored = false;  // kept as it is, never deflated
};

// A whole zip archive in memory. Entries are written sorted by name with a fixed time stamp (1980-01-01 00:00) and
// no extra fields, so the same entries always give the same bytes. Data is deflated when that makes it smaller,
// unless its entry is to be stored.
Bytes writeZip(std::vector<ZipEntry> entries);

}  // namespace bundler
