/*
 * Reads, writes, lists, copies and removes files, reporting failure through return values and the
 * log. A durable write goes to a temporary file beside the target, is synced, is renamed over the
 * target, and then has its folder synced; that order is what lets a reader or a power cut find
 * either the old content or the new. Folder syncs can be gathered per thread by FolderSyncBatch.
 * Removal works relative to open folder descriptors and does not follow links below them. Fault
 * settings and hooks let a caller interrupt or watch the write steps.
 */
#include "engine/platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/core/log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

std::atomic<FileFault> gFault{FileFault::None};
std::atomic<std::uint64_t> gSyncs{0};
// The innermost batch open on this thread; null means that folders are synced at once. Being per
// thread, it needs no lock.
thread_local FolderSyncBatch* tBatch = nullptr;
std::mutex gHookMutex;
Files::ReplaceHook gReplaceHook;
Files::SyncHook gSyncHook;

// Deeper trees than this are refused rather than risking the stack and the descriptor table.
constexpr int kMaxDepth = 256;

std::string errnoText() {
    return std::strerror(errno);
}

// Reads errno, so call it right after the failed system call, before anything else can change the
// value.
void logFailure(std::string_view what, const fs::path& path) {
    Log::warning(std::string(what) + " " + path.string() + ": " + errnoText());
}

// Owns one descriptor and closes it on destruction; -1 means it holds none. It can be moved but
// not copied, so two objects do not close the same number.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether the close itself succeeded (write errors can surface here).
    bool close() {
        const int fd = fd_;
        // Cleared before closing, even if the close fails: the number may be reused by another
        // thread at once, and the destructor must not close it a second time.
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// One write may take fewer bytes than asked: if 40 of 100 are taken, the loop goes on with the
// remaining 60. A signal before any byte is written just repeats the call.
bool writeAll(int fd, const std::uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool syncFd(int fd, const fs::path& path) {
    // Counts attempts, so a sync that then fails is included in syncCount().
    ++gSyncs;
    {
        std::lock_guard<std::mutex> lock(gHookMutex);
        // Runs with the hook mutex held, so a sync hook must not set hooks or start another sync
        // through Files.
        if (gSyncHook) gSyncHook(path);
    }
    return ::fsync(fd) == 0;
}

bool fsyncPath(const fs::path& path, int flags) {
    Fd fd(::open(path.c_str(), flags | O_CLOEXEC));
    if (!fd.valid()) return false;
    return syncFd(fd.get(), path);
}

void syncFolder(const fs::path& folder) {
    // A failure is logged and not passed on: the rename has already happened, and callers still
    // report success.
    if (!fsyncPath(folder, O_RDONLY | O_DIRECTORY)) logFailure("Files: cannot sync folder", folder);
}

// The path without trailing separators, so that "link/" names the link and not its target.
fs::path stripTrailing(const fs::path& path) {
    // Turns "saves//slot/" into "saves/slot"; the size test below keeps "/" from becoming empty.
    std::string s = path.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return fs::path(s);
}

// True when removing this path would take the root or a whole relative base with it.
bool isUnsafeTarget(const fs::path& p) {
    if (p.empty()) return true;
    const std::string s = p.string();
    if (s == "/" || s == "." || s == "..") return true;
    // Catches longer paths whose last part still climbs, such as "../..".
    const fs::path name = p.filename();
    return name.empty() || name == "." || name == "..";
}

// Removes one entry, and for a folder its contents first. An entry that is already gone counts as
// removed, so something else deleting at the same time is no error. False means that something may
// be left.
bool removeAt(int dirfd, const char* name, int depth) {
    struct stat st {};
    if (::fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    // The status was taken without following links, so a link to a folder lands here and loses
    // just the link.
    if (!S_ISDIR(st.st_mode)) return ::unlinkat(dirfd, name, 0) == 0 || errno == ENOENT;
    if (depth >= kMaxDepth) {
        Log::warning(std::string("Files: folder tree too deep to remove at ") + name);
        return false;
    }
    // O_NOFOLLOW makes this fail if the folder was swapped for a link since the check above.
    const int fd = ::openat(dirfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    // On success the stream owns the descriptor and closedir closes it; it is closed by hand just
    // when this call fails.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    // Names are gathered before anything is deleted, because readdir need not give a steady
    // listing of a folder that changes under it.
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names.emplace_back(e->d_name);
    }
    bool ok = true;
    // The call stands before "&& ok", so the remaining entries are still tried after one fails.
    for (const auto& n : names)
        ok = removeAt(::dirfd(dir), n.c_str(), depth + 1) && ok;
    ::closedir(dir);
    if (!ok) return false;
    return ::unlinkat(dirfd, name, AT_REMOVEDIR) == 0 || errno == ENOENT;
}

// The new file of a replace written whole and handed to the disk, not yet waited for; invalid on failure.
Fd writeTemp(const fs::path& tmp, std::span<const std::uint8_t> bytes, FileFault fault) {
    // O_TRUNC lets a temporary left by an earlier failed write be reused.
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.valid()) {
        logFailure("Files: cannot create", tmp);
        return Fd(-1);
    }
    // Leaves the first half of the bytes in the temporary file, as an interrupted write would: 5
    // bytes of 10. The target is not touched.
    if (fault == FileFault::DuringWrite) {
        writeAll(fd.get(), bytes.data(), bytes.size() / 2);
        Log::warning("Files: simulated failure while writing " + tmp.string());
        return Fd(-1);
    }
    if (!writeAll(fd.get(), bytes.data(), bytes.size())) {
        logFailure("Files: cannot write", tmp);
        return Fd(-1);
    }
    // The disk starts on it now, so that the syncs of several files overlap; the sync still waits for it.
    ::sync_file_range(fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    return fd;
}

// Waits until the new file is on disk, and closes it.
bool syncTemp(Fd& fd, const fs::path& tmp) {
    // A failed sync skips the close, and the Fd's destructor does it later.
    if (!syncFd(fd.get(), tmp) || !fd.close()) {
        logFailure("Files: cannot write", tmp);
        return false;
    }
    return true;
}

// The folder that holds `entry` synced now, or when the thread's batch ends.
void syncFolderOf(const fs::path& entry) {
    fs::path folder = entry.parent_path();
    // A bare name such as "save.json" has no parent part; its folder is the current one.
    if (folder.empty()) folder = ".";
    if (tBatch)
        tBatch->add(folder);
    else
        syncFolder(folder);
}

// The rename of a synced temporary file over its target, then the folder's sync (or the batch's).
// `durable`: the folder entry is synced (or left to the thread's batch); the unsynced replace leaves it to the
// file system.
bool renameOver(const fs::path& tmp, const fs::path& target, bool durable = true) {
    // Copied under the lock and called after it is released, so a replace hook may itself set
    // hooks.
    Files::ReplaceHook hook;
    {
        std::lock_guard<std::mutex> lock(gHookMutex);
        hook = gReplaceHook;
    }
    if (hook && !hook(tmp, target)) {
        Log::warning("Files: simulated failure before replacing " + target.string());
        return false;
    }
    // Rename swaps the name in one step but works just within one file system, which is why the
    // temporary files made here sit beside their targets.
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        logFailure("Files: cannot replace", target);
        return false;
    }
    if (!durable) return true;
    // The rename is durable only once the folder entry is on disk.
    syncFolderOf(target);
    return true;
}

}  // namespace

// Batches nest as a stack through outer_, so they must end on the thread that made them, in
// reverse order of creation.
FolderSyncBatch::FolderSyncBatch() : outer_(tBatch) {
    tBatch = this;
}

FolderSyncBatch::~FolderSyncBatch() {
    // Restored before the folders are handled. An inner batch passes its folders to the outer one,
    // so the disk is synced when the outermost batch ends.
    tBatch = outer_;
    for (const fs::path& folder : folders_) {
        if (outer_)
            outer_->add(folder);
        else
            syncFolder(folder);
    }
}

void FolderSyncBatch::add(const fs::path& folder) {
    // Keeps one entry per path as written; two spellings of the same folder would be synced
    // separately.
    if (std::find(folders_.begin(), folders_.end(), folder) == folders_.end()) folders_.push_back(folder);
}

std::uint64_t Files::syncCount() {
    return gSyncs.load();
}

void Files::setFault(FileFault fault) {
    gFault = fault;
}

void Files::setReplaceHook(ReplaceHook hook) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gReplaceHook = std::move(hook);
}

void Files::setSyncHook(SyncHook hook) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gSyncHook = std::move(hook);
}

// An empty file gives an empty buffer, while nothing is returned for a missing, unreadable or
// non-regular file.
std::optional<Files::Bytes> Files::readBytes(const Path& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT)
            Log::debug("Files: no file " + path.string());
        else
            logFailure("Files: cannot open", path);
        return std::nullopt;
    }
    struct stat st {};
    // Checked on the open descriptor, so the answer is about the very file being read. A folder
    // can be opened for reading too and is turned away here.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        Log::warning("Files: not a regular file " + path.string());
        return std::nullopt;
    }
    Bytes out;
    // The size is just a hint: the loop reads to the end, so a file that grows or shrinks
    // meanwhile still works.
    out.reserve(static_cast<size_t>(st.st_size));
    std::uint8_t buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            logFailure("Files: cannot read", path);
            return std::nullopt;
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

std::optional<std::string> Files::readText(const Path& path) {
    auto bytes = readBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// Truncates the file in place and does not sync, so a failure partway leaves it incomplete. Use
// writeFileAtomic where the old content must survive.
bool Files::writeBytes(const Path& path, std::span<const std::uint8_t> bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.valid() || !writeAll(fd.get(), bytes.data(), bytes.size()) || !fd.close()) {
        logFailure("Files: cannot write", path);
        return false;
    }
    return true;
}

bool Files::writeText(const Path& path, std::string_view text) {
    return writeBytes(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The target of a replacing write and its "<name>.tmp" beside it; nothing for a path no file may take.
static std::optional<std::pair<fs::path, fs::path>> replaceTargets(const fs::path& path) {
    const fs::path target = stripTrailing(path);
    if (isUnsafeTarget(target)) {
        Log::warning("Files: refused to write " + path.string());
        return std::nullopt;
    }
    // For "saves/a.json/" the pair is "saves/a.json" and "saves/a.json.tmp".
    fs::path tmp = target;
    tmp += ".tmp";
    return std::pair{target, tmp};
}

bool Files::writeFileAtomic(const Path& path, std::span<const std::uint8_t> bytes) {
    const FileWrite file{path, bytes};
    return writeFilesAtomic({&file, 1});
}

// Until the first rename, a failure leaves the targets as they were. The renames are not one step
// together: if the third of three fails, the first two files are already new and `replaced` says
// 2. Temporary files stay behind on failure, for removeTemporariesBelow to collect. An empty list
// succeeds.
bool Files::writeFilesAtomic(std::span<const FileWrite> files, std::size_t* replaced) {
    if (replaced) *replaced = 0;
    std::vector<std::pair<fs::path, fs::path>> targets;
    // Paths are checked before anything is written, so one refused path stops the whole set early.
    for (const FileWrite& f : files) {
        auto t = replaceTargets(f.path);
        if (!t) return false;
        targets.push_back(std::move(*t));
    }
    const FileFault fault = gFault.load();
    // Every new file written first, then each synced: the disk works on all of them at once.
    std::vector<Fd> fds;
    fds.reserve(files.size());
    bool written = true;
    // The descriptors stay open together until their syncs, so the number of files is bound by the
    // process's descriptor limit.
    for (std::size_t i = 0; i < files.size() && written; ++i) {
        fds.push_back(writeTemp(targets[i].second, files[i].bytes, fault));
        written = fds.back().valid();
    }
    for (std::size_t i = 0; i < fds.size() && written; ++i)
        written = syncTemp(fds[i], targets[i].second);
    if (!written) return false;
    // Each folder synced once, after its last rename.
    FolderSyncBatch folders;
    // A return from inside this loop still ends the batch above, so the folders of renames already
    // done are synced.
    for (const auto& [target, tmp] : targets) {
        if (fault == FileFault::BeforeRename) {
            Log::warning("Files: simulated failure before replacing " + target.string());
            return false;
        }
        // The temporary file is on disk: the rename can only give the whole old or the whole new file.
        if (!renameOver(tmp, target)) return false;
        if (replaced) ++*replaced;
    }
    return true;
}

bool Files::writeFileAtomic(const Path& path, std::string_view text) {
    return writeFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Readers see the whole old or the whole new file, but nothing is synced, so a power cut may lose
// the new content. The replace hook applies here; the fault setting does not.
bool Files::writeFileReplacing(const Path& path, std::span<const std::uint8_t> bytes) {
    const auto targets = replaceTargets(path);
    if (!targets) return false;
    const auto& [target, tmp] = *targets;
    if (!writeBytes(tmp, bytes)) return false;
    return renameOver(tmp, target, false);
}

bool Files::replaceFile(const Path& tmp, const Path& target) {
    // The content must reach the disk before the name does, or a power cut could leave the target
    // name on an incomplete file.
    if (!fsyncPath(tmp, O_RDONLY)) {
        logFailure("Files: cannot sync", tmp);
        return false;
    }
    return renameOver(tmp, target);
}

// Accepts "save.json.tmp" and "saveTemp.json", also "saveTemp" without an extension. The size
// tests refuse a bare ".tmp" or "Temp.json", which have nothing before the mark.
bool Files::isTemporaryName(std::string_view name) {
    constexpr std::string_view tmp = ".tmp";
    if (name.size() > tmp.size() && name.substr(name.size() - tmp.size()) == tmp) return true;
    const std::size_t dot = name.rfind('.');
    const std::string_view stem = name.substr(0, dot);
    constexpr std::string_view temp = "Temp";
    return stem.size() > temp.size() && stem.substr(stem.size() - temp.size()) == temp;
}

// Covers the folder and its direct subfolders, no deeper. Do not run it while a write is under way
// there, since it would take that write's temporary file. A folder that cannot be listed adds
// nothing to the count.
int Files::removeTemporariesBelow(const Path& dir) {
    int removed = 0;
    auto sweep = [&removed](const fs::path& folder, bool descend, auto& self) -> void {
        const auto entries = list(folder);
        if (!entries) return;
        for (const DirEntry& e : *entries) {
            // Tested first, because a link to a folder also reports isDirectory and could lead
            // outside the tree.
            if (e.isSymlink) continue;
            if (e.isDirectory) {
                if (descend) self(folder / e.name, false, self);
            } else if (e.isFile && isTemporaryName(e.name) && removeFile(folder / e.name)) {
                ++removed;
                Log::info("Files: removed " + (folder / e.name).string() + ", left by a write that never finished");
            }
        }
    };
    sweep(dir, true, sweep);
    return removed;
}

bool Files::exists(const Path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::isFile(const Path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Files::isDirectory(const Path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::optional<std::uint64_t> Files::fileSize(const Path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

bool Files::createDirectories(const Path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Success is judged by what exists now, as create_directories returns false for a folder that
    // was already there.
    if (fs::is_directory(path, ec)) return true;
    Log::warning("Files: cannot create folder " + path.string() + ": " + ec.message());
    return false;
}

bool Files::createDirectoriesDurable(const Path& path, bool* created) {
    if (created) *created = false;
    const fs::path target = stripTrailing(path);
    if (target.empty()) return createDirectories(target);
    // The missing folders, from the one nearest the existing ancestor down to the target.
    std::vector<fs::path> missing;
    // For "/data/a/b" with "/data" present this collects b, then a; the loop below makes a first.
    // A relative path ends at its empty parent.
    for (fs::path p = target; !p.empty() && !isDirectory(p); p = p.parent_path()) {
        missing.push_back(p);
        // The root is its own parent, so without this the walk would not end.
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0777) != 0) {
            if (errno == EEXIST) continue;  // made meanwhile by someone else; a file there is told below
            logFailure("Files: cannot create folder", *it);
            return false;
        }
        // A power cut may otherwise take the new folder, and everything synced inside it, away.
        syncFolderOf(*it);
        // Set just when this call made the target itself; new parents alone do not count.
        if (created && *it == target) *created = true;
    }
    if (isDirectory(target)) return true;
    Log::warning("Files: cannot create folder " + target.string() + ": not a folder");
    return false;
}

// Entries come sorted by name, so the order does not depend on the file system. A listing that
// breaks off gives nothing rather than a part.
std::optional<std::vector<DirEntry>> Files::list(const Path& dir) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        Log::debug("Files: cannot list " + dir.string() + ": " + ec.message());
        return std::nullopt;
    }
    std::vector<DirEntry> out;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        DirEntry e;
        e.name = it->path().filename().string();
        // Separate from the iteration's error, so one entry whose type cannot be read does not end
        // the listing. The folder and file flags follow links: a link to a folder has both
        // isSymlink and isDirectory set.
        std::error_code sec;
        e.isSymlink = it->is_symlink(sec);
        e.isDirectory = it->is_directory(sec);
        e.isFile = it->is_regular_file(sec);
        if (e.isFile) e.size = it->file_size(sec);
        out.push_back(std::move(e));
    }
    // A failed increment turns the iterator into the end one, so the loop stops normally and the
    // error is seen here.
    if (ec) {
        Log::warning("Files: listing of " + dir.string() + " failed: " + ec.message());
        return std::nullopt;
    }
    std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return out;
}

std::optional<Files::Path> Files::setAside(const Path& path, std::error_code* error) {
    const fs::path from = stripTrailing(path);
    fs::path aside = from;
    aside += ".bad";
    std::error_code ec;
    // Tries ".bad", then ".bad2", ".bad3" and so on up to ".bad999". symlink_status makes a
    // dangling link count as a taken name.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)) && n < 1000; ++n) {
        aside = from;
        aside += ".bad" + std::to_string(n);
    }
    fs::rename(from, aside, ec);
    if (error) *error = ec;
    if (ec) return std::nullopt;
    return aside;
}

bool Files::removeFile(const Path& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    logFailure("Files: cannot remove", path);
    return false;
}

bool Files::removeTree(const Path& path) {
    const fs::path target = stripTrailing(path);
    if (isUnsafeTarget(target)) {
        Log::warning("Files: refused to remove '" + path.string() + "'");
        return false;
    }
    fs::path parent = target.parent_path();
    if (parent.empty()) parent = ".";
    // The target is removed by name from its open parent folder, so a target that is a link is
    // unlinked and what it points to stays.
    Fd dirfd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirfd.valid()) {
        if (errno == ENOENT) return true;
        logFailure("Files: cannot open folder", parent);
        return false;
    }
    if (!removeAt(dirfd.get(), target.filename().c_str(), 0)) {
        logFailure("Files: cannot remove", target);
        return false;
    }
    return true;
}

bool Files::removeTreeBelow(const Path& base, const Path& path) {
    std::error_code ec;
    const fs::path realBase = fs::canonical(base, ec);
    if (ec) {
        Log::warning("Files: refused to remove below missing base " + base.string());
        return false;
    }
    const fs::path target = stripTrailing(path.is_absolute() ? path : fs::absolute(path, ec));
    if (isUnsafeTarget(target)) {
        Log::warning("Files: refused to remove '" + path.string() + "'");
        return false;
    }
    // Resolve the folders above the target but not the target itself, which may be a link.
    const fs::path resolved = fs::weakly_canonical(target.parent_path(), ec) / target.filename();
    // Compared part by part and not as text: with base "/data/game", the path "/data/game2/x" is
    // refused although its text begins the same. If resolving failed, the path is relative and
    // differs at the first part.
    auto b = realBase.begin();
    auto r = resolved.begin();
    for (; b != realBase.end(); ++b, ++r)
        if (r == resolved.end() || *b != *r) break;
    // The second test refuses the base itself, which has no part left after the match.
    if (b != realBase.end() || r == resolved.end()) {
        Log::warning("Files: refused to remove " + path.string() + ", it is not below " + base.string());
        return false;
    }
    return removeTree(resolved);
}

bool Files::removeContents(const Path& dir) {
    const fs::path target = stripTrailing(dir);
    // "." is accepted here, unlike in removeTree, because the folder itself stays.
    if (target.empty() || target == "/") {
        Log::warning("Files: refused to empty '" + dir.string() + "'");
        return false;
    }
    Fd fd(::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A missing folder already has no contents, so it counts as emptied.
    if (!fd.valid()) return errno == ENOENT;
    auto entries = list(target);
    if (!entries) return false;
    bool ok = true;
    for (const auto& e : *entries)
        ok = removeAt(fd.get(), e.name.c_str(), 0) && ok;
    if (!ok) Log::warning("Files: could not empty " + target.string());
    return ok;
}

bool Files::copyFile(const Path& from, const Path& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        Log::warning("Files: cannot copy " + from.string() + " to " + to.string() + ": " + ec.message());
        return false;
    }
    return true;
}

// Merges into `to`: files of the same name are overwritten and others there stay. `to` must not
// lie inside `from`, as it is created before the listing and would be copied into itself.
bool Files::copyTree(const Path& from, const Path& to) {
    if (!isDirectory(from) || !createDirectories(to)) return false;
    auto entries = list(from);
    if (!entries) return false;
    bool ok = true;
    for (const auto& e : *entries) {
        // Links are left out without counting as a failure, so the copy cannot wander outside the
        // tree or round a loop.
        if (e.isSymlink) {
            Log::info("Files: skipped link " + (from / e.name).string());
            continue;
        }
        if (e.isDirectory)
            ok = copyTree(from / e.name, to / e.name) && ok;
        else if (e.isFile)
            ok = copyFile(from / e.name, to / e.name) && ok;
    }
    return ok;
}

}  // namespace eng
