/*
 * Turns bundles on disk into plain values that tests can compare. readBundle opens a zip archive
 * and unpacks it whole into memory; readManifest and tableText pick one asset out of its result,
 * and splitTable or decodePng then interpret such an asset. Nothing is cached, so each call reads
 * the disk again and the functions can be called in any order. Missing bundles give an empty
 * result instead of an exception, while malformed manifest JSON throws.
 */
#include "content/pack_reader.h"

#include <spng.h>
#include <zip.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace content_test {

std::filesystem::path bundleDir() {
    return DUDIRUZ_BUNDLE_DIR;
}

std::optional<std::map<std::string, std::string>> readBundle(const std::string& keyPath) {
    int err = 0;
    std::string path = (bundleDir() / keyPath).string();
    // The archive is only read, so it is released with zip_discard, which closes it without
    // writing changes. A failed open leaves a null pointer, for which the deleter is not run.
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(path.c_str(), ZIP_RDONLY, &err), &zip_discard);
    if (!archive) return std::nullopt;
    std::map<std::string, std::string> out;
    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0) return std::nullopt;
        // Declared inside the loop, so the entry is closed before the next one opens and before
        // the archive it belongs to is released.
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> f(
            zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0), &zip_fclose);
        if (!f) return std::nullopt;
        std::string data(st.size, '\0');
        // A short or failed read drops the whole bundle: callers get the complete set of assets or
        // nullopt, not a part.
        if (zip_fread(f.get(), data.data(), st.size) != static_cast<zip_int64_t>(st.size)) return std::nullopt;
        out[st.name] = std::move(data);
    }
    return out;
}

std::map<std::string, std::vector<std::string>> readManifest() {
    std::map<std::string, std::vector<std::string>> out;
    auto bundle = readBundle("StreamingAssets");
    // A missing manifest looks like an empty one, so callers have to check the size before they
    // loop over it.
    if (!bundle || !bundle->count("AssetBundleManifest.json")) return out;
    auto j = nlohmann::json::parse(bundle->at("AssetBundleManifest.json"));
    for (auto it = j.at("bundles").begin(); it != j.at("bundles").end(); ++it)
        out[it.key()] = it.value().get<std::vector<std::string>>();
    return out;
}

std::optional<Rgba> decodePng(const std::string& bytes) {
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), &spng_ctx_free);
    if (!ctx || spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()) != 0) return std::nullopt;
    spng_ihdr ihdr;
    if (spng_get_ihdr(ctx.get(), &ihdr) != 0) return std::nullopt;
    size_t size = 0;
    // The size follows from the header and the output format: four bytes a pixel, so a 16 x 16
    // picture needs 1024.
    if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size) != 0) return std::nullopt;
    Rgba img{static_cast<int>(ihdr.width), static_cast<int>(ihdr.height), std::vector<uint8_t>(size)};
    if (spng_decode_image(ctx.get(), img.pixels.data(), size, SPNG_FMT_RGBA8, 0) != 0) return std::nullopt;
    return img;
}

// Dropping empty pieces removes the one after the last "\r\n", so a closed last row adds no extra
// row. It also shortens rows: "1001\t\tMore" gives two cells, and "More" moves to index 1. The
// separator must not be empty, or the search would not advance.
std::vector<std::vector<std::string>> splitTable(const std::string& text, const std::string& cellSeparator) {
    auto split = [](const std::string& s, const std::string& sep) {
        std::vector<std::string> pieces;
        size_t start = 0;
        for (;;) {
            size_t at = s.find(sep, start);
            std::string piece = s.substr(start, at == std::string::npos ? std::string::npos : at - start);
            if (!piece.empty()) pieces.push_back(piece);
            if (at == std::string::npos) return pieces;
            start = at + sep.size();
        }
    };
    std::vector<std::vector<std::string>> rows;
    for (const std::string& row : split(text, "\r\n"))
        rows.push_back(split(row, cellSeparator));
    return rows;
}

std::string tableText(const std::string& name) {
    auto bundle = readBundle("single/text/" + name);
    if (!bundle || !bundle->count(name + ".txt")) return "";
    return bundle->at(name + ".txt");
}

}  // namespace content_test
