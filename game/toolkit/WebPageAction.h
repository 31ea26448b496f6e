#pragma once
// The actions a web page posts to its view's "OnJsCall": "<name>?<argument>", the name before the first
// "?" and the rest as its argument (none without "?"). Shared by the game's web views, each with a table
// of handlers of its own.
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/log.h"

using WebPageHandler = std::function<void(const std::optional<std::string>&)>;

// Runs the handler the message names, if there is one. A handler that throws is logged under `what`
// ("web page action", say) and the view goes on.
inline void RunWebPageAction(const std::map<std::string, WebPageHandler>& handlers, const std::string& msg,
                             const std::string& what) {
    try {
        const std::size_t q = msg.find('?');
        auto it = handlers.find(msg.substr(0, q));
        if (it == handlers.end() || !it->second) return;
        std::optional<std::string> argument;
        if (q != std::string::npos) argument = msg.substr(q + 1);
        // A copy: the handler may replace itself in the table.
        WebPageHandler handler = it->second;
        handler(argument);
    } catch (const std::exception& e) {
        eng::Log::error(what + " " + msg + " failed: " + e.what());
    } catch (...) {
        eng::Log::error(what + " " + msg + " failed");
    }
}
