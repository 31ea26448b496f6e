// The preferences file "prefs.json" as a start finds it: read, a value changed and written, and read
// again by the next start with every value as it was.
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Boot();
    const auto file = fuzz::DataRoot() / "fuzz_prefs.json";
    eng::Files::removeTree(file);
    eng::Files::removeTree(file.string() + ".bad");
    eng::Files::writeBytes(file, fuzz::Bytes(data, size));
    const char* keys[] = {"RateData", "GetModel", "CoverRate", "smoke", "a"};
    std::vector<std::pair<std::string, std::int64_t>> seen;
    {
        eng::Preferences prefs(file);
        for (const char* key : keys)
            seen.emplace_back(prefs.getString(key, "?"), prefs.getInt(key, -7));
        prefs.setString("fuzz", "x");
        if (!prefs.save()) fuzz::Fail("the preferences were not written");
    }
    eng::Preferences again(file);
    for (std::size_t i = 0; i < std::size(keys); ++i)
        if (again.getString(keys[i], "?") != seen[i].first || again.getInt(keys[i], -7) != seen[i].second)
            fuzz::Fail("a preference changed across a write");
    if (again.getString("fuzz") != "x") fuzz::Fail("the value written is not read back");
    return 0;
}
