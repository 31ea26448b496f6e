#include "game/model3d/DudiRuz3DManager.h"

#include <charconv>

#include "engine/core/log.h"

std::string DudiRuz3DManager::SerializeFinishList() const {
    std::string out;
    for (int id : finishList) out += std::to_string(id) + "|";
    return out;
}

bool DudiRuz3DManager::DeSerializeFinishList(const std::string& text) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        std::string piece = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!piece.empty()) {
            int id = 0;
            auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
            if (ec != std::errc() || p != piece.data() + piece.size()) {
                eng::Log::warning("finished-model list: \"" + piece + "\" is not a model id");
                return false;
            }
            finishList.push_back(id);
        }
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return true;
}
