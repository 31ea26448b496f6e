/*
 * Turns a built content pack into a map from request path to ready answer, and registers a handler
 * that serves this map. The settings text of the pack is read first because it gives the version
 * and the last day, which set how many version answers and day lists follow. Each day list is
 * copied line by line with its picture addresses rewritten, and the pictures it names are loaded
 * along the way. One missing list or picture fails the whole build, so a caller gets a complete
 * map or none. Nothing is read from the pack once serving starts.
 */
#include "tools/settingsserver/settings_content.h"

#include <httplib.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace settingscontent {
namespace {

// The one file `entry` of the bundle archive at `path`.
std::optional<std::string> ReadEntry(const std::filesystem::path& path, const std::string& entry) {
    // A missing archive, a missing entry and a failed read all give nothing, without telling them
    // apart. An entry of zero bytes gives an empty string instead.
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!z) return std::nullopt;
    std::optional<std::string> out;
    zip_stat_t st;
    zip_stat_init(&st);
    // The size fixes the length of the buffer, so it is used only if libzip marks it as valid.
    if (zip_stat(z, entry.c_str(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
        if (zip_file_t* f = zip_fopen(z, entry.c_str(), 0)) {
            std::string bytes(static_cast<std::size_t>(st.size), '\0');
            if (zip_fread(f, bytes.data(), bytes.size()) == static_cast<zip_int64_t>(bytes.size())) out = bytes;
            zip_fclose(f);
        }
    }
    // Closes the archive without writing anything back.
    zip_discard(z);
    return out;
}

// Keeps empty parts in the middle but not one after a final separator: "a,,b" gives three parts,
// "a,b," gives two and an empty text none.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

// Cuts only at the end, which removes the carriage return that a CRLF line keeps after being split
// at '\n'.
std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

// The second field of line `index` of the settings text as a number.
std::optional<int> SettingValue(const std::string& text, std::size_t index) {
    // Goes by position and ignores the name in the first field. stoi stops at the first character
    // that is no digit, so "version,12\r" still gives 12; text without a number or beyond the
    // range of int throws and gives nothing.
    const std::vector<std::string> lines = Split(text, '\n');
    if (index >= lines.size()) return std::nullopt;
    const std::vector<std::string> fields = Split(lines[index], ',');
    if (fields.size() < 2) return std::nullopt;
    try {
        return std::stoi(fields[1]);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::map<std::string, Answer>> Answers(const std::string& contentDir, const std::string& base,
                                                     const Options& options, std::string* error) {
    const std::filesystem::path bundles = std::filesystem::path(contentDir) / "bundles" / "single";
    // Lets each failing step store its reason and return nothing in one statement; a null `error`
    // is allowed.
    auto fail = [error](const std::string& why) -> std::optional<std::map<std::string, Answer>> {
        if (error) *error = why;
        return std::nullopt;
    };
    const std::optional<std::string> setting = ReadEntry(bundles / "text" / "setting", "setting.txt");
    const std::optional<int> packVersion = setting ? SettingValue(*setting, 0) : std::nullopt;
    const std::optional<int> maxDay = setting ? SettingValue(*setting, 1) : std::nullopt;
    const std::optional<int> newPictures = setting ? SettingValue(*setting, 2) : std::nullopt;
    if (!packVersion || !maxDay || !newPictures) return fail("the pack has no readable settings text");
    const int version = options.version > 0 ? options.version : *packVersion;
    const int lastDay = *maxDay;

    std::map<std::string, Answer> answers;
    answers["/Setting"] = {"version," + std::to_string(version) + "\nmaxday," + std::to_string(lastDay) +
                               "\nnewpictures," + std::to_string(*newPictures) + "\n",
                           "text/plain"};
    // Each version up to the announced one gets an answer, but only the newest has content. With
    // version 3 and changed days 5 and 7, "/1" and "/2" are empty and "/3" is "5\n7\n".
    for (int v = 1; v <= version; ++v) {
        std::string days;
        if (v == version)
            for (int d : options.changed)
                days += std::to_string(d) + "\n";
        answers["/" + std::to_string(v)] = {days, "text/plain"};
    }
    for (int day = 1; day <= lastDay; ++day) {
        const std::string name = "sd" + std::to_string(day);
        const std::optional<std::string> list = ReadEntry(bundles / "text" / name, name + ".txt");
        if (!list) return fail("the pack has no picture list of day " + std::to_string(day));
        // The pack names its pictures by bundle; the server names each by a download address of its own.
        std::string served;
        const std::vector<std::string> lines = Split(*list, '\n');
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string line = Trimmed(lines[i]);
            std::vector<std::string> f = Split(line, ',');
            // The first line and lines with fewer than six fields pass through unchanged, and
            // blank ones are dropped. The check also guarantees that field 4, replaced below,
            // exists.
            if (i == 0 || f.size() < 6) {
                if (!line.empty()) served += line + "\n";
                continue;
            }
            // Picture bundles are numbered 1000 above the id: id 7 is read from bundle 1007, entry
            // "1007.png".
            const int id = std::atoi(f[0].c_str());
            const std::string bundle = std::to_string(id + 1000);
            const std::optional<std::string> png = ReadEntry(bundles / "pic" / bundle, bundle + ".png");
            if (!png) return fail("the pack has no picture " + f[0] + " of day " + std::to_string(day));
            answers["/pic/" + f[0] + ".png"] = {*png, "image/png"};
            f[4] = base + "pic/" + f[0] + ".png";
            std::string out;
            for (std::size_t k = 0; k < f.size(); ++k)
                out += (k ? "," : "") + f[k];
            served += out + "\n";
        }
        answers["/D" + std::to_string(day)] = {served, "text/plain"};
    }
    return answers;
}

// The map moves into the handler and so lives as long as the server keeps it. Paths must match a
// key exactly.
void Route(httplib::Server& server, std::map<std::string, Answer> answers) {
    server.Get(R"(/[A-Za-z0-9_./]*)", [answers = std::move(answers)](const httplib::Request& req, httplib::Response& res) {
        auto it = answers.find(req.path);
        if (it == answers.end()) {
            res.status = 404;
            return;
        }
        res.set_content(it->second.body, it->second.type.c_str());
    });
}

}  // namespace settingscontent
