/*
 * Checks a key-value store kept in one JSON file by closing it, damaging the file or moving the
 * data root, and then reading it back through a second store. A change is on disk as soon as the
 * setter returns, which lets several tests open the second store while the first still exists. A
 * file that cannot be read leaves the store empty and is moved aside under another name, so the
 * next save neither fails nor destroys it.
 */
#include "engine/platform/preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/data_folders.h"
#include "engine/platform/files.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

using eng::Files;
using eng::Preferences;

// Covers what a round trip could lose: empty strings, quotes and backslashes in keys, bytes
// outside ASCII, and a key deleted after it was set.
TEST(Preferences, ValuesSurviveARestart) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "prefs.json";
    {
        // The inner scope ends the first store before the second is opened, as a restart would.
        Preferences prefs(file);
        EXPECT_EQ(prefs.getString("RateData", "none"), "none");
        prefs.setString("RateData", "{\"RateId\": 0,\"NewRateIsShow\": false}");
        prefs.setString("GetModel", "");
        prefs.setString("quote\"and\\slash", "\xE4\xB8\xAD\n");
        prefs.setInt("canshowatt", 1);
        prefs.setString("gone", "x");
        prefs.deleteKey("gone");
    }
    Preferences again(file);
    EXPECT_EQ(again.getString("RateData"), "{\"RateId\": 0,\"NewRateIsShow\": false}");
    // An empty string is a stored value and not an absent one: the key exists, and the default
    // passed on the next line is not used.
    EXPECT_TRUE(again.hasKey("GetModel"));
    EXPECT_EQ(again.getString("GetModel", "default"), "");
    EXPECT_EQ(again.getString("quote\"and\\slash"), "\xE4\xB8\xAD\n");
    EXPECT_EQ(again.getInt("canshowatt"), 1);
    EXPECT_FALSE(again.hasKey("gone"));
    // The other type reads as the default.
    EXPECT_EQ(again.getInt("RateData", -1), -1);
    EXPECT_EQ(again.getString("canshowatt", "d"), "d");

    again.deleteAll();
    EXPECT_FALSE(Preferences(file).hasKey("RateData"));
    // No temporary file may be left beside the store once a save is complete.
    EXPECT_FALSE(Files::exists(dir.path() / "prefs.json.tmp"));
}

// Broken syntax, a list, a bare string and an empty file all count as malformed, since the store
// needs an object at the top.
TEST(Preferences, MalformedFileGivesEmptyStoreAndKeepsTheOldBytes) {
    for (const char* text : {"{not json", "[1, 2]", "\"text\"", ""}) {
        testing_support::TempDir dir;
        const auto file = dir.path() / "prefs.json";
        ASSERT_TRUE(Files::writeText(file, text));
        // The capture starts before the store is built, because the file is read, and the warning
        // logged, in the constructor.
        testing_support::LogCapture log;
        Preferences prefs(file);
        EXPECT_FALSE(prefs.hasKey("RateData")) << text;
        EXPECT_TRUE(log.contains("malformed")) << text;
        prefs.setString("smoke", "{\"smokeModel\": 1}");
        EXPECT_EQ(Preferences(file).getString("smoke"), "{\"smokeModel\": 1}");
        // The first save has replaced prefs.json by now, so the old bytes can be compared only in
        // the file kept aside.
        EXPECT_EQ(Files::readText(dir.path() / "prefs.json.bad"), text);
    }
}

// A file cut short, with a byte changed, emptied or with a folder in its place: the store starts, a value
// is never read from a broken file as some other value, and the next save lasts.
TEST(Preferences, ADamagedFileNeverStopsTheStoreFromSaving) {
    // One text and one number, the text being JSON itself, so that a cut can fall inside a key,
    // inside escaped quotes or between entries.
    const std::string whole = "{\n\t\"RateData\": \"{\\\"RateId\\\": 3}\",\n\t\"canshowatt\": 1\n}";
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
        // Set where the damage step also leaves an earlier .bad file, which calls for the extra
        // checks at the end of the loop.
        bool olderKeptAside = false;
    };
    std::vector<Case> cases;
    // A cut at 1 leaves a lone brace and a cut at 9 ends inside the first key. A cut at size - 1
    // loses just the closing brace: both entries are whole, and still neither may be read.
    for (std::size_t cut : {std::size_t{1}, std::size_t{9}, whole.size() / 2, whole.size() - 1})
        cases.push_back({"cut short", [&whole, cut](const std::filesystem::path& f) { Files::writeText(f, whole.substr(0, cut)); }});
    cases.push_back({"a brace changed", [&whole](const std::filesystem::path& f) { Files::writeText(f, "[" + whole.substr(1)); }});
    cases.push_back({"emptied", [](const std::filesystem::path& f) { Files::writeText(f, ""); }});
    // Creating the folder x below the path turns prefs.json into a folder that is not empty, which
    // a plain remove or a rename of a file over it cannot clear away.
    cases.push_back({"a folder in its place", [](const std::filesystem::path& f) { Files::createDirectories(f / "x"); }});
    // An older damaged file already kept aside must neither stop the folder going aside nor be lost.
    cases.push_back({"a folder in its place, an older file kept aside", [](const std::filesystem::path& f) {
                         Files::writeText(f.string() + ".bad", "older");
                         Files::createDirectories(f / "x");
                     }, true});
    cases.push_back({"cut short, an older file kept aside", [&whole](const std::filesystem::path& f) {
                         Files::writeText(f.string() + ".bad", "older");
                         Files::writeText(f, whole.substr(0, 9));
                     }, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        const auto file = dir.path() / "prefs.json";
        // The damage is done before the store opens, in a new folder for each case, so no .bad
        // file carries over from the case before.
        c.damage(file);
        testing_support::LogCapture log;
        {
            Preferences prefs(file);
            EXPECT_FALSE(prefs.hasKey("RateData"));
            EXPECT_FALSE(prefs.hasKey("canshowatt"));
            // Saving must work straight after the bad start, even with nothing stored yet.
            EXPECT_TRUE(prefs.save());
            // The new value is 0 where the undamaged file held 1, and the read below defaults to
            // -1, so old, new and missing can be told apart.
            prefs.setInt("canshowatt", 0);
        }
        EXPECT_EQ(Preferences(file).getInt("canshowatt", -1), 0) << "the next start reads the new value";
        EXPECT_TRUE(Files::exists(dir.path() / "prefs.json.bad")) << "the damaged one is kept aside";
        if (c.olderKeptAside) {
            // The older file keeps its name and content, and the newly damaged one goes to .bad2
            // instead of replacing it.
            EXPECT_EQ(Files::readText(dir.path() / "prefs.json.bad"), "older");
            EXPECT_TRUE(Files::exists(dir.path() / "prefs.json.bad2"));
        }
    }
}

// One unusable value does not spoil the file: the fraction and the list are dropped, while the
// text before them and the whole number after them are loaded.
TEST(Preferences, ValuesOfUnknownTypeAreSkipped) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "prefs.json";
    ASSERT_TRUE(Files::writeText(file, R"({"a": "x", "b": 1.5, "c": [1], "d": 7})"));
    testing_support::LogCapture log;
    Preferences prefs(file);
    EXPECT_EQ(prefs.getString("a"), "x");
    EXPECT_FALSE(prefs.hasKey("b"));
    EXPECT_FALSE(prefs.hasKey("c"));
    EXPECT_EQ(prefs.getInt("d"), 7);
}

// The shared store uses prefs.json in the current data root. After the root moves, shared() must
// read from the new folder and not go on serving values held from the old one.
TEST(Preferences, SharedStoreFollowsTheDataRoot) {
    testing_support::TempDir dir;
    eng::DataFolders::setRoot(dir.path());
    Preferences::shared().setString("k", "v");
    EXPECT_EQ(Preferences(dir.path() / "prefs.json").getString("k"), "v");
    testing_support::TempDir other;
    eng::DataFolders::setRoot(other.path());
    EXPECT_FALSE(Preferences::shared().hasKey("k"));
}

}  // namespace
