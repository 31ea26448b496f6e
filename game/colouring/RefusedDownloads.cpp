#include "game/colouring/RefusedDownloads.h"

#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "game/state/PlayerData.h"

void RefusedDownloads::Load() {
    if (loaded_) return;
    loaded_ = true;
    // A folder in its place would make every save fail, so the list would never last.
    PlayerData::SetAsideIfNoFile(file_.string());
    if (!eng::Files::isFile(file_)) return;
    std::istringstream in(eng::Files::readText(file_).value_or(""));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int id = 0;
        std::string url;
        if (fields >> id >> url && id > 0) refused_[id] = url;
    }
}

void RefusedDownloads::Save() const {
    std::string text;
    for (const auto& [id, url] : refused_)
        text += std::to_string(id) + " " + url + "\n";
    // A refusal can come before anything made the picture root on a fresh data folder.
    if (!eng::Files::createDirectoriesDurable(file_.parent_path()) || !eng::Files::writeFileAtomic(file_, text))
        eng::Log::warning("the refused downloads were not written");
}

bool RefusedDownloads::Holds(int id, const std::string& url) {
    Load();
    auto it = refused_.find(id);
    return it != refused_.end() && it->second == url;
}

void RefusedDownloads::Mark(int id, const std::string& url) {
    if (Holds(id, url) || url.empty() || url.find_first_of(" \r\n") != std::string::npos) return;
    refused_[id] = url;
    Save();
}

void RefusedDownloads::Clear(int id) {
    Load();
    if (refused_.erase(id) > 0) Save();
}
