// Checks the content pack that the build made: what the game asks for is there and within the limits it relies on.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <zip.h>

#include <memory>
#include <set>

#include "content/pack_reader.h"

namespace content_test {
namespace {

// Throws when the text does not start with a number, which fails the running test.
int toInt(const std::string& s) {
    return std::stoi(s);
}

TEST(ContentPack, EveryManifestBundleAndDependencyOpens) {
    auto manifest = readManifest();
    // An assertion, since an unreadable manifest comes back empty and the loop below would then
    // pass without checking a bundle.
    ASSERT_GT(manifest.size(), 100u);
    for (const auto& [key, deps] : manifest) {
        // readBundle unpacks each entry, so this covers the data inside the bundle as well as its
        // presence.
        EXPECT_TRUE(readBundle(key)) << key;
        for (const std::string& d : deps)
            EXPECT_TRUE(manifest.count(d)) << key << " depends on unlisted " << d;
    }
    // Every bundle file is listed, so nothing can be loaded without its dependencies.
    for (const auto& e : std::filesystem::recursive_directory_iterator(bundleDir())) {
        if (!e.is_regular_file()) continue;
        // Manifest keys use forward slashes and no leading folder; generic_string gives the path
        // in that form.
        std::string key = std::filesystem::relative(e.path(), bundleDir()).generic_string();
        // This bundle holds the manifest itself and is therefore exempt from being listed in it.
        if (key != "StreamingAssets") {
            EXPECT_TRUE(manifest.count(key)) << key;
        }
    }
}

TEST(ContentPack, BundlesTheGameLoadsHoldTheirAssets) {
    const std::vector<std::pair<std::string, std::string>> wanted = {
        {"single/normalatlas/kindsort", "kindsort.atlas.json"},
        {"single/normalatlas/pub_gamerun", "pub_gamerun.atlas.json"},
        {"single/normalatlas/num", "num.atlas.json"},
        {"single/particle/click", "clickfx.png"},
        {"single/font/main", "latin.ttf"},
        {"single/font/main", "cjk.ttc"},
        {"single/text/privacy_cn", "privacy_cn.txt"},
        {"single/text/privacy_en", "privacy_en.txt"},
    };
    for (const auto& [key, asset] : wanted) {
        auto bundle = readBundle(key);
        // Has to stop the test here, because the next line dereferences the optional.
        ASSERT_TRUE(bundle) << key;
        EXPECT_TRUE(bundle->count(asset)) << key << " lacks " << asset;
    }
    for (const char* table : {"localtext", "picturekind", "changekind", "modelindex", "modelbg", "modeldis", "daily",
                              "setting", "sd1", "sd7", "d1", "d7"})
        EXPECT_FALSE(tableText(table).empty()) << table;
}

// Every start reads the font faces whole: they are stored as they are, not deflated.
TEST(ContentPack, FontFacesAreStoredUncompressed) {
    // Opens the archive directly, because readBundle hands back unpacked data and tells nothing
    // about how an entry is stored.
    const std::string path = (bundleDir() / "single/font/main").string();
    int err = 0;
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(path.c_str(), ZIP_RDONLY, &err), &zip_discard);
    ASSERT_TRUE(archive) << path;
    for (const char* face : {"latin.ttf", "cjk.ttc"}) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat(archive.get(), face, 0, &st), 0) << face;
        EXPECT_EQ(st.comp_method, ZIP_CM_STORE) << face;
        // A stored entry takes as many bytes in the archive as it does unpacked.
        EXPECT_EQ(st.comp_size, st.size) << face;
    }
}

TEST(ContentPack, SoundsAreShortMonoPcmClips) {
    for (const char* name : {"audio_btn", "audio_no", "audio_color", "audio_empty", "audio_nail_close",
                             "audio_nail_open", "audio_pic", "audio_coin1", "audio_coin2", "audio_addscore",
                             "audio_gou", "audio_fade", "audio_unlockpaint", "audio_boom", "audio_tool"}) {
        auto bundle = readBundle(std::string("single/audio/sound/") + name);
        ASSERT_TRUE(bundle && bundle->count(std::string(name) + ".wav")) << name;
        const std::string& wav = bundle->at(std::string(name) + ".wav");
        // The fixed offsets below reach up to byte 43, so a shorter file has to stop the test
        // first. Being longer than 44 also means that there is some sound data.
        ASSERT_GT(wav.size(), 44u) << name;
        // WAV numbers are little-endian. The cast to uint8_t is needed because char may be signed:
        // a byte such as 0xAC would otherwise turn negative and set the high bits. For 44100 the
        // bytes are 44 AC 00 00, so u32 joins 0xAC44 and 0.
        auto u16 = [&](size_t at) { return static_cast<uint8_t>(wav[at]) | static_cast<uint8_t>(wav[at + 1]) << 8; };
        auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at)) | static_cast<uint32_t>(u16(at + 2)) << 16; };
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(wav.substr(8, 4), "WAVE");
        EXPECT_EQ(u16(20), 1) << name << ": PCM";
        EXPECT_EQ(u16(22), 1) << name << ": mono";
        EXPECT_EQ(u32(24), 44100u) << name;
        EXPECT_EQ(u16(34), 16) << name;
        // The data length must equal what follows the 44 header bytes, so the samples start right
        // there and no other chunk comes after them.
        EXPECT_EQ(u32(40), wav.size() - 44) << name;
        // A 16-bit mono sample takes two bytes, so one second is 2 * 44100 = 88200 bytes.
        EXPECT_LE(wav.size() - 44, 2u * 44100) << name << " is longer than a second";
    }
}

// The day lists, the daily table and the picture bundles must agree: a listed picture without a bundle is never
// made, a picture of a kind without a "picturekind" row has no place in the home.
TEST(ContentPack, ListsNamePicturesThatShipAndKindsThatExist) {
    std::set<int> kinds;
    auto kindRows = splitTable(tableText("picturekind"), "\t");
    ASSERT_GT(kindRows.size(), 1u);
    // Row 0 is the header; the data rows in these tests start at 1.
    for (size_t r = 1; r < kindRows.size(); ++r)
        kinds.insert(toInt(kindRows[r][0]));
    EXPECT_TRUE(kinds.count(0)) << "the latest kind needs a row";

    std::set<std::string> kindSeen;
    int dayPictures = 0;
    for (int day = 1; day <= 7; ++day) {
        // Two lists for each of seven days, fourteen tables in all: sd1 to sd7 and d1 to d7.
        for (const std::string prefix : {"sd", "d"}) {
            std::string name = prefix + std::to_string(day);
            auto rows = splitTable(tableText(name), ",");
            ASSERT_GT(rows.size(), 1u) << name;
            for (size_t r = 1; r < rows.size(); ++r) {
                // splitTable drops empty cells, so an exact count is what shows that columns 0 and
                // 3 below are the intended ones.
                ASSERT_EQ(rows[r].size(), 6u) << name << " row " << r;
                int id = toInt(rows[r][0]);
                // Bundle and asset are named by the list id plus 1000: a row with id 1101 needs
                // "single/pic/2101" with "2101.png" in it.
                std::string asset = std::to_string(id + 1000);
                auto bundle = readBundle("single/pic/" + asset);
                EXPECT_TRUE(bundle && bundle->count(asset + ".png")) << name << ": picture " << id;
                EXPECT_TRUE(kinds.count(toInt(rows[r][3]))) << name << ": kind of " << id;
                kindSeen.insert(rows[r][3]);
                // Counts rows of the "sd" lists alone, so the rows of the "d" lists do not add to
                // the total.
                if (prefix == "sd") ++dayPictures;
            }
        }
    }
    EXPECT_GE(dayPictures, 60);
    EXPECT_GE(kindSeen.size(), 6u);

    auto daily = splitTable(tableText("daily"), ",");
    ASSERT_EQ(daily.size(), 13u) << "header and twelve days";
    std::set<int> dailyIds;
    for (size_t r = 1; r < daily.size(); ++r) {
        // Column 6 is the highest one read below.
        ASSERT_GE(daily[r].size(), 7u);
        int id = toInt(daily[r][0]);
        dailyIds.insert(id);
        // Daily pictures are found by the id as it is written, without the 1000 that the day lists
        // add.
        auto bundle = readBundle("single/pic/daily/" + daily[r][0]);
        EXPECT_TRUE(bundle && bundle->count(daily[r][0] + ".png")) << id;
        EXPECT_TRUE(kinds.count(toInt(daily[r][3]))) << id;
        EXPECT_GT(toInt(daily[r][2]), 1000) << id << " needs the calendar's lock look";
        EXPECT_GE(toInt(daily[r][6]), 0) << id;
    }
    // Twelve data rows and twelve required ids, 100001 to 100012, together mean that each id
    // occurs exactly once and no other id is present.
    for (int day = 1; day <= 12; ++day)
        EXPECT_TRUE(dailyIds.count(100000 + day)) << day;
}

TEST(ContentPack, PicturesKeepTheLimitsOfTheBoard) {
    int count = 0;
    for (const auto& [key, deps] : readManifest()) {
        // rfind with position 0 can match only at the start, so this is a prefix test. It lets the
        // daily pictures through too, as their keys start with "single/pic/" as well.
        if (key.rfind("single/pic/", 0) != 0) continue;
        auto bundle = readBundle(key);
        ASSERT_TRUE(bundle);
        // The asset is named after the last part of the key: "single/pic/daily/100001" holds
        // "100001.png".
        std::string asset = key.substr(key.rfind('/') + 1) + ".png";
        ASSERT_TRUE(bundle->count(asset)) << key;
        auto img = decodePng(bundle->at(asset));
        ASSERT_TRUE(img) << key;
        EXPECT_EQ(img->width, img->height) << key;
        EXPECT_GE(img->width, 16) << key;
        EXPECT_LE(img->width, 100) << key;
        std::set<uint32_t> colours;
        int opaque = 0;
        // Pixels are four bytes each, in the order red, green, blue, alpha.
        for (size_t i = 0; i < img->pixels.size(); i += 4) {
            uint8_t a = img->pixels[i + 3];
            EXPECT_TRUE(a == 0 || a == 255) << key << ": alpha " << int(a);
            // The colour under a transparent pixel does not count towards the limits below.
            if (a == 0) continue;
            ++opaque;
            // Packs the three channels into one number so that equal colours fall together: red
            // 255 alone gives 0xff0000.
            colours.insert(img->pixels[i] << 16 | img->pixels[i + 1] << 8 | img->pixels[i + 2]);
        }
        EXPECT_GT(opaque, 0) << key;
        EXPECT_LE(colours.size(), 99u) << key;
        EXPECT_GE(colours.size(), 3u) << key;
        ++count;
    }
    // Keeps the test from passing when the manifest is empty or lists few pictures, since the loop
    // would then check little or nothing.
    EXPECT_GE(count, 72);
}

// Rows end in "\r\n" and split into the same cells as the source: a stray tab or an empty cell would shift them.
TEST(ContentPack, TabTablesHaveFullRowsAndUniqueKeys) {
    for (const char* name : {"localtext", "picturekind", "changekind", "modelindex", "modelbg", "modeldis"}) {
        std::string text = tableText(name);
        ASSERT_FALSE(text.empty()) << name;
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << name;
        // Looks at each line feed in turn. The at > 0 part comes first so that a text starting
        // with a line feed does not read before its beginning.
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
            ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << name << ": lone line feed";
        auto rows = splitTable(text, "\t");
        ASSERT_GT(rows.size(), 1u) << name;
        std::set<std::string> keys;
        for (size_t r = 1; r < rows.size(); ++r) {
            // The header sets the width. An empty cell is dropped by splitTable, so it shows up
            // here as a row that is one cell short.
            EXPECT_EQ(rows[r].size(), rows[0].size()) << name << " row " << rows[r][0];
            // insert reports false in second when the key was already there.
            EXPECT_TRUE(keys.insert(rows[r][0]).second) << name << ": key " << rows[r][0] << " twice";
        }
    }
}

TEST(ContentPack, EveryUiTextExistsInBothLanguages) {
    auto rows = splitTable(tableText("localtext"), "\t");
    // Rows by id, with the cells in the order id, Chinese, English.
    std::map<int, std::vector<std::string>> byId;
    for (size_t r = 1; r < rows.size(); ++r)
        byId[toInt(rows[r][0])] = rows[r];
    for (int id = 1001; id <= 1132; ++id) {
        // Checked before byId[id], because operator[] would add an empty row for a missing id and
        // the cell access would then run past its end.
        ASSERT_TRUE(byId.count(id)) << id;
        ASSERT_EQ(byId[id].size(), 3u) << id;
        const std::string& cn = byId[id][1];
        // In UTF-8, bytes from 0x80 up occur only in characters outside ASCII, so a cell with
        // plain English in it fails. The cast matters where char is signed, as such bytes would
        // compare as negative.
        EXPECT_TRUE(std::any_of(cn.begin(), cn.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            << id << ": column 1 holds the Chinese text";
    }
    // The older gallery's menu and coin pages.
    for (int id = 1301; id <= 1306; ++id) {
        ASSERT_TRUE(byId.count(id)) << id;
        ASSERT_EQ(byId[id].size(), 3u) << id;
    }
    // Texts that the pages format with an argument keep their placeholder in both languages.
    for (int id : {1012, 1047, 1301, 1303, 1304}) {
        // These ids lie in the two ranges checked above, so the rows are known to exist with three
        // cells. The loop has to stay after those checks.
        EXPECT_NE(byId[id][1].find("{0}"), std::string::npos) << id;
        EXPECT_NE(byId[id][2].find("{0}"), std::string::npos) << id;
    }
}

TEST(ContentPack, ModelTablesCoverTheGallery) {
    auto index = splitTable(tableText("modelindex"), "\t");
    // A header and 81 rows.
    ASSERT_EQ(index.size(), 82u);
    std::set<int> models;
    for (size_t r = 1; r < index.size(); ++r) {
        // The first column has to be the row's own position, 1 to 81 without gaps.
        EXPECT_EQ(toInt(index[r][0]), static_cast<int>(r));
        int model = toInt(index[r][1]);
        EXPECT_TRUE(model >= 1 && model <= 82);
        // With 81 different models from the range 1 to 82, exactly one model has no row in this
        // table.
        EXPECT_TRUE(models.insert(model).second) << "model " << model << " twice";
    }
    // These two tables have a header and 82 rows, one more row than "modelindex".
    for (const char* name : {"modelbg", "modeldis"})
        EXPECT_EQ(splitTable(tableText(name), "\t").size(), 83u) << name;
}

TEST(ContentPack, SpriteSheetsFitTheirImages) {
    const std::map<std::string, std::vector<std::string>> sheets = {
        {"single/normalatlas/pub_gamerun", {"ding1", "ding2", "paintpot", "boom", "tips", "tips2", "erase"}},
        {"single/normalatlas/kindsort", {"kind_0", "kind_1", "cell_lock"}},
        {"single/normalatlas/pub_common", {"coin", "btn_green", "panel"}},
        {"single/normalatlas/num", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"single/particle/click", {"ring", "dot", "spark"}},
    };
    for (const auto& [key, names] : sheets) {
        auto bundle = readBundle(key);
        ASSERT_TRUE(bundle) << key;
        std::string atlas;
        // The sheet is found by its ending because its name can differ from the key. ".atlas.json"
        // has 11 characters, so "num.atlas.json" gives "num"; the size test demands at least one
        // character before the ending.
        for (const auto& [file, data] : *bundle)
            if (file.size() > 11 && file.compare(file.size() - 11, 11, ".atlas.json") == 0)
                atlas = file.substr(0, file.size() - 11);
        // The image and the sheet are looked up by this name, so without it there is nothing to
        // check.
        ASSERT_FALSE(atlas.empty()) << key;
        auto img = decodePng(bundle->at(atlas + ".png"));
        ASSERT_TRUE(img);
        auto sheet = nlohmann::json::parse(bundle->at(atlas + ".atlas.json"));
        std::set<std::string> found;
        int glyphHeight = -1;
        for (const auto& s : sheet.at("sprites")) {
            auto r = s.at("rect").get<std::vector<int>>();
            auto b = s.at("border").get<std::vector<int>>();
            ASSERT_EQ(r.size(), 4u);
            // A rect is x, y, width and height in pixels of the image. The far edge may touch the
            // image border: x 48 with width 16 fits an image 64 wide.
            EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[0] + r[2] <= img->width && r[1] + r[3] <= img->height) << key;
            // The two borders on one axis must fit into the sprite together, or they would
            // overlap; the next line does the same for the height.
            EXPECT_LE(b[0] + b[2], r[2]);
            EXPECT_LE(b[1] + b[3], r[3]);
            found.insert(s.at("name").get<std::string>());
            if (atlas == "num") {
                // The first digit met sets the height that the others are compared with; -1 marks
                // that none has been seen yet.
                if (glyphHeight < 0) glyphHeight = r[3];
                EXPECT_EQ(r[3], glyphHeight) << "digits share one height so numbers line up";
            }
        }
        // The names listed above are a minimum: a sheet may hold more sprites than these.
        for (const std::string& n : names)
            EXPECT_TRUE(found.count(n)) << key << " lacks " << n;
    }
}

}  // namespace
}  // namespace content_test
