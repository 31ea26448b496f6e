// Runs the bundler program on small content folders: bad sources stop it with "file:line: message".

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <fstream>

#include "content/pack_reader.h"
#include "support/temp_dir.h"

namespace content_test {
namespace {

namespace fs = std::filesystem;

// DUDIRUZ_BUNDLER is a macro that the build has to define as the path of the bundler program;
// without it this test does not compile.
fs::path bundlerPath() {
    return DUDIRUZ_BUNDLER;
}

// Result of one bundler run. The exit code is -1 when the program could not be started or did not
// end by itself, which no test here accepts.
struct BundlerRun {
    int exitCode;
    std::string output;
};

// Starts the bundler through a shell and waits for it to end. Error output is joined to standard
// output because popen hands back just the latter, and the messages must be found on either
// stream.
BundlerRun runBundler(const fs::path& content, const fs::path& out) {
    std::string cmd = bundlerPath().string() + " --content " + content.string() + " --out " + out.string() + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::string output;
    char buf[4096];
    // Reads until fread returns 0, which must come before pclose, so that the bundler is not left
    // blocked on a full pipe.
    while (size_t n = fread(buf, 1, sizeof buf, pipe))
        output.append(buf, n);
    int status = pclose(pipe);
    // The status from pclose is a wait status, not the exit code: WEXITSTATUS holds a meaningful
    // value only after a normal exit, so an end by signal becomes -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// The stream is a temporary, so the file is flushed and closed when the statement ends, before the
// bundler reads it.
void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string grid(int side, char c = 'a') {
    std::string rows;
    for (int y = 0; y < side; ++y)
        rows += std::string(side, c) + "\n";
    return rows;
}

std::string picture(int id, const std::string& rows) {
    return "# test picture\nid " + std::to_string(id) + "\nkind 1\ncolour a #ff0000\ngrid\n" + rows;
}

struct BadCase {
    // Becomes the last part of the test name, so it has to be unique and made of letters, digits
    // and underscores.
    const char* label;
    const char* file;  // relative to the content folder
    std::string text;
    std::string expected;  // part of the output: file name, line and message
};

class BundlerRefuses : public testing::TestWithParam<BadCase> {};

TEST_P(BundlerRefuses, WithFileLineAndMessage) {
    const BadCase& c = GetParam();
    testing_support::TempDir dir;
    fs::path content = dir.path() / "content", out = dir.path() / "out";
    // A valid picture is present in each case, so the refusal comes from the second file. It is
    // also the picture 1101 that the duplicate and list cases refer to.
    write(content / "pictures/day1/1101-fine.pic", picture(1101, grid(16)));
    write(content / c.file, c.text);
    BundlerRun run = runBundler(content, out);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << "expected: " << c.expected << "\noutput:\n"
                                                              << run.output;
    EXPECT_FALSE(fs::exists(out / "bundles")) << "a refused pack writes nothing";
}

std::string withBadCell() {
    std::string rows = grid(16);
    rows[2 * 17 + 3] = 'z';  // row 3, column 4
    return picture(1102, rows);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, BundlerRefuses,
    testing::Values(
        BadCase{"too_small", "pictures/day1/1102-tiny.pic", picture(1102, grid(15)),
                "1102-tiny.pic:5: picture is 15 x 15 cells; the limits are 16 to 100"},
        BadCase{"too_large", "pictures/day1/1102-huge.pic", picture(1102, grid(101)),
                "1102-huge.pic:5: picture is 101 x 101 cells; the limits are 16 to 100"},
        BadCase{"not_square", "pictures/day1/1102-wide.pic", picture(1102, grid(16) + std::string(16, 'a') + "\n"),
                "1102-wide.pic:5: picture is 16 x 17 cells"},
        BadCase{"cell_without_colour", "pictures/day1/1102-spot.pic", withBadCell(),
                "1102-spot.pic:8: cell character 'z' at column 4 has no colour"},
        BadCase{"duplicate_picture_id", "pictures/day2/1101-again.pic", picture(1101, grid(16)),
                "1101-again.pic:2: picture id 1101 is also used by"},
        BadCase{"duplicate_table_key", "tables/picturekind.tsv", "kind\ten\tcn\n0\tNew\t新\n1\tA\t甲\n1\tB\t乙\n",
                "picturekind.tsv:4: duplicate key '1' (first on line 3)"},
        BadCase{"empty_cell", "tables/localtext.tsv", "id\tcn\ten\n1001\t\tMore\n", "localtext.tsv:2: empty cell 1"},
        BadCase{"list_names_missing_picture", "tables/sd1.csv",
                "id,unlockid,unlockcost,kind,url,sort\n1101,0,0,1,pic/1101.png,10\n1199,0,0,1,pic/1199.png,5\n",
                "sd1.csv:3: picture 1199 is no picture of day 1"},
        BadCase{"list_misses_picture", "tables/d1.csv", "id,unlockid,unlockcost,kind,url,sort\n",
                "d1.csv: picture 1101 of"},
        BadCase{"missing_dependency", "bundles/single/demo/bundle.json",
                "{\n  \"dependencies\": [\n    \"single/nothere\"\n  ]\n}\n",
                "bundle.json:3: bundle 'single/nothere' does not exist"},
        BadCase{"bad_json_asset", "bundles/single/demo/thing.prefab.json", "{\n  \"a\": 1,\n  oops\n}\n",
                "thing.prefab.json:3: bad JSON"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.label); });

// The same sources always give the same bytes, and the pack of this build is the pack of the sources.
TEST(Bundler, RebuildsThePackByteForByte) {
    testing_support::TempDir dir;
    BundlerRun run = runBundler(fs::path(DUDIRUZ_SOURCE_DIR) / "content", dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir.path() / "bundles")) {
        if (!e.is_regular_file()) continue;
        // The same relative path under the pack folder of the build. If no file is there, the
        // stream yields an empty string and the comparison fails for a file with content.
        fs::path built = bundleDir() / fs::relative(e.path(), dir.path() / "bundles");
        std::ifstream a(e.path(), std::ios::binary), b(built, std::ios::binary);
        std::string x((std::istreambuf_iterator<char>(a)), {}), y((std::istreambuf_iterator<char>(b)), {});
        // Compared with == inside EXPECT_TRUE, so a failure prints the path and not the binary
        // content of both files.
        EXPECT_TRUE(x == y) << built;
        ++files;
    }
    // Without a lower bound, a run that wrote almost nothing would pass the loop above.
    EXPECT_GT(files, 100u);
}

}  // namespace
}  // namespace content_test
