#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/bundler/issues.h"
#include "tools/bundler/zip_writer.h"

namespace bundler {

// Where the build-time copies of the fonts come from (Debian packages).
struct FontSources {
    std::filesystem::path latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::filesystem::path latinBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::filesystem::path cjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
};

struct PackOptions {
    std::filesystem::path content;
    FontSources fonts;
};

// Turns the content sources into the files of the pack: "bundles/<key path>" zip archives, the manifest bundle
// "bundles/StreamingAssets" and "scenes/<name>.json". Faults of the sources go to issues; the result is then
// incomplete and must not be written.
std::map<std::string, Bytes> buildPack(const PackOptions& options, Issues& issues);

// Writes the pack under out: files whose bytes changed are replaced, files of earlier packs that are no longer
// part of it are removed from out/bundles and out/scenes; anything else in out is left alone.
void writePack(const std::filesystem::path& out, const std::map<std::string, Bytes>& files);

}  // namespace bundler
