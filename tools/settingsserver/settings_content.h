#pragma once
// What the settings server answers, made from a built content pack: the settings text ("/Setting"), a
// changed-day list per content version ("/<version>"), the picture list of each released day ("/D<day>",
// its addresses pointing at this server) and the picture files those lists name ("/pic/<id>.png").
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace settingscontent {

struct Answer {
    std::string body;
    std::string type;
};

struct Options {
    int version = 0;           // the content version to announce; 0: the pack's own
    std::vector<int> changed;  // the days the newest version's changed-day list names
};

// Answers by path. `base` is the server's own address ("http://127.0.0.1:8088/"), which the day lists
// name for their pictures. Nothing (and `error`) when the pack lacks the settings text or a day's list.
std::optional<std::map<std::string, Answer>> Answers(const std::string& contentDir, const std::string& base,
                                                     const Options& options, std::string* error);

// Serves the answers on `server` (GET by path; 404 for any other).
void Route(httplib::Server& server, std::map<std::string, Answer> answers);

}  // namespace settingscontent
