#pragma once
// The device file system: whole-file reads and writes, folders, safe recursive delete, copies and the
// atomic replace that every writer of a lasting file uses.
//
// Rules:
// - Nothing throws; failures give nullopt / false and one log line.
// - replaceFile(tmp, target): fsync the file, rename it over the target (one step, so a reader finds
//   either the old or the new file), fsync the folder. writeFileAtomic writes "<name>.tmp" beside the
//   target, syncing it as it is written, and replaces with it: one sync of the file, one of the folder.
//   writeFilesAtomic does the same for several files, with their writes handed to the disk together
//   before the first sync waits, and replaces them in the order given.
// - A FolderSyncBatch alive on a thread takes the folder syncs of that thread's replaces: each folder is
//   synced once, when the batch ends. Every file stays whole, old or new, after a crash at any point.
// - A folder made for lasting files (createDirectoriesDurable) has its entry synced in the folder above
//   it (or left to the thread's batch), so that files synced inside it are not lost with the folder.
// - removeTree never follows a symbolic link: a link is removed as a link, wherever it points. It
//   refuses an empty path and the file-system root; removeTreeBelow also refuses anything that is not
//   strictly inside its base.
// - Listings are sorted by name, so callers see the same order on every run.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct DirEntry {
    std::string name;
    bool isDirectory = false;
    bool isFile = false;
    bool isSymlink = false;
    std::uint64_t size = 0;
};

// Several replaces in one or a few folders with one folder sync each (see the rules above). Batches nest:
// an inner batch leaves its folders to the outer one.
class FolderSyncBatch {
public:
    FolderSyncBatch();
    ~FolderSyncBatch();
    FolderSyncBatch(const FolderSyncBatch&) = delete;
    FolderSyncBatch& operator=(const FolderSyncBatch&) = delete;

    void add(const std::filesystem::path& folder);

private:
    FolderSyncBatch* outer_;
    std::vector<std::filesystem::path> folders_;
};

// Points where a test can make the atomic write stop as a crash would.
enum class FileFault { None, BeforeRename, DuringWrite };

class Files {
public:
    using Path = std::filesystem::path;
    using Bytes = std::vector<std::uint8_t>;

    static std::optional<Bytes> readBytes(const Path& path);
    static std::optional<std::string> readText(const Path& path);
    // Plain writes: create or truncate the file in place. Use writeFileAtomic for lasting data.
    static bool writeBytes(const Path& path, std::span<const std::uint8_t> bytes);
    static bool writeText(const Path& path, std::string_view text);

    static bool writeFileAtomic(const Path& path, std::span<const std::uint8_t> bytes);
    static bool writeFileAtomic(const Path& path, std::string_view text);
    struct FileWrite {
        Path path;
        std::span<const std::uint8_t> bytes;
    };
    // False when a new file could not be written (then nothing is replaced) or replaced (those before it
    // in the list stay replaced); `replaced` (when given) counts the targets replaced.
    static bool writeFilesAtomic(std::span<const FileWrite> files, std::size_t* replaced = nullptr);
    // For files made again whenever they are needed (a share image): "<name>.tmp" renamed over the target,
    // so a reader never finds it half written, but without the syncs, so a power cut may lose it.
    static bool writeFileReplacing(const Path& path, std::span<const std::uint8_t> bytes);
    static bool replaceFile(const Path& tmp, const Path& target);

    // Temporary names: the new file of a replace lies beside its target as "<name>.tmp" (the writes
    // above) or, for the game's save writers, as "<stem>Temp<ending>" ("maskTemp.png", "orderTemp.txt").
    // A write killed before its rename leaves it behind; nothing else is named so.
    static bool isTemporaryName(std::string_view name);
    // Removes the temporaries in `dir` and in each folder right inside it (links are not followed), as a
    // start does before it reads the folders; how many went. Only while nothing writes there.
    static int removeTemporariesBelow(const Path& dir);

    static bool exists(const Path& path);
    static bool isFile(const Path& path);
    static bool isDirectory(const Path& path);
    static std::optional<std::uint64_t> fileSize(const Path& path);
    static bool createDirectories(const Path& path);
    // createDirectories for folders that hold lasting files: the folder above each folder made here is
    // synced. `created` (when given) tells whether `path` itself was made here.
    static bool createDirectoriesDurable(const Path& path, bool* created = nullptr);
    static std::optional<std::vector<DirEntry>> list(const Path& dir);

    // Removes one file or link (not a folder); true when it is gone afterwards.
    static bool removeFile(const Path& path);
    // Removes a file, a link or a whole folder; true when nothing is left at path.
    static bool removeTree(const Path& path);
    static bool removeTreeBelow(const Path& base, const Path& path);
    // Empties a folder and keeps it.
    static bool removeContents(const Path& dir);

    // Moves a damaged file, or a folder standing where a file belongs, to "<name>.bad" beside it
    // (".bad2", ".bad3", ... when that is taken: what was kept aside before stays), so that the next
    // write of the file can succeed. Returns where it went; nothing when it could not be moved.
    static std::optional<Path> setAside(const Path& path, std::error_code* error = nullptr);

    static bool copyFile(const Path& from, const Path& to);
    // Copies files and folders below `from` into `to` (created when missing); links are skipped.
    static bool copyTree(const Path& from, const Path& to);

    // Test hook: the next atomic writes stop at this point and report failure, leaving what a crash
    // there would leave.
    static void setFault(FileFault fault);
    // Test hook: called by every replace (writeFileReplacing's too) after the new file is written and
    // before it is renamed over the target. Returning false stops there as a crash would (the replace reports failure); a test may
    // also end its process inside. An empty function removes the hook.
    using ReplaceHook = std::function<bool(const Path& tmp, const Path& target)>;
    static void setReplaceHook(ReplaceHook hook);
    // Test hook: fsync calls the file layer has made in this process.
    static std::uint64_t syncCount();
    // Test hook: called with the path of every file or folder the file layer syncs, on the syncing thread.
    // An empty function removes the hook.
    using SyncHook = std::function<void(const Path& synced)>;
    static void setSyncHook(SyncHook hook);
};

}  // namespace eng
