#pragma once
// Reads the built content pack the way a player's device gets it: zip bundles by key path, tables as text.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace content_test {

std::filesystem::path bundleDir();

// Every asset of one bundle by file name; nullopt when the bundle is missing or no zip archive.
std::optional<std::map<std::string, std::string>> readBundle(const std::string& keyPath);

// The manifest: key path -> dependency key paths.
std::map<std::string, std::vector<std::string>> readManifest();

struct Rgba {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};
std::optional<Rgba> decodePng(const std::string& bytes);

// A table split the way the game splits it: rows at "\r\n" and cells at tabs, empty pieces dropped.
std::vector<std::vector<std::string>> splitTable(const std::string& text, const std::string& cellSeparator);

// The text asset of table `name` from bundle "single/text/<name>"; empty when missing.
std::string tableText(const std::string& name);

}  // namespace content_test
