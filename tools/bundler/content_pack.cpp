/*
 * Builds the game's content pack in memory from a content folder plus generated sounds, fonts and
 * art, then brings an output folder in line with it. The builder's stages fill two stores: bundles
 * by key path and loose files by output path. Faults are collected in one shared issue list, so a
 * single run can report many of them. Pictures must be read before the tables, whose checks
 * compare rows with them, and the last stage zips the bundles and adds a dependency manifest. A
 * non-empty issue list gives an empty map, and writing an empty map clears the output folders, so
 * callers look at the issues first.
 */
#include "tools/bundler/content_pack.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "tools/art/ui_art.h"
#include "tools/bundler/picture.h"
#include "tools/art/number_textures.h"
#include "tools/bundler/png_writer.h"
#include "tools/bundler/tables.h"
#include "tools/bundler/text_util.h"
#include "tools/skelart/skel_art.h"
#include "tools/synth/synth.h"

namespace fs = std::filesystem;

namespace bundler {
namespace {

constexpr int kShippedDays = 7;  // content days whose lists and pictures ship with the game
constexpr int kDailyDays = 12;   // days of the daily calendar
// Daily picture ids are this base plus the calendar day, so 100001 to 100012 for 12 days. Day
// pictures stay below it, from 1 to 99999.
constexpr int kDailyIdBase = 100000;
// Added to the id of a day picture to name its bundle and image: id 5 becomes "single/pic/1005".
// Daily pictures keep their id unchanged.
constexpr int kPictureBundleOffset = 1000;
// Both ends are included, so localtext needs 1132 - 1001 + 1 = 132 rows in this range.
constexpr int kFirstTextId = 1001;
constexpr int kLastTextId = 1132;
// The modelindex table needs the display indexes 1 to 81, while its model column and the rows of
// modelbg and modeldis go up to 82.
constexpr int kGalleryModels = 81;
constexpr int kModels = 82;
// The manifest is packed under this name beside the ordinary bundles, so finish() refuses a bundle
// with the same key.
const char* const kManifestBundle = "StreamingAssets";
const char* const kManifestAsset = "AssetBundleManifest.json";

// Binary mode keeps "\r\n" and other bytes unchanged, which the byte comparison in writePack
// relies on. A file that cannot be opened gives an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Bytes toBytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Checks one part of a key path between slashes. Capitals are refused, so no source folder can
// clash with another by letter case alone.
bool validKeySegment(const std::string& s) {
    if (s.empty() || s[0] == '.') return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    });
}

// With start position 0, rfind tests only the first character instead of searching the whole name.
bool hidden(const fs::path& p) {
    return p.filename().string().rfind('.', 0) == 0;
}

// Directory iteration has no fixed order, so sorting keeps the order of issues, and the choice of
// which duplicate comes first, the same from run to run. A folder that does not exist gives an
// empty list and no issue.
std::vector<fs::path> sortedEntries(const fs::path& dir) {
    std::vector<fs::path> out;
    if (!fs::is_directory(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir))
        if (!hidden(e.path())) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The deps are only the direct ones as written in bundle.json; closure() expands them when the
// manifest is made. The source text is kept so that later stages can still find the line that
// names a dependency.
struct Bundle {
    std::map<std::string, Bytes> assets;
    std::vector<std::string> deps;
    std::string depsFile;  // bundle.json that named the dependencies
    std::string depsText;
};

// What the table checks need to know about a picture after its image has been packed. The key in
// shipped_ is the picture id.
struct ShippedPicture {
    int day = 0;  // 0 for a daily picture
    int kind = 0;
    std::string file;
};

// Meant for one build per object, because the stages add to the fields and nothing resets them.
// Options and issues are held by reference and must outlive the builder.
class PackBuilder {
public:
    PackBuilder(const PackOptions& options, Issues& issues) : opt_(options), issues_(issues) {}

    // Only an empty issue list lets the generated stages run and a pack come out, so entries
    // already in the list when the build starts block both.
    std::map<std::string, Bytes> build() {
        sourceBundles(opt_.content / "bundles", "");
        pages();
        pictures();
        tables();
        // Generated bundles take the most time and cannot fix faulty sources, so they wait for clean ones.
        if (issues_.empty()) {
            sounds();
            fonts();
            uiArt();
            skeletalArt();
            numberTextures();
        }
        // These run even after earlier issues, so JSON errors in scenes and resources show up in
        // the same run.
        scenes();
        resources();
        return finish();
    }

private:
    std::string rel(const fs::path& p) const { return p.string(); }

    // The first asset added under a key creates its bundle. On a duplicate name the first asset
    // stays, and the issue names the origin of the second.
    void addAsset(const std::string& key, const std::string& name, Bytes data, const std::string& origin) {
        Bundle& b = bundles_[key];
        if (b.assets.count(name)) {
            issues_.add(origin, 0, "asset '" + name + "' of bundle '" + key + "' is made twice");
            return;
        }
        // The check must come before the move below, which leaves data without its content. The
        // size test asks for at least one character before the suffix, so "a.json" is checked and
        // a bare ".json" is not.
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) checkJson(origin, data);
        b.assets[name] = std::move(data);
    }

    // Parses only to see whether an exception comes; the result is dropped. The parser counts
    // bytes from 1, so an error at byte 1 is offset 0 in the text, and a count of 0 is kept at 0
    // to avoid wrapping around.
    void checkJson(const std::string& file, const Bytes& data) {
        std::string text(data.begin(), data.end());
        try {
            nlohmann::json parsed = nlohmann::json::parse(text);
            (void)parsed;
        } catch (const nlohmann::json::parse_error& e) {
            issues_.add(file, lineAt(text, e.byte > 0 ? e.byte - 1 : 0), std::string("bad JSON: ") + e.what());
        }
    }

    // Accepts one key, "dependencies", and reports others so that a misspelled key does not go
    // unnoticed. Wrong entries are skipped one at a time, which lets the remaining ones still be
    // read and checked.
    void readBundleJson(const std::string& key, const fs::path& file) {
        std::string text = readFile(file);
        nlohmann::json j;
        try {
            j = nlohmann::json::parse(text);
        } catch (const nlohmann::json::parse_error& e) {
            issues_.add(rel(file), lineAt(text, e.byte > 0 ? e.byte - 1 : 0), std::string("bad JSON: ") + e.what());
            return;
        }
        if (!j.is_object()) {
            issues_.add(rel(file), 1, "bundle.json must be an object");
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() != "dependencies") {
                issues_.add(rel(file), lineOf(text, "\"" + it.key() + "\""), "unknown key '" + it.key() + "'");
                continue;
            }
            if (!it.value().is_array()) {
                issues_.add(rel(file), lineOf(text, "\"dependencies\""), "dependencies must be a list of key paths");
                continue;
            }
            for (const auto& d : it.value()) {
                if (!d.is_string()) {
                    issues_.add(rel(file), lineOf(text, "\"dependencies\""), "a dependency must be a key path text");
                    continue;
                }
                // Whether the named bundle exists is not tested here, since a later stage may
                // still create it. finish() does that once all bundles are known.
                bundles_[key].deps.push_back(d.get<std::string>());
            }
        }
        // Stored for finish() and closure(), which quote this file and search its text when a
        // dependency turns out to be wrong.
        bundles_[key].depsFile = rel(file);
        bundles_[key].depsText = text;
    }

    // A folder is a bundle when it holds at least one file (bundle.json counts); its files are the assets and
    // its sub-folders are bundles of their own. Names starting with '.' are ignored.
    void sourceBundles(const fs::path& dir, const std::string& key) {
        // Only files directly in this folder set it. A folder with nothing but sub-folders is just
        // a part of their key paths.
        bool isBundle = false;
        for (const fs::path& p : sortedEntries(dir)) {
            std::string name = p.filename().string();
            if (fs::is_directory(p)) {
                if (!validKeySegment(name)) {
                    issues_.add(rel(p), 0, "bundle folder names use a-z, 0-9, '_', '-' and '.' only");
                    continue;
                }
                // The key grows with the recursion: content/bundles/single/text is visited with
                // the key "single/text".
                sourceBundles(p, key.empty() ? name : key + "/" + name);
                continue;
            }
            if (key.empty()) {
                issues_.add(rel(p), 0, "files belong in a bundle folder below content/bundles");
                continue;
            }
            isBundle = true;
            if (name == "bundle.json")
                readBundleJson(key, p);
            else
                addAsset(key, name, toBytes(readFile(p)), rel(p));
        }
        // Makes the bundle exist even when its only file is a bundle.json that was rejected.
        // Without this, bundles that depend on it would also be reported for naming a missing one.
        if (isBundle) bundles_[key];
    }

    void pages() {
        for (const fs::path& dir : sortedEntries(opt_.content / "pages")) {
            std::string name = dir.filename().string();
            if (!fs::is_directory(dir)) {
                issues_.add(rel(dir), 0, "content/pages holds one folder per page");
                continue;
            }
            if (!validKeySegment(name)) {
                issues_.add(rel(dir), 0, "a page folder is named by the page name in lower case");
                continue;
            }
            std::string key = "multi/" + name;
            // Created before any file is read, so an empty page folder still gives a bundle,
            // unlike an empty folder below content/bundles.
            bundles_[key];
            for (const fs::path& p : sortedEntries(dir)) {
                if (fs::is_directory(p)) {
                    issues_.add(rel(p), 0, "a page bundle holds files only; assets sit at the archive root");
                    continue;
                }
                if (p.filename() == "bundle.json")
                    readBundleJson(key, p);
                else
                    addAsset(key, p.filename().string(), toBytes(readFile(p)), rel(p));
            }
        }
    }

    // Reads each picture file, records its id, day and kind in shipped_, and packs the image as a
    // PNG in a bundle of its own. The folder decides the day, and the day decides which ids are
    // allowed.
    void pictures() {
        fs::path root = opt_.content / "pictures";
        for (const fs::path& dir : sortedEntries(root)) {
            std::string folder = dir.filename().string();
            int day = 0;
            if (folder != "daily") {
                // "day3" leaves "3" after the first three characters and gives day 3. Other names
                // give no number, and "day8" is out of range, so both are reported and skipped.
                std::optional<int> d = folder.rfind("day", 0) == 0 ? parseInt(folder.substr(3)) : std::nullopt;
                if (!d || *d < 1 || *d > kShippedDays || !fs::is_directory(dir)) {
                    issues_.add(rel(dir), 0,
                                "picture folders are day1 to day" + std::to_string(kShippedDays) + " and daily");
                    continue;
                }
                day = *d;
            }
            for (const fs::path& p : sortedEntries(dir)) {
                if (p.extension() != ".pic") {
                    issues_.add(rel(p), 0, "picture files end in .pic");
                    continue;
                }
                std::optional<Picture> pic = parsePicture(rel(p), readFile(p), issues_);
                if (!pic) continue;
                std::string stem = p.stem().string();
                // For "12-cat.pic" the stem is "12-cat" and the part before '-' is "12", which
                // must equal the id inside the file. A mismatch does not skip the picture, so the
                // table checks still know it and do not report it again as unknown.
                if (stem.substr(0, stem.find('-')) != std::to_string(pic->id))
                    issues_.add(rel(p), pic->idLine, "the file name must start with the picture id and '-'");
                // The base itself is excluded: 100000 is refused, 100001 to 100012 pass and 100013
                // is refused.
                bool dailyId = pic->id > kDailyIdBase && pic->id <= kDailyIdBase + kDailyDays;
                if (day == 0 && !dailyId) {
                    issues_.add(rel(p), pic->idLine,
                                "a daily picture id is " + std::to_string(kDailyIdBase) + " + its calendar day (1 to " +
                                    std::to_string(kDailyDays) + ")");
                    continue;
                }
                if (day != 0 && (pic->id <= 0 || pic->id >= kDailyIdBase)) {
                    issues_.add(rel(p), pic->idLine,
                                "a day picture id lies between 1 and " + std::to_string(kDailyIdBase - 1));
                    continue;
                }
                // Ids are unique across all the folders, daily included, because the tables refer
                // to a picture by id alone.
                if (shipped_.count(pic->id)) {
                    issues_.add(rel(p), pic->idLine,
                                "picture id " + std::to_string(pic->id) + " is also used by " + shipped_[pic->id].file);
                    continue;
                }
                shipped_[pic->id] = ShippedPicture{day, pic->kind, rel(p)};
                // Id 5 of a day folder becomes "single/pic/1005" with 1005.png, and daily id
                // 100003 becomes "single/pic/daily/100003" with 100003.png.
                std::string name = day == 0 ? std::to_string(pic->id) : std::to_string(pic->id + kPictureBundleOffset);
                std::string key = day == 0 ? "single/pic/daily/" + name : "single/pic/" + name;
                addAsset(key, name + ".png", encodePng(pic->image), rel(p));
            }
        }
    }

    // Tables: <name>.tsv (tab table), <name>.csv (comma lists of the settings server's form) and <name>.txt (plain
    // text), each packed as the text asset <name> of bundle "single/text/<name>", rows ended by "\r\n".
    void tables() {
        // Parsed tables are held back until all files are read, because the checks compare tables
        // with each other and with the shipped pictures.
        std::map<std::string, TabTable> tab;
        std::map<std::string, std::pair<std::string, std::string>> comma;  // name -> (file, text)
        for (const fs::path& p : sortedEntries(opt_.content / "tables")) {
            std::string name = p.stem().string(), ext = p.extension().string();
            if (!validKeySegment(name) || (ext != ".tsv" && ext != ".csv" && ext != ".txt")) {
                issues_.add(rel(p), 0, "table files are <name>.tsv, <name>.csv or <name>.txt in lower case");
                continue;
            }
            // Only the stem counts, so daily.csv and daily.tsv are the same table, and the second
            // in sorted order is reported.
            if (tableFiles_.count(name)) {
                issues_.add(rel(p), 0, "table '" + name + "' also comes from " + tableFiles_[name]);
                continue;
            }
            // Noted before the content is looked at, so a table with a bad encoding is not
            // reported a second time as missing.
            tableFiles_[name] = rel(p);
            std::string text = readFile(p);
            if (!isValidUtf8(text)) {
                issues_.add(rel(p), 0, "not UTF-8 text");
                continue;
            }
            std::string key = "single/text/" + name;
            // Plain text is packed byte for byte and gets no row check; the two table forms go
            // through withCrlfRows first.
            if (ext == ".txt") {
                addAsset(key, name + ".txt", toBytes(text), rel(p));
                continue;
            }
            addAsset(key, name + ".txt", toBytes(withCrlfRows(text)), rel(p));
            if (ext == ".tsv") {
                if (auto t = parseTabTable(rel(p), text, issues_)) tab[name] = std::move(*t);
            } else {
                comma[name] = {rel(p), text};
            }
        }

        // With 7 shipped days the loop adds sd1 to sd7 and d1 to d7 to these ten names, which
        // makes 24 required tables.
        std::vector<std::string> required = {"localtext", "picturekind", "changekind", "modelindex", "modelbg",
                                             "modeldis",  "daily",       "setting",    "privacy_cn", "privacy_en"};
        for (int d = 1; d <= kShippedDays; ++d) {
            required.push_back("sd" + std::to_string(d));
            required.push_back("d" + std::to_string(d));
        }
        for (const std::string& name : required)
            if (!tableFiles_.count(name))
                issues_.add((opt_.content / "tables").string(), 0, "table '" + name + "' is missing");

        // Has to run before checkChangeKind, because it fills kinds_, which that check looks up.
        checkPictureKinds(tab);
        checkLocalText(tab);
        checkChangeKind(tab);
        checkModelTables(tab);
        // Names other than setting and daily are taken for day lists; checkDayList reports those
        // that do not fit the pattern.
        for (const auto& [name, src] : comma) {
            if (name == "setting")
                checkSetting(src.first, src.second);
            else if (name == "daily")
                checkDaily(src.first, src.second);
            else
                checkDayList(name, src.first, src.second);
        }
    }

    // Null means the table is absent or did not parse. The checks then return without a word,
    // since a missing table has already been reported. The pointer leads into the map and lives as
    // long as it does.
    const TabTable* table(const std::map<std::string, TabTable>& tab, const std::string& name) {
        auto it = tab.find(name);
        return it == tab.end() ? nullptr : &it->second;
    }

    void needColumns(const TabTable& t, const std::string& name, size_t n) {
        if (t.header.size() != n)
            issues_.add(tableFiles_[name], 1, "'" + name + "' has " + std::to_string(n) + " columns");
    }

    // Row keys must be integers; returns the keys as numbers.
    std::set<int> intKeys(const TabTable& t, const std::string& name) {
        std::set<int> keys;
        // Rows and lines run in parallel: lines[i] is the source line of rows[i], which puts the
        // issue on the right line even if they are not numbered alike.
        for (size_t i = 0; i < t.rows.size(); ++i) {
            if (auto k = parseInt(t.rows[i][0]))
                keys.insert(*k);
            else
                issues_.add(tableFiles_[name], t.lines[i], "row key '" + t.rows[i][0] + "' is not an integer");
        }
        return keys;
    }

    // Both limits are allowed values: with 0 and 255, the cells "0" and "255" pass, while "256"
    // and text that is no integer are reported.
    void needInt(const std::string& name, int line, const std::string& cell, int lo, int hi) {
        auto v = parseInt(cell);
        if (!v || *v < lo || *v > hi)
            issues_.add(tableFiles_[name], line,
                        "'" + cell + "' is not an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
    }

    // Fills kinds_ from the row keys, then makes sure that the kind of each shipped picture is
    // among them.
    void checkPictureKinds(const std::map<std::string, TabTable>& tab) {
        const TabTable* t = table(tab, "picturekind");
        if (!t) return;
        needColumns(*t, "picturekind", 3);
        kinds_ = intKeys(*t, "picturekind");
        if (!kinds_.count(0)) issues_.add(tableFiles_["picturekind"], 0, "kind 0 (the latest pictures) needs a row");
        for (const auto& [id, pic] : shipped_)
            if (!kinds_.count(pic.kind))
                issues_.add(pic.file, 0, "kind " + std::to_string(pic.kind) + " has no row in picturekind");
    }

    void checkLocalText(const std::map<std::string, TabTable>& tab) {
        const TabTable* t = table(tab, "localtext");
        if (!t) return;
        needColumns(*t, "localtext", 3);
        std::set<int> ids = intKeys(*t, "localtext");
        for (int id = kFirstTextId; id <= kLastTextId; ++id)
            if (!ids.count(id))
                issues_.add(tableFiles_["localtext"], 0, "UI text " + std::to_string(id) + " is missing");
    }

    // Checks both directions: a row must name a shipped picture and a known kind, and each shipped
    // picture must have a row. It relies on pictures() and checkPictureKinds() having run.
    void checkChangeKind(const std::map<std::string, TabTable>& tab) {
        const TabTable* t = table(tab, "changekind");
        if (!t) return;
        needColumns(*t, "changekind", 2);
        for (size_t i = 0; i < t->rows.size(); ++i) {
            auto id = parseInt(t->rows[i][0]);
            if (!id || !shipped_.count(*id))
                issues_.add(tableFiles_["changekind"], t->lines[i], "'" + t->rows[i][0] + "' is no shipped picture");
            auto kind = parseInt(t->rows[i][1]);
            if (!kind || !kinds_.count(*kind))
                issues_.add(tableFiles_["changekind"], t->lines[i],
                            "'" + t->rows[i][1] + "' is no kind of picturekind");
        }
        for (const auto& [id, pic] : shipped_)
            if (!t->row(std::to_string(id)))
                issues_.add(tableFiles_["changekind"], 0, "picture " + std::to_string(id) + " has no row");
    }

    void checkModelTables(const std::map<std::string, TabTable>& tab) {
        if (const TabTable* t = table(tab, "modelindex")) {
            needColumns(*t, "modelindex", 2);
            std::set<int> keys = intKeys(*t, "modelindex");
            std::set<std::string> models;
            for (size_t i = 0; i < t->rows.size(); ++i) {
                // The insert fails when the same cell text was seen before, which is how a model
                // listed under two display indexes is found.
                needInt("modelindex", t->lines[i], t->rows[i][1], 1, kModels);
                if (!models.insert(t->rows[i][1]).second)
                    issues_.add(tableFiles_["modelindex"], t->lines[i], "model " + t->rows[i][1] + " is listed twice");
            }
            for (int k = 1; k <= kGalleryModels; ++k)
                if (!keys.count(k))
                    issues_.add(tableFiles_["modelindex"], 0, "display index " + std::to_string(k) + " has no row");
        }
        if (const TabTable* t = table(tab, "modelbg")) {
            needColumns(*t, "modelbg", 4);
            std::set<int> keys = intKeys(*t, "modelbg");
            // Column 0 is the row key, so the loop starts at 1 and holds the remaining cells to 0
            // to 255.
            for (size_t i = 0; i < t->rows.size(); ++i)
                for (size_t c = 1; c < t->rows[i].size(); ++c)
                    needInt("modelbg", t->lines[i], t->rows[i][c], 0, 255);
            for (int k = 1; k <= kModels; ++k)
                if (!keys.count(k))
                    issues_.add(tableFiles_["modelbg"], 0, "model " + std::to_string(k) + " has no row");
        }
        if (const TabTable* t = table(tab, "modeldis")) {
            needColumns(*t, "modeldis", 4);
            std::set<int> keys = intKeys(*t, "modeldis");
            for (size_t i = 0; i < t->rows.size(); ++i) {
                // The first value column takes whole numbers from -1000 to 1000; the columns after
                // it may have decimals and have no range.
                needInt("modeldis", t->lines[i], t->rows[i][1], -1000, 1000);
                for (size_t c = 2; c < t->rows[i].size(); ++c)
                    if (!parseDecimal(t->rows[i][c]))
                        issues_.add(tableFiles_["modeldis"], t->lines[i],
                                    "'" + t->rows[i][c] + "' is not a decimal number");
            }
            for (int k = 1; k <= kModels; ++k)
                if (!keys.count(k))
                    issues_.add(tableFiles_["modeldis"], 0, "model " + std::to_string(k) + " has no row");
        }
    }

    void checkSetting(const std::string& file, const std::string& text) {
        std::vector<std::string> lines = splitLines(text);
        if (lines.size() < 3) {
            issues_.add(file, 0, "the settings text has three lines: content version, highest day, new pictures");
            return;
        }
        for (int i = 0; i < 3; ++i) {
            std::vector<std::string> cells = splitKeep(lines[i], ',');
            auto v = cells.size() >= 2 ? parseInt(trim(cells[1])) : std::nullopt;
            if (!v || *v < (i == 0 ? 0 : 1)) issues_.add(file, i + 1, "the second field must be a positive integer");
        }
    }

    // A catalogue line: id, unlock id, unlock cost, kind, address, sort value.
    void checkCatalogueLine(const std::string& file, int line, const std::vector<std::string>& cells, int day) {
        // Index 4 is left out because the address is text. Issues count fields from 1, so a bad
        // cells[3] is reported as field 4.
        for (int c : {0, 1, 2, 3, 5})
            if (!parseInt(cells[c])) issues_.add(file, line, "field " + std::to_string(c + 1) + " must be an integer");
        if (cells[4].empty() || cells[4].find_first_of(" |") != std::string::npos)
            issues_.add(file, line, "the address must be non-empty, without spaces and '|'");
        auto id = parseInt(cells[0]);
        if (!id) return;
        auto it = shipped_.find(*id);
        // Being shipped is not enough, the day has to match too: a picture from the day3 folder is
        // refused in the list of day 2.
        if (it == shipped_.end() || it->second.day != day) {
            issues_.add(file, line,
                        "picture " + cells[0] + " is no " +
                            (day == 0 ? std::string("daily picture") : "picture of day " + std::to_string(day)));
            return;
        }
        auto kind = parseInt(cells[3]);
        // The kind is written both in the list and in the picture file, and the two must agree. A
        // kind that is no integer was reported above and is not compared.
        if (kind && *kind != it->second.kind)
            issues_.add(file, line,
                        "kind " + cells[3] + " differs from kind " + std::to_string(it->second.kind) + " of " +
                            it->second.file);
    }

    // Looks at the list as a whole: no id may appear twice, and each shipped picture of that day
    // must appear.
    void checkListCovers(const std::string& file, const CommaList& list, int day) {
        std::map<int, int> seen;
        for (size_t i = 0; i < list.rows.size(); ++i) {
            auto id = parseInt(list.rows[i][0]);
            // Such a row was already reported by the line check. A row with the wrong number of
            // fields still counts as listed here if its id can be read, which avoids a second
            // report for the same picture.
            if (!id) continue;
            if (seen.count(*id))
                issues_.add(file, list.lines[i],
                            "picture " + list.rows[i][0] + " is listed twice (first on line " +
                                std::to_string(seen[*id]) + ")");
            seen[*id] = list.lines[i];
        }
        for (const auto& [id, pic] : shipped_)
            if (pic.day == day && !seen.count(id))
                issues_.add(file, 0, "picture " + std::to_string(id) + " of " + pic.file + " is not listed");
    }

    // The day comes from the table name: both "sd3" and "d3" give 3, so each of the two lists must
    // cover all pictures of day 3.
    void checkDayList(const std::string& name, const std::string& file, const std::string& text) {
        std::optional<int> day;
        if (name.rfind("sd", 0) == 0)
            day = parseInt(name.substr(2));
        else if (name.rfind("d", 0) == 0)
            day = parseInt(name.substr(1));
        if (!day || *day < 1 || *day > kShippedDays) {
            issues_.add(file, 0, "comma tables are setting, daily, sd1 to sd7 and d1 to d7");
            return;
        }
        auto list = parseCommaList(file, text, issues_);
        if (!list) return;
        for (size_t i = 0; i < list->rows.size(); ++i) {
            if (list->rows[i].size() != 6) {
                issues_.add(file, list->lines[i], "a picture line has six fields");
                continue;
            }
            checkCatalogueLine(file, list->lines[i], list->rows[i], *day);
        }
        checkListCovers(file, *list, *day);
    }

    // Daily lines share the first six fields with the day lists and carry the paint pots in the
    // seventh, where 0 is allowed. Further fields are not checked.
    void checkDaily(const std::string& file, const std::string& text) {
        auto list = parseCommaList(file, text, issues_);
        if (!list) return;
        for (size_t i = 0; i < list->rows.size(); ++i) {
            const auto& cells = list->rows[i];
            if (cells.size() < 7) {
                issues_.add(file, list->lines[i], "a daily line has at least seven fields");
                continue;
            }
            checkCatalogueLine(file, list->lines[i], cells, 0);
            auto pots = parseInt(cells[6]);
            if (!pots || *pots < 0) issues_.add(file, list->lines[i], "the paint pots must be an integer of 0 or more");
        }
        checkListCovers(file, *list, 0);
    }

    // The origin is the generator's folder, as there is no source file to point to in an issue.
    void sounds() {
        for (const std::string& name : synth::soundNames()) {
            std::vector<float> samples = synth::renderSound(name);
            addAsset("single/audio/sound/" + name, name + ".wav", synth::encodeWav(samples), "tools/synth");
        }
    }

    // Reports a missing font as an issue, with the package that supplies it, instead of letting
    // the reader or an art builder run into it. Callers skip their work when it returns false.
    bool fontPresent(const fs::path& p, const char* package) {
        if (fs::is_regular_file(p)) return true;
        issues_.add(p.string(), 0, std::string("font file is missing; install the Debian package ") + package);
        return false;
    }

    // The font faces are read at every start, and inflating their 6 MB took longer than reading them
    // whole does.
    static bool storedAsIs(const std::string& name) {
        // The name must be longer than the suffix. finish() asks this for each asset, so font
        // files from source bundles are stored uncompressed as well.
        auto endsWith = [&](const std::string& e) { return name.size() > e.size() && name.ends_with(e); };
        return endsWith(".ttf") || endsWith(".ttc");
    }

    // Both faces go into one bundle under fixed names, whatever the source files are called. Each
    // is tested separately, so one run reports both when both are missing.
    void fonts() {
        if (fontPresent(opt_.fonts.latin, "fonts-dejavu-core"))
            addAsset("single/font/main", "latin.ttf", toBytes(readFile(opt_.fonts.latin)), opt_.fonts.latin.string());
        if (fontPresent(opt_.fonts.cjk, "fonts-wqy-microhei"))
            addAsset("single/font/main", "cjk.ttc", toBytes(readFile(opt_.fonts.cjk)), opt_.fonts.cjk.string());
    }

    // The 21 number textures of the cubes, one bundle each: "single/texture3d/<n>" holding "<n>.png".
    void numberTextures() {
        if (!fontPresent(opt_.fonts.latinBold, "fonts-dejavu-core")) return;
        // An exception from the generator becomes an issue, so the build ends with an empty result
        // and a message rather than stopping the program.
        try {
            const std::vector<art::RgbaImage> images = art::buildNumberTextures(opt_.fonts.latinBold.string());
            for (std::size_t n = 0; n < images.size(); ++n)
                addAsset("single/texture3d/" + std::to_string(n), std::to_string(n) + ".png", encodePng(images[n]),
                         "tools/art");
        } catch (const std::exception& e) {
            issues_.add("tools/art", 0, e.what());
        }
    }

    void uiArt() {
        if (!fontPresent(opt_.fonts.latinBold, "fonts-dejavu-core")) return;
        try {
            // Each atlas brings its own bundle key. Image and sheet share a base name within that
            // bundle, and addAsset checks the sheet as JSON because of its suffix.
            for (const art::Atlas& a : art::buildUiArt({opt_.fonts.latinBold.string()})) {
                addAsset(a.keyPath, a.name + ".png", encodePng(a.image), "tools/art");
                addAsset(a.keyPath, a.name + ".atlas.json", toBytes(a.sheetJson), "tools/art");
            }
        } catch (const std::exception& e) {
            issues_.add("tools/art", 0, e.what());
        }
    }

    // Skeletal animations go into the bundles of the pages that play them; the promotion sample is a folder as a
    // downloaded promoted game holds it.
    void skeletalArt() {
        if (!fontPresent(opt_.fonts.latinBold, "fonts-dejavu-core")) return;
        try {
            for (const skelart::Skeletal& s : skelart::buildSkeletalArt({opt_.fonts.latinBold.string()})) {
                addAsset(s.keyPath, s.name + ".skeleton.json", toBytes(s.skeletonJson), "tools/skelart");
                addAsset(s.keyPath, s.name + ".atlas.txt", toBytes(s.atlasText), "tools/skelart");
                addAsset(s.keyPath, s.name + ".png", encodePng(s.page), "tools/skelart");
            }
            skelart::Skeletal p = skelart::buildPromotionSample();
            // These go straight into files_ as loose files: they are not zipped and do not appear
            // in the manifest.
            const std::string folder = "promotion/Jelly Hop/";
            files_[folder + p.name + ".json"] = toBytes(p.skeletonJson);
            files_[folder + p.name + ".atlas"] = toBytes(p.atlasText);
            files_[folder + p.name + ".png"] = encodePng(p.page);
        } catch (const std::exception& e) {
            issues_.add("tools/skelart", 0, e.what());
        }
    }

    // Takes only the .json files directly in the folder and passes over the rest without an issue.
    // Scenes bypass addAsset, so the JSON check is called here.
    void scenes() {
        for (const fs::path& p : sortedEntries(opt_.content / "scenes")) {
            if (p.extension() != ".json" || !fs::is_regular_file(p)) continue;
            Bytes data = toBytes(readFile(p));
            checkJson(rel(p), data);
            files_["scenes/" + p.filename().string()] = std::move(data);
        }
    }

    // The built-in resources folder is copied as it is, sub-folders included.
    void resources() {
        const fs::path dir = opt_.content / "resources";
        if (!fs::is_directory(dir)) return;
        std::vector<fs::path> files;
        // The dot test looks at the file name alone, not at the folders above it. Paths are
        // collected first so that they can be sorted before reading.
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file() && e.path().filename().string().front() != '.') files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& p : files) {
            Bytes data = toBytes(readFile(p));
            if (p.extension() == ".json") checkJson(rel(p), data);
            // The generic form uses '/' on every platform, which matches the paths that writePack
            // compares with this map.
            files_["resources/" + fs::relative(p, dir).generic_string()] = std::move(data);
        }
    }

    // The full dependency list of a bundle, dependencies of dependencies first, each once.
    void closure(const std::string& key, std::vector<std::string>& out, std::set<std::string>& onPath) {
        const Bundle& b = bundles_.at(key);
        for (const std::string& d : b.deps) {
            if (onPath.count(d)) {
                issues_.add(b.depsFile, lineOf(b.depsText, "\"" + d + "\""), "dependency cycle through '" + d + "'");
                continue;
            }
            if (std::find(out.begin(), out.end(), d) != out.end()) continue;
            onPath.insert(d);
            closure(d, out, onPath);
            onPath.erase(d);
            if (std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
        }
    }

    // Checks how the bundles relate, then packs them. The first loop only reports, and the return
    // after it protects closure(), which needs every named dependency to exist.
    std::map<std::string, Bytes> finish() {
        for (auto& [key, b] : bundles_) {
            for (const std::string& d : b.deps) {
                if (!bundles_.count(d))
                    issues_.add(b.depsFile, lineOf(b.depsText, "\"" + d + "\""), "bundle '" + d + "' does not exist");
                else if (d == key)
                    issues_.add(b.depsFile, lineOf(b.depsText, "\"" + d + "\""), "a bundle cannot depend on itself");
            }
            // For the key "a/b/c" this tests "a" and "a/b". A bundle is written as a file named by
            // its key, and one path cannot be both that file and the folder of another bundle.
            for (size_t at = key.find('/'); at != std::string::npos; at = key.find('/', at + 1))
                if (bundles_.count(key.substr(0, at)))
                    issues_.add("content", 0,
                                "bundle '" + key.substr(0, at) + "' is also the folder of bundle '" + key + "'");
            if (key == kManifestBundle) issues_.add("content", 0, "the bundle name StreamingAssets is reserved");
        }
        if (!issues_.empty()) return {};

        nlohmann::json manifest = nlohmann::json::object();
        for (auto& [key, b] : bundles_) {
            std::vector<std::string> deps;
            // Starts with the bundle itself, so a path leading back to it is recognised as a
            // cycle.
            std::set<std::string> onPath{key};
            closure(key, deps, onPath);
            manifest[key] = deps;
            std::vector<ZipEntry> entries;
            for (auto& [name, data] : b.assets)
                entries.push_back(ZipEntry{name, data, storedAsIs(name)});
            files_["bundles/" + key] = writeZip(std::move(entries));
        }
        // The text has the form {"bundles": {key: [dependencies]}}. JSON objects keep their keys
        // sorted here, so the same content gives the same text.
        std::string text = nlohmann::json{{"bundles", manifest}}.dump(2) + "\n";
        files_[std::string("bundles/") + kManifestBundle] = writeZip({ZipEntry{kManifestAsset, toBytes(text)}});
        // Tested again because cycles are found only while closure() runs, after the first test.
        if (!issues_.empty()) return {};
        return files_;
    }

    const PackOptions& opt_;
    Issues& issues_;
    // By key path. The map order also fixes the order in which bundles are checked and packed.
    std::map<std::string, Bundle> bundles_;
    // By picture id; filled by pictures() and read by the table checks.
    std::map<int, ShippedPicture> shipped_;
    // Table name to source file, for tables that failed their checks too, so that issues can name
    // the file.
    std::map<std::string, std::string> tableFiles_;
    // The kinds that have a row in picturekind.
    std::set<int> kinds_;
    // The result: output path relative to the pack root, with '/' between folders, to file
    // content.
    std::map<std::string, Bytes> files_;
};

}  // namespace

// The map is empty if the issue list holds anything at the end, so a partly built pack is never
// returned.
std::map<std::string, Bytes> buildPack(const PackOptions& options, Issues& issues) {
    return PackBuilder(options, issues).build();
}

// Makes the four output folders match the map in three passes: delete files not in it, write new
// or changed ones, drop empty folders. Deleting comes first because an old bundle file may stand
// where a new bundle needs a folder, as when "a" is replaced by "a/b".
void writePack(const fs::path& out, const std::map<std::string, Bytes>& files) {
    for (const char* sub : {"bundles", "scenes", "resources", "promotion"}) {
        fs::path dir = out / sub;
        if (!fs::exists(dir)) continue;
        // Collected first and removed afterwards, so the folder does not change while it is being
        // walked. Temporary files left by an interrupted run are found here too, since their names
        // are not in the map.
        std::vector<fs::path> stale;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            if (!e.is_regular_file()) continue;
            std::string relPath = fs::relative(e.path(), out).generic_string();
            if (!files.count(relPath)) stale.push_back(e.path());
        }
        for (const fs::path& p : stale)
            fs::remove(p);
    }
    for (const auto& [relPath, data] : files) {
        fs::path p = out / relPath;
        if (fs::is_regular_file(p)) {
            std::string old = readFile(p);
            // Unchanged files are left alone and keep their time stamps. The sizes are compared
            // first, so equal() cannot read past the end of data.
            if (old.size() == data.size() && std::equal(old.begin(), old.end(), data.begin())) continue;
        }
        fs::create_directories(p.parent_path());
        // The content goes to a neighbouring temporary file that then replaces the target, so a
        // write that fails part way leaves the old file as it was.
        fs::path tmp = p;
        tmp += ".tmp";
        {
            std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
            o.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
            if (!o) throw std::runtime_error("cannot write " + tmp.string());
        }
        // Must stay outside the block above, whose end closes the stream and writes out its buffer
        // before the file takes its final name.
        fs::rename(tmp, p);
    }
    // Folders emptied by removed bundles go too, deepest first.
    for (const char* sub : {"bundles", "scenes", "resources", "promotion"}) {
        fs::path dir = out / sub;
        if (!fs::exists(dir)) continue;
        std::vector<fs::path> dirs;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_directory()) dirs.push_back(e.path());
        // A folder sorts before what lies in it, so the reverse order visits "a/b" before "a". A
        // folder whose last sub-folder was just removed is then empty and goes in the same pass.
        // The top folders are not in the list and stay.
        std::sort(dirs.rbegin(), dirs.rend());
        for (const fs::path& d : dirs)
            if (fs::is_empty(d)) fs::remove(d);
    }
}

}  // namespace bundler
