#pragma once
// The key-value preferences store: string (and integer) values by key, kept in one JSON object file
// and written atomically after every change, since nothing runs at quit.
//
// Rules:
// - A missing file is an empty store. A malformed file gives a log line and an empty store; the file
//   is kept aside as "<name>.bad" so the next write cannot destroy what was in it.
// - Reading a key as the other type gives the default, as a missing key does.
// - Thread-safe; a failed write is logged and the values stay in memory for the next write.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace eng {

class Preferences {
public:
    explicit Preferences(std::filesystem::path file);

    // The app's store, <data root>/prefs.json; follows DataFolders::setRoot.
    static Preferences& shared();

    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setString(const std::string& key, const std::string& value);
    std::int64_t getInt(const std::string& key, std::int64_t fallback = 0) const;
    void setInt(const std::string& key, std::int64_t value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();
    // Writes now; true when the file holds the current values.
    bool save();

    const std::filesystem::path& file() const { return file_; }

private:
    using Value = std::variant<std::string, std::int64_t>;
    void load();
    bool saveLocked();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::string, Value> values_;
};

}  // namespace eng
