/*
 * Exercises writing, replacing, listing, copying and deleting against real temporary folders, with
 * most weight on what is left on disk after a failure. Atomic writes fill a sibling name ending in
 * .tmp, sync it and rename it over the target; the tests watch or interrupt this through a fault
 * setting, a sync hook and a replace hook. These are static state shared by the whole process, so
 * a test that sets one clears it before going on, or sets it in a forked child. The deletion tests
 * put links and odd paths in the way and then check that what lies outside is still there.
 */
#include "engine/platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using eng::FileFault;
using eng::Files;

TEST(Files, AtomicWriteReplacesWholeFile) {
    testing_support::TempDir dir;
    const fs::path target = dir.path() / "data.txt";
    ASSERT_TRUE(Files::writeFileAtomic(target, std::string_view("first")));
    ASSERT_TRUE(Files::writeFileAtomic(target, std::string_view("second, longer")));
    EXPECT_EQ(Files::readText(target), "second, longer");
    // The rename uses up the temporary, so a finished write leaves no second file behind.
    EXPECT_FALSE(Files::exists(dir.path() / "data.txt.tmp"));
}

TEST(Files, ReplacingWriteSwapsTheWholeFileAndRefusesWhatAtomicWriteRefuses) {
    testing_support::TempDir dir;
    const fs::path target = dir.path() / "share.png";
    // The second content is shorter on purpose: overwriting in place without cutting the file
    // would leave 9, 2, 3, 4, 5 instead of the single byte 9.
    const std::vector<std::uint8_t> first{1, 2, 3, 4, 5}, second{9};
    ASSERT_TRUE(Files::writeFileReplacing(target, first));
    ASSERT_TRUE(Files::writeFileReplacing(target, second));
    EXPECT_EQ(Files::readBytes(target), second);
    EXPECT_FALSE(Files::exists(dir.path() / "share.png.tmp"));
    testing_support::LogCapture log;
    // The write does not make the missing parent folder; it fails instead.
    EXPECT_FALSE(Files::writeFileReplacing(dir.path() / "missing" / "share.png", first));
    EXPECT_FALSE(Files::writeFileReplacing("", first));
}

TEST(Files, CrashBeforeOrDuringTheWriteKeepsTheOldFile) {
    for (FileFault fault : {FileFault::BeforeRename, FileFault::DuringWrite}) {
        testing_support::TempDir dir;
        const fs::path target = dir.path() / "data.txt";
        ASSERT_TRUE(Files::writeFileAtomic(target, std::string_view("old state")));

        // Both faults make the write return false with the old content intact, whether the
        // temporary file was complete or not. The fault is cleared before the next write, which
        // stands for the restarted process and must run undisturbed.
        Files::setFault(fault);
        EXPECT_FALSE(Files::writeFileAtomic(target, std::string_view("new state that never lands")));
        Files::setFault(FileFault::None);
        EXPECT_EQ(Files::readText(target), "old state");

        // The next write after the "restart" succeeds over the stale temporary file.
        ASSERT_TRUE(Files::writeFileAtomic(target, std::string_view("next")));
        EXPECT_EQ(Files::readText(target), "next");
    }
}

TEST(Files, AnAtomicWriteSyncsTheFileOnceAndABatchSyncsItsFolderOnce) {
    testing_support::TempDir dir;
    // The counter runs on for the whole process and earlier tests have raised it, so the checks
    // use differences.
    std::uint64_t before = Files::syncCount();
    ASSERT_TRUE(Files::writeFileAtomic(dir.path() / "one.txt", std::string_view("1")));
    EXPECT_EQ(Files::syncCount() - before, 2u) << "the file, then its folder";

    before = Files::syncCount();
    {
        // Inside a batch each file is still synced at once, but the sync of its folder waits for
        // the batch to end.
        eng::FolderSyncBatch batch;
        ASSERT_TRUE(Files::writeFileAtomic(dir.path() / "true.png", std::string_view("colours")));
        {
            // The end of a nested batch does not release the waiting folder sync; that is left to
            // the outermost one. The count is therefore still 2 after this block closes and
            // becomes 3 when the outer batch ends, as both files share one folder.
            eng::FolderSyncBatch inner;
            ASSERT_TRUE(Files::writeFileAtomic(dir.path() / "gray.png", std::string_view("greys")));
        }
        EXPECT_EQ(Files::syncCount() - before, 2u) << "no folder synced while the batch lasts";
        EXPECT_EQ(Files::readText(dir.path() / "gray.png"), "greys") << "readers see the files at once";
    }
    EXPECT_EQ(Files::syncCount() - before, 3u) << "one sync per file, one for the folder";
}

// Without the folder above synced, a power cut could take a new folder away with the files synced in it.
TEST(Files, AFolderMadeForLastingFilesIsSyncedInTheFolderAboveIt) {
    testing_support::TempDir dir;
    std::vector<fs::path> synced;
    // The hook holds a reference to the local vector, so it has to be taken out before the test
    // returns.
    Files::setSyncHook([&synced](const fs::path& p) { synced.push_back(p); });
    bool created = false;
    // A new folder is an entry in its parent, so making it last means syncing the parent. Two
    // levels are made here: Pic is recorded in the temporary folder and imp10000000 in Pic, which
    // gives the two paths in that order.
    ASSERT_TRUE(Files::createDirectoriesDurable(dir.path() / "Pic" / "imp10000000", &created));
    EXPECT_TRUE(created);
    EXPECT_EQ(synced, (std::vector<fs::path>{dir.path(), dir.path() / "Pic"})) << "each made folder's parent";

    // The flag is still true from the first call, so the false expected below shows that a call
    // which makes nothing writes it too.
    synced.clear();
    ASSERT_TRUE(Files::createDirectoriesDurable(dir.path() / "Pic" / "imp10000000", &created));
    EXPECT_FALSE(created);
    EXPECT_TRUE(synced.empty()) << "a folder already there costs no sync";

    // In a batch the parent is synced once, when it ends, with the folders of the files written inside.
    {
        eng::FolderSyncBatch batch;
        ASSERT_TRUE(Files::createDirectoriesDurable(dir.path() / "Pic" / "imp10000001", &created));
        ASSERT_TRUE(Files::writeFileAtomic(dir.path() / "Pic" / "imp10000001" / "true.png", std::string_view("x")));
        ASSERT_TRUE(Files::writeFileAtomic(dir.path() / "Pic" / "imp10000001" / "gray.png", std::string_view("y")));
        EXPECT_EQ(synced.size(), 2u) << "only the two files while the batch lasts";
    }
    // The files appear under their .tmp names because they are synced before the rename. The
    // folders follow in the order they were first needed: Pic when imp10000001 was made, then
    // imp10000001 itself, listed once although two files were written into it.
    EXPECT_EQ(synced, (std::vector<fs::path>{dir.path() / "Pic" / "imp10000001" / "true.png.tmp",
                                             dir.path() / "Pic" / "imp10000001" / "gray.png.tmp", dir.path() / "Pic",
                                             dir.path() / "Pic" / "imp10000001"}));

    testing_support::LogCapture log;
    ASSERT_TRUE(Files::writeText(dir.path() / "file", "x"));
    // A regular file stands in the middle of this path, so no folder can be made below it.
    EXPECT_FALSE(Files::createDirectoriesDurable(dir.path() / "file" / "below", &created));
    EXPECT_FALSE(Files::createDirectoriesDurable(dir.path() / "file", &created)) << "a file is no folder";
    // The batch above made a new folder and left the flag true, so a refused call must have reset
    // it.
    EXPECT_FALSE(created);
    Files::setSyncHook({});
}

// A process killed at each replace of two files, written one after the other in a batch or together in
// one group: each file is whole, old or new, and the ones replaced before the kill are the new ones.
TEST(Files, AProcessKilledWhileReplacingSeveralFilesLeavesEveryFileWhole) {
    // Two ways of writing times two moments of death give four runs, each in a fresh folder.
    for (bool together : {false, true})
        for (int cut = 0; cut < 2; ++cut) {
            SCOPED_TRACE(std::string(together ? "together" : "in a batch") + ", cut " + std::to_string(cut));
            testing_support::TempDir dir;
            const fs::path a = dir.path() / "a.png", b = dir.path() / "b.png";
            ASSERT_TRUE(Files::writeFileAtomic(a, std::string_view("old a")));
            ASSERT_TRUE(Files::writeFileAtomic(b, std::string_view("old b")));
            // The kill has to hit a real process, so a child does the writing and the parent looks
            // at the disk afterwards.
            const pid_t child = ::fork();
            if (child == 0) {
                int seen = 0;
                // The hook runs before each replacement, and returning true lets it go ahead. With
                // cut 0 the child dies before a.png is replaced; with cut 1 the first call passes
                // and the child dies before b.png. SIGKILL cannot be caught, so no destructor
                // runs, not even that of the batch.
                Files::setReplaceHook([&seen, cut](const fs::path&, const fs::path&) {
                    if (seen++ == cut) ::kill(::getpid(), SIGKILL);
                    return true;
                });
                const std::string newA = "new a, longer", newB = "new b, longer";
                // The span only points into the string, so newA and newB are named variables that
                // outlive the write.
                auto bytes = [](const std::string& s) {
                    return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
                };
                eng::FolderSyncBatch batch;
                if (together) {
                    const Files::FileWrite files[] = {{a, bytes(newA)}, {b, bytes(newB)}};
                    Files::writeFilesAtomic(files);
                } else {
                    Files::writeFileAtomic(a, newA);
                    Files::writeFileAtomic(b, newB);
                }
                ::_exit(3);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            // A child that gets through both writes leaves through _exit(3), which is not a
            // signal. This check then fails, so a hook that was not called cannot pass for a
            // survived kill.
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            // Only the run with cut 1 gets past the first replacement; b.png is old in both, since
            // the kill comes before its turn at the latest.
            EXPECT_EQ(Files::readText(a), cut == 0 ? "old a" : "new a, longer");
            EXPECT_EQ(Files::readText(b), "old b");
        }
}

// Several files together: each synced once before it replaces its target, the folder once; a file that
// cannot be written leaves every target as it was.
TEST(Files, FilesWrittenTogetherAreEachSyncedAndAllOrNoneWhenOneCannotBeWritten) {
    testing_support::TempDir dir;
    const std::vector<std::uint8_t> one{1}, two{2, 2}, three{3, 3, 3};
    std::vector<fs::path> synced;
    // File names are enough here, as everything lies in one folder; the folder itself shows up
    // under its own last component.
    Files::setSyncHook([&synced](const fs::path& p) { synced.push_back(p.filename()); });
    const Files::FileWrite files[] = {{dir.path() / "true.png", one}, {dir.path() / "gray.png", two}};
    ASSERT_TRUE(Files::writeFilesAtomic(files));
    // Both temporaries come before the folder, whose sync is needed once for the two renames.
    EXPECT_EQ(synced, (std::vector<fs::path>{"true.png.tmp", "gray.png.tmp", dir.path().filename()}));
    EXPECT_EQ(Files::readBytes(dir.path() / "true.png"), one);
    EXPECT_EQ(Files::readBytes(dir.path() / "gray.png"), two);
    Files::setSyncHook({});

    testing_support::LogCapture log;
    // The writable file comes first: code that replaced each target as it went would already have
    // put three bytes into true.png before failing on the missing folder "none".
    const Files::FileWrite refused[] = {{dir.path() / "true.png", three}, {dir.path() / "none" / "gray.png", three}};
    EXPECT_FALSE(Files::writeFilesAtomic(refused));
    EXPECT_EQ(Files::readBytes(dir.path() / "true.png"), one) << "nothing replaced";
    Files::setFault(FileFault::BeforeRename);
    EXPECT_FALSE(Files::writeFilesAtomic(files));
    Files::setFault(FileFault::None);
    EXPECT_EQ(Files::readBytes(dir.path() / "true.png"), one);
}

TEST(Files, ReplaceFileMovesTemporaryOverTarget) {
    testing_support::TempDir dir;
    ASSERT_TRUE(Files::writeText(dir.path() / "dataTemp.txt", "new"));
    ASSERT_TRUE(Files::writeText(dir.path() / "data.txt", "old"));
    ASSERT_TRUE(Files::replaceFile(dir.path() / "dataTemp.txt", dir.path() / "data.txt"));
    EXPECT_EQ(Files::readText(dir.path() / "data.txt"), "new");
    // The source is moved rather than copied, so its name is gone afterwards.
    EXPECT_FALSE(Files::exists(dir.path() / "dataTemp.txt"));
    // A missing temporary file leaves the target alone.
    testing_support::LogCapture log;
    EXPECT_FALSE(Files::replaceFile(dir.path() / "missing.txt", dir.path() / "data.txt"));
    EXPECT_EQ(Files::readText(dir.path() / "data.txt"), "new");
}

TEST(Files, TemporariesLeftByKilledWritesGoAndNothingElse) {
    testing_support::TempDir dir;
    const fs::path root = dir.path();
    // Two shapes of name count as leftovers: an added .tmp at the end, and a stem ending in Temp
    // before .txt or .png. They are looked for in the root and in the folders directly below it.
    const std::vector<std::string> temporaries = {"Config.txt.tmp", "1101/true.png.tmp", "1101/maskTemp.txt",
                                                  "1101/maskTemp.png", "1101/drawOrderTemp.txt", "7/orderTemp.txt",
                                                  "7/drawColorTemp.txt"};
    // Near misses that must survive: "Temp.txt" has nothing before Temp, "tmp" has no dot, and a
    // name ending in .bad is a damaged file kept on purpose. "7/deep/maskTemp.png" has a matching
    // name but lies one level deeper than the cleaning goes.
    const std::vector<std::string> kept = {"Config.txt", "1101/true.png", "1101/maskData.txt", "1101/mask.png",
                                           "1101/maskData.txt.bad", "7/order.txt", "7/Temp.txt", "7/tmp",
                                           "7/deep/maskTemp.png"};
    for (const std::string& name : temporaries)
        ASSERT_TRUE(Files::createDirectories((root / name).parent_path()) && Files::writeText(root / name, "x"));
    for (const std::string& name : kept)
        ASSERT_TRUE(Files::createDirectories((root / name).parent_path()) && Files::writeText(root / name, "x"));
    // A link is never followed out of the folders.
    testing_support::TempDir outside;
    ASSERT_TRUE(Files::writeText(outside.path() / "maskTemp.png", "x"));
    ASSERT_EQ(::symlink(outside.path().c_str(), (root / "link").c_str()), 0);

    // The count is exact: seven files match, and following the link would have made it eight.
    EXPECT_EQ(Files::removeTemporariesBelow(root), static_cast<int>(temporaries.size()));
    for (const std::string& name : temporaries)
        EXPECT_FALSE(Files::exists(root / name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(Files::isFile(root / name)) << name;
    EXPECT_TRUE(Files::isFile(outside.path() / "maskTemp.png"));
    // A root that does not exist is nothing to clean, not an error.
    EXPECT_EQ(Files::removeTemporariesBelow(root / "missing"), 0);
}

TEST(Files, ReadsAndListings) {
    testing_support::TempDir dir;
    EXPECT_FALSE(Files::readBytes(dir.path() / "none"));
    EXPECT_FALSE(Files::readBytes(dir.path()));  // a folder is not a file
    // The bytes include 0 and 255, so a read that stopped at a terminator or converted text would
    // show.
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 255};
    ASSERT_TRUE(Files::writeBytes(dir.path() / "b.bin", bytes));
    EXPECT_EQ(Files::readBytes(dir.path() / "b.bin"), bytes);
    EXPECT_EQ(Files::fileSize(dir.path() / "b.bin"), 4u);
    ASSERT_TRUE(Files::createDirectories(dir.path() / "a" / "deep"));
    ASSERT_TRUE(Files::writeText(dir.path() / "c.txt", ""));
    // The listing is sorted by name, not by time of creation: b.bin was made before a. It covers
    // one level, so "deep" is not among the three entries.
    auto entries = Files::list(dir.path());
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3u);
    EXPECT_EQ((*entries)[0].name, "a");
    EXPECT_TRUE((*entries)[0].isDirectory);
    EXPECT_EQ((*entries)[1].name, "b.bin");
    EXPECT_EQ((*entries)[1].size, 4u);
    EXPECT_EQ((*entries)[2].name, "c.txt");
    // A missing folder gives no list at all, which callers can tell from the empty list of an
    // empty folder.
    EXPECT_FALSE(Files::list(dir.path() / "none"));
}

TEST(Files, RemoveTreeRefusesUnsafePaths) {
    testing_support::LogCapture log;
    // Each of these is empty or comes down to the root, the current folder or its parent.
    // "/usr/.." becomes "/" and "a/.." becomes "." only once the dots are resolved, so comparing
    // the raw text with "/" would let them through.
    for (const char* path : {"", "/", "//", "/.", "/usr/..", ".", "..", "a/.."}) {
        EXPECT_FALSE(Files::removeTree(path)) << path;
    }
    EXPECT_TRUE(Files::exists("/usr"));
    EXPECT_TRUE(log.contains("refused"));
}

TEST(Files, RemoveTreeNeverFollowsLinks) {
    testing_support::TempDir dir;
    const fs::path outside = dir.path() / "outside";
    ASSERT_TRUE(Files::createDirectories(outside / "keep"));
    ASSERT_TRUE(Files::writeText(outside / "keep" / "precious.txt", "x"));
    const fs::path victim = dir.path() / "victim";
    ASSERT_TRUE(Files::createDirectories(victim / "sub"));
    ASSERT_TRUE(Files::writeText(victim / "sub" / "f.txt", "y"));
    // One link leads to a folder and the other to a file, at different depths, so both kinds are
    // met during the walk. Each must be unlinked itself, with its target left alone.
    ASSERT_EQ(symlink(outside.c_str(), (victim / "sub" / "link").c_str()), 0);
    ASSERT_EQ(symlink((outside / "keep" / "precious.txt").c_str(), (victim / "file-link").c_str()), 0);

    EXPECT_TRUE(Files::removeTree(victim));
    EXPECT_FALSE(Files::exists(victim));
    EXPECT_EQ(Files::readText(outside / "keep" / "precious.txt"), "x");

    // A link given as the path itself, with or without a trailing slash, is removed as a link.
    const fs::path top = dir.path() / "top-link";
    ASSERT_EQ(symlink(outside.c_str(), top.c_str()), 0);
    // A trailing slash makes the system resolve the link to the folder behind it, so the slash has
    // to go before the path is examined; otherwise the contents of "outside" would be deleted.
    EXPECT_TRUE(Files::removeTree(top.string() + "/"));
    // This looks at the entry itself rather than at what it points to.
    EXPECT_FALSE(fs::is_symlink(top));
    EXPECT_EQ(Files::readText(outside / "keep" / "precious.txt"), "x");

    // A path that is already absent counts as success, so removal can be repeated.
    EXPECT_TRUE(Files::removeTree(dir.path() / "never-existed"));
}

TEST(Files, RemoveTreeBelowStaysInsideItsBase) {
    testing_support::TempDir dir;
    const fs::path base = dir.path() / "base";
    const fs::path outside = dir.path() / "outside";
    ASSERT_TRUE(Files::createDirectories(base / "inner" / "x"));
    ASSERT_TRUE(Files::createDirectories(outside));
    ASSERT_TRUE(Files::writeText(outside / "keep.txt", "k"));
    ASSERT_EQ(symlink(outside.c_str(), (base / "escape").c_str()), 0);

    testing_support::LogCapture log;
    // The base itself is not below the base.
    EXPECT_FALSE(Files::removeTreeBelow(base, base));
    // This path begins with the components of the base and leaves it only when ".." is resolved.
    EXPECT_FALSE(Files::removeTreeBelow(base, base / ".." / "outside"));
    EXPECT_FALSE(Files::removeTreeBelow(base, base / "escape" / "keep.txt"));  // through a link
    // The name shares the leading text "base" with the base folder, so the test for being inside
    // must compare whole components, not characters.
    EXPECT_FALSE(Files::removeTreeBelow(base, dir.path() / "base-sibling"));
    EXPECT_TRUE(Files::exists(outside / "keep.txt"));

    EXPECT_TRUE(Files::removeTreeBelow(base, base / "escape"));  // the link itself is below the base
    EXPECT_TRUE(Files::exists(outside / "keep.txt"));
    EXPECT_TRUE(Files::removeTreeBelow(base, base / "inner"));
    EXPECT_FALSE(Files::exists(base / "inner"));
    EXPECT_TRUE(Files::isDirectory(base));
}

// Whatever was kept aside before stays: a second damaged file, or a folder where the file belongs, takes
// the next free name, and a folder can be moved aside even when an older damaged file holds ".bad".
TEST(Files, SetAsideKeepsWhatWasSetAsideBefore) {
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "prefs.json";
    ASSERT_TRUE(Files::writeText(file, "first"));
    // The returned path is where the file now lies. The suffixes run .bad, .bad2, .bad3, with no
    // .bad1.
    EXPECT_EQ(Files::setAside(file), fs::path(file.string() + ".bad"));
    ASSERT_TRUE(Files::writeText(file, "second"));
    EXPECT_EQ(Files::setAside(file), fs::path(file.string() + ".bad2"));
    ASSERT_TRUE(Files::createDirectories(file / "x"));
    // Joining with "" adds a trailing slash. The suffix must still be put on the folder's name, as
    // adding it after the slash would point inside the folder.
    EXPECT_EQ(Files::setAside(file / ""), fs::path(file.string() + ".bad3"));
    EXPECT_FALSE(Files::exists(file));
    EXPECT_EQ(Files::readText(file.string() + ".bad"), "first");
    EXPECT_EQ(Files::readText(file.string() + ".bad2"), "second");
    EXPECT_TRUE(Files::isDirectory(file.string() + ".bad3/x"));

    std::error_code ec;
    // With nothing to move, the result is empty and the error code carries the reason.
    EXPECT_FALSE(Files::setAside(dir.path() / "nothing", &ec));
    EXPECT_TRUE(ec);
}

TEST(Files, RemoveContentsKeepsTheFolder) {
    testing_support::TempDir dir;
    const fs::path data = dir.path() / "internal";
    ASSERT_TRUE(Files::createDirectories(data / "Pic" / "12"));
    ASSERT_TRUE(Files::writeText(data / "Data.txt", "d"));
    // Nested folders and plain files both go, but the folder given stays, ready to be filled
    // again.
    EXPECT_TRUE(Files::removeContents(data));
    EXPECT_TRUE(Files::isDirectory(data));
    EXPECT_EQ(Files::list(data)->size(), 0u);
}

TEST(Files, CopyTreeCopiesFilesAndSkipsLinks) {
    testing_support::TempDir dir;
    const fs::path from = dir.path() / "from";
    ASSERT_TRUE(Files::createDirectories(from / "Pic" / "7"));
    ASSERT_TRUE(Files::writeText(from / "Pic" / "7" / "true.png", "png"));
    ASSERT_TRUE(Files::writeText(from / "top.txt", "top"));
    // Following this link would pull a system folder into the copy.
    ASSERT_EQ(symlink("/etc", (from / "etc-link").c_str()), 0);
    ASSERT_TRUE(Files::createDirectories(dir.path() / "to"));
    // The destination already exists and holds an older file of the same name, so the copy has to
    // merge into the folder and overwrite.
    ASSERT_TRUE(Files::writeText(dir.path() / "to" / "top.txt", "stale"));

    EXPECT_TRUE(Files::copyTree(from, dir.path() / "to"));
    EXPECT_EQ(Files::readText(dir.path() / "to" / "Pic" / "7" / "true.png"), "png");
    EXPECT_EQ(Files::readText(dir.path() / "to" / "top.txt"), "top");
    EXPECT_FALSE(Files::exists(dir.path() / "to" / "etc-link"));
    // A missing source is a failure, not an empty copy.
    EXPECT_FALSE(Files::copyTree(dir.path() / "missing", dir.path() / "to2"));
}

}  // namespace
