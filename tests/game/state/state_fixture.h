/*
 * Points the process-wide data folders and clock at test values before each test and puts them
 * back afterwards, so a test body runs in a temporary directory at a known time. The helpers go
 * through the same folders and shared preferences that the player state uses.
 */
#pragma once
// A fresh data root, a fixed clock in a fixed zone, and helpers to read what the player state wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/datetime.h"
#include "engine/platform/clock.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace state_test {

inline eng::DateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return eng::DateTime::fromParts(y, mo, d, h, mi, s, 0, eng::DateTimeKind::Local).value();
}

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::DataFolders::setRoot(dir.path());
        // With a zero offset, results do not depend on the zone of the machine.
        eng::Clock::setTimeZone(eng::TimeZone::fixed(0));
        eng::Clock::setFixed(local(2026, 12, 17, 9, 30, 0));
    }
    void TearDown() override {
        eng::Clock::useSystemTime();
        eng::Clock::setTimeZone(eng::TimeZone::system());
        eng::DataFolders::setRoot({});
    }

    std::filesystem::path internal() const { return eng::DataFolders::internal(); }
    std::filesystem::path playerFile() const { return internal() / "Data" / "data.txt"; }
    // The placeholder tells a missing file from an empty one.
    std::string readPlayerFile() const { return eng::Files::readText(playerFile()).value_or("<none>"); }
    void writePlayerFile(const std::string& text) const {
        eng::Files::createDirectories(playerFile().parent_path());
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_TRUE(eng::Files::writeText(playerFile(), text));
    }
    // A key without a record reads as empty text.
    static std::string record(const std::string& key) { return eng::Preferences::shared().getString(key); }
    static void setRecord(const std::string& key, const std::string& value) {
        eng::Preferences::shared().setString(key, value);
    }

    // Being a member, it is built before SetUp and destroyed after TearDown has reset the root.
    testing_support::TempDir dir;
};

}  // namespace state_test
