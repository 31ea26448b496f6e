#pragma once
// Pictures whose download was refused for good (an address the client does not fetch, a body over the
// limit, an answer that is no playable picture), each with the address that was refused. Such a picture
// is not fetched again at every start: it waits for a day list that names it or for a tap on its cell.
// Kept in "RefusedDownloads.txt" beside the catalogue cache, one "<id> <address>" per line. Main thread only.
#include <filesystem>
#include <map>
#include <string>

class RefusedDownloads {
public:
    explicit RefusedDownloads(std::filesystem::path file) : file_(std::move(file)) {}

    // The picture's download at `url` was refused before.
    bool Holds(int id, const std::string& url);
    void Mark(int id, const std::string& url);
    void Clear(int id);

private:
    void Load();
    void Save() const;

    std::filesystem::path file_;
    std::map<int, std::string> refused_;
    bool loaded_ = false;
};
