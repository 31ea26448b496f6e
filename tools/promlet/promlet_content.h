#pragma once
// The cross-promotion content of our own sample games, as the content server serves it: a promotion config and
// one package per game ("<name>_v<version>.zip", spaces as "_"), both enciphered with the content key.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace promletcontent {

using Bytes = std::vector<std::uint8_t>;

// One zip entry: a file (or a symbolic link to `bytes` as its target).
struct PackageFile {
    std::string path;
    Bytes bytes;
    bool isLink = false;
};

struct SampleGame {
    nlohmann::json entry;  // the game's object in the config's "data"
    std::vector<PackageFile> files;
};

// Three sample games: "Jelly Hop" (a space in its name, a playable page), "Mint Jelly" and "Rose Jelly", each
// with its window animation and card images.
std::vector<SampleGame> SampleGames();

// {"baseConfig": {...}, "data": [entries in order]} with the window and the full-screen promotion on.
nlohmann::json SampleConfig(const std::vector<SampleGame>& games);

// A zip archive of the files; throws std::runtime_error when libzip refuses.
Bytes ZipFiles(const std::vector<PackageFile>& files);

// The server's files below "promlet/": "config.json" and every package, enciphered with `key`.
std::map<std::string, Bytes> ServerFiles(const nlohmann::json& config, const std::vector<SampleGame>& games,
                                         const std::string& key);

// The address part of a package, as the game asks for it.
std::string PackageName(const std::string& name, int version);

}  // namespace promletcontent
