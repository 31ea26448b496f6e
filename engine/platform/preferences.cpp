/*
 * Keeps a map of string and integer values in memory as the working copy of one JSON file. The
 * file is read once, at construction; after that the getters answer from the map, and a change
 * rewrites the whole file before the setter returns. One mutex per store covers both the map and
 * the write, so two threads cannot save out of order. shared() picks the store that belongs to the
 * current data root.
 */
#include "engine/platform/preferences.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/files.h"

namespace eng {

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    // No lock is needed: no other thread can know the object yet.
    load();
}

Preferences& Preferences::shared() {
    static std::mutex m;
    // A new root (tests, --data-dir) means a different store; earlier stores are kept alive so that a
    // reference taken before the change never dangles.
    static std::vector<std::unique_ptr<Preferences>> stores;
    std::lock_guard<std::mutex> lock(m);
    const auto path = DataFolders::root() / "prefs.json";
    // Going back to an earlier root finds the store made for it, with its values in memory; the
    // file is not read again.
    for (auto& store : stores)
        if (store->file_ == path) return *store;
    stores.push_back(std::make_unique<Preferences>(path));
    return *stores.back();
}

void Preferences::load() {
    auto text = Files::readText(file_);
    if (!text) {
        // Something that is there but cannot be read (a folder in its place) would make every save fail.
        if (Files::exists(file_)) {
            Log::warning("Preferences: " + file_.string() + " cannot be read, starting empty");
            Files::setAside(file_);
        }
        return;
    }
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::warning("Preferences: malformed " + file_.string() + ", starting empty");
        Files::setAside(file_);
        return;
    }
    // Entries of another type (1.5, true, null, nested objects) do not enter the map, so the next
    // save writes the file without them.
    for (const auto& [key, value] : json.items()) {
        if (value.is_string())
            values_[key] = value.get<std::string>();
        else if (value.is_number_integer())
            values_[key] = value.get<std::int64_t>();
        else
            Log::warning("Preferences: ignored value of unknown type under " + key);
    }
}

// The caller must hold mutex_. It is not recursive, so locking it again here would deadlock.
bool Preferences::saveLocked() {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (const auto* s = std::get_if<std::string>(&value))
            json[key] = *s;
        else
            json[key] = std::get<std::int64_t>(value);
    }
    // Replace invalid UTF-8 instead of throwing: values come from anywhere.
    const std::string text = json.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    // A bare file name such as "prefs.json" has an empty parent path, and there is no folder to
    // create.
    if (!file_.parent_path().empty()) Files::createDirectories(file_.parent_path());
    if (!Files::writeFileAtomic(file_, text)) {
        Log::warning("Preferences: could not write " + file_.string());
        return false;
    }
    return true;
}

std::string Preferences::getString(const std::string& key, const std::string& fallback) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* s = std::get_if<std::string>(&it->second);
    return s ? *s : fallback;
}

void Preferences::setString(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Assignment also replaces the type: after setInt on the same key, getString gives its
    // fallback. A failed write is not reported here; save() returns the outcome.
    values_[key] = value;
    saveLocked();
}

std::int64_t Preferences::getInt(const std::string& key, std::int64_t fallback) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* i = std::get_if<std::int64_t>(&it->second);
    return i ? *i : fallback;
}

void Preferences::setInt(const std::string& key, std::int64_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_[key] = value;
    saveLocked();
}

bool Preferences::hasKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.count(key) != 0;
}

void Preferences::deleteKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Removing an absent key changes nothing, so the file is left alone.
    if (values_.erase(key) != 0) saveLocked();
}

void Preferences::deleteAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    values_.clear();
    saveLocked();
}

bool Preferences::save() {
    std::lock_guard<std::mutex> lock(mutex_);
    return saveLocked();
}

}  // namespace eng
