/*
 * Downloads a ciphered config and the game packages it calls for, unpacks them under the
 * persistent folder, loads their animations into memory and rotates over them. Init starts a
 * worker thread that fetches, deciphers and saves; on success it starts a reader thread that fills
 * listGame and listSkeletonAssets and then raises isCanShow. The rotation and name lookups test
 * IsCanShow before they use those lists. syncState_ carries the progress between threads: Running,
 * then Synced or Failed, then Ready or NotReady.
 */
#include "game/promotion/Promlet.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cctype>
#include <set>
#include <sstream>

#include "engine/assets/zip_archive.h"
#include "engine/codec/png.h"
#include "engine/codec/xxtea.h"
#include "engine/core/log.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/files.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "game/promotion/PromletConfig.h"

#ifndef DUDIRUZ_PROMLET_HOST
#define DUDIRUZ_PROMLET_HOST ""
#endif
#ifndef DUDIRUZ_PROMLET_KEY
#define DUDIRUZ_PROMLET_KEY "dudiruzpromo1"
#endif

std::string Promlet::ContentHost = DUDIRUZ_PROMLET_HOST;
std::string Promlet::ContentKey = DUDIRUZ_PROMLET_KEY;

namespace {

constexpr std::size_t kUnpackPiece = 2048;
constexpr std::size_t kMinPackageBytes = 8;

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A zip entry name as a path inside the game folder: "\" as "/", never absolute, no drive letter, no "..".
std::optional<std::string> EntryPath(const std::string& stored) {
    std::string name = stored;
    // Done before the tests below, so that "..\a" is split like "../a" and refused in the same
    // way.
    std::replace(name.begin(), name.end(), '\\', '/');
    // front() needs a name that isn't empty; SaveZip skips empty names before it calls this.
    if (name.front() == '/') return std::nullopt;
    if (name.size() >= 2 && name[1] == ':') return std::nullopt;
    std::size_t start = 0;
    // Goes segment by segment: "a/../b" is refused at its second segment, while "..a/b" passes,
    // since just a segment equal to ".." counts.
    while (start < name.size()) {
        std::size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        const std::string segment = name.substr(start, slash - start);
        if (segment == "..") return std::nullopt;
        // Read as unsigned, because bytes from 0x80 up, as in UTF-8 names, could be negative as
        // plain char and would then fall below 0x20.
        for (unsigned char c : segment)
            if (c < 0x20 || c == 0x7f) return std::nullopt;
        start = slash + 1;
    }
    return name;
}

}  // namespace

// Host and key are copied when the instance is built, so a change to the static members after the
// first GetInstance doesn't reach it. Without a host strHttpUrl gets no value here, and Init
// starts no download while it is empty.
Promlet::Promlet() : strKey(ContentKey) {
    if (!ContentHost.empty()) strHttpUrl = "https://" + ContentHost + "/promlet/";
}

Promlet::~Promlet() {
    // Raised before the join: the download loop tests it on each round and would otherwise run to
    // its own end first.
    stop_ = true;
    JoinThreads();
}

Promlet& Promlet::GetInstance() {
    // Built at the first call and destroyed at program exit, where the destructor waits for both
    // threads.
    static Promlet instance;
    return instance;
}

void Promlet::JoinThreads() {
    // The worker starts the reader, so join it first.
    if (worker_.joinable()) worker_.join();
    // The worker assigns reader_ under this same mutex.
    std::lock_guard<std::mutex> lock(threadsMutex_);
    if (reader_.joinable()) reader_.join();
}

void Promlet::Debug(const std::string& text) const {
    if (logLevel == LogLevel_Debug) eng::Log::info("promlet: " + text);
}

void Promlet::Init(bool isIOS) {
    // This and rootPath are set before the worker starts, since both threads read them without a
    // lock.
    isPlatformIOS = isIOS;
    rootPath = eng::DataFolders::persistent().string();
    BuildCanvas();
    // A started worker stays joinable until JoinThreads has joined it, even after it has finished,
    // so a further Init starts no second download.
    if (strHttpUrl.empty()) {
        eng::Log::info("promlet: no content server is set; the promotion stays off");
    } else if (!worker_.joinable()) {
        if (strHttpUrl.back() != '/') strHttpUrl += '/';
        // Set before the thread exists; set afterwards, it could overwrite the result of a worker
        // that failed at once.
        syncState_ = SyncState::Running;
        worker_ = std::thread([this] { ThreadDownloadAsync(); });
    }
    const std::string rotationFile = rootPath + strAwaysShowIndexFile;
    const bool hasRotationFile = eng::Files::exists(rotationFile);
    // An absent file is passed on as empty text and an unreadable one as nullopt. Both parse to
    // -1,-1, but the check further down rewrites the file only in the second case.
    const std::optional<std::string> rotation =
        hasRotationFile ? eng::Files::readText(rotationFile) : std::optional<std::string>("");
    auto [window, full] = ParseAwaysShow(rotation);
    currentWindowIndex = window;
    currentFullIndex = full;
    // A damaged rotation file is written again with what it gave, instead of being read that way at every start.
    const std::string mended = std::to_string(window) + "," + std::to_string(full);
    // The text is compared exactly, so "3, 5" is rewritten as "3,5" although it parses to the same
    // positions.
    if (hasRotationFile && (!rotation || *rotation != mended)) {
        eng::Log::warning("promlet: the rotation file was damaged; it now holds " + mended);
        if (!eng::Files::writeFileAtomic(rotationFile, mended)) eng::Log::warning("promlet: the rotation file was not written");
    }
}

void Promlet::BuildCanvas() {
    // A repeated Init keeps the canvas that is already there.
    if (promletCanvasObj) return;
    eng::GameObject* canvasObj = eng::GameObject::Create("PromletCanvas");
    canvasObj->AddComponent<eng::RectTransform>();
    canvasObj->transform()->setLocalPosition({0, 0, 0});
    auto* canvas = canvasObj->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = 9999;
    auto* scaler = canvasObj->AddComponent<eng::CanvasScaler>();
    scaler->uiScaleMode = eng::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = resolution;
    scaler->screenMatchMode = eng::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    scaler->matchWidthOrHeight = 1.0f;
    canvasObj->AddComponent<eng::GraphicRaycaster>();
    // Made inactive, so the canvas exists without showing until something activates it.
    canvasObj->SetActive(false);
    promletCanvasObj = eng::Ref<eng::GameObject>(canvasObj);
}

std::pair<int, int> Promlet::ParseAwaysShow(const std::optional<std::string>& text) {
    // -1 stands before the first position: the next rotation step from it tries position 0.
    if (!text) return {-1, -1};
    if (text->empty()) return {-1, -1};
    // Reads one whole int with white space around it allowed. "7" gives 7, "-5" is raised to -1,
    // and "7x", an empty part or a number too large for int gives 0.
    auto parse = [](std::string part) {
        while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back()))) part.pop_back();
        while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front()))) part.erase(0, 1);
        int v = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        if (ec != std::errc() || end != part.data() + part.size()) return 0;
        return v < -1 ? -1 : v;
    };
    const std::size_t comma = text->find(',');
    // The window position comes first and the full-screen one second: "4,2" gives {4, 2}, "4"
    // gives {4, -1}, and "4," gives {4, 0} because the empty part parses as 0. Only the first
    // comma splits, so "1,2,3" gives {1, 0}.
    if (comma == std::string::npos) return {parse(*text), -1};
    return {parse(text->substr(0, comma)), parse(text->substr(comma + 1))};
}

// ---- Download worker ----

std::optional<std::vector<std::uint8_t>> Promlet::DecryptStream(const std::vector<std::uint8_t>& stream,
                                                               const std::string& key) {
    return eng::codec::xxteaDecrypt(stream, key);
}

namespace {

// Something other than a file where a cached file goes (a folder) would make every write of it fail, so
// the promotion would stay off for good: it is moved aside, the way a damaged file is kept.
void SetAsideIfNoFile(const std::filesystem::path& path) {
    if (!eng::Files::exists(path) || eng::Files::isFile(path)) return;
    const bool moved = eng::Files::setAside(path).has_value();
    eng::Log::warning("promlet: " + path.filename().string() + " is no file" +
                      (moved ? "; moved aside" : "; it could not be moved aside"));
}

bool ImageDecodes(const std::string& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = eng::Files::readBytes(path);
    // A file that can't be read counts the same as one that doesn't decode.
    return bytes && eng::codec::decodePng(*bytes).has_value();
}

// A text field, `fallback` when absent; nothing when it is there but no text (a damaged document).
std::optional<std::string> TextOr(const nlohmann::json& object, const char* key, const std::string& fallback) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// The regions that the skins of a skeleton document draw (both skin forms); nothing when an attachment's
// type, path or name is no text.
std::optional<std::set<std::string>> SkeletonRegions(const nlohmann::json& doc) {
    if (!doc.is_object() || !doc.contains("bones")) return std::nullopt;
    std::set<std::string> regions;
    // The return inside the lambda leaves just one call of it, so this flag carries the failure
    // past the remaining skins to the end.
    bool readable = true;
    auto addSlots = [&regions, &readable](const nlohmann::json& slots) {
        if (!slots.is_object()) return;
        for (const auto& slot : slots.items()) {
            if (!slot.value().is_object()) continue;
            for (const auto& a : slot.value().items()) {
                if (!a.value().is_object()) continue;
                // Missing fields fall back in a chain: a missing type means "region", a missing
                // name is the attachment's key, and a missing path is the name. An attachment
                // "head" without fields thus needs region "head"; with the path "p/h" it needs
                // "p/h".
                const std::optional<std::string> type = TextOr(a.value(), "type", "region");
                const std::optional<std::string> name = TextOr(a.value(), "name", a.key());
                const std::optional<std::string> path = name ? TextOr(a.value(), "path", *name) : std::nullopt;
                if (!type || !path) {
                    readable = false;
                    return;
                }
                // These kinds draw no picture, so the atlas need not name them.
                if (*type == "boundingbox" || *type == "point" || *type == "path" || *type == "clipping") continue;
                regions.insert(*path);
            }
        }
    };
    const auto skins = doc.find("skins");
    // In the array form each skin holds its slots under "attachments"; in the object form each
    // value is the slot table itself. A document without skins gives an empty set, which isn't an
    // error.
    if (skins != doc.end() && skins->is_array()) {
        for (const nlohmann::json& skin : *skins)
            if (skin.is_object() && skin.contains("attachments")) addSlots(skin["attachments"]);
    } else if (skins != doc.end() && skins->is_object()) {
        for (const auto& skin : skins->items())
            addSlots(skin.value());
    }
    if (!readable) return std::nullopt;
    return regions;
}

// The skeleton document reads and its atlas names a page and every region the skins draw, so a file cut
// short or overwritten is found.
bool AnimationReads(const std::string& skeletonPath, const std::string& atlasPath) {
    const std::optional<std::string> json = eng::Files::readText(skeletonPath);
    const std::optional<std::string> atlas = eng::Files::readText(atlasPath);
    // Atlas text has no use for a NUL character, so one is taken as a sign of damage.
    if (!json || !atlas || atlas->find('\0') != std::string::npos) return false;
    // With the last argument false, text that is no JSON gives a discarded value instead of an
    // exception. That value is no object, so SkeletonRegions returns nothing for it.
    const std::optional<std::set<std::string>> regions = SkeletonRegions(nlohmann::json::parse(*json, nullptr, false));
    if (!regions) return false;
    // Page and region names stand on lines of their own, without indent or ":".
    std::set<std::string> names;
    bool page = false;
    std::istringstream lines(*atlas);
    for (std::string line; std::getline(lines, line);) {
        // Also drops the "\r" of a Windows line ending, which would make the exact comparison of
        // names fail.
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.pop_back();
        if (line.empty() || std::isspace(static_cast<unsigned char>(line.front())) ||
            line.find(':') != std::string::npos)
            continue;
        // The length test asks for something before the ending: "a.png" counts as a page, ".png"
        // alone doesn't.
        page = page || (line.size() > 4 && line.compare(line.size() - 4, 4, ".png") == 0);
        names.insert(line);
    }
    // When the skins draw no region, the page line alone is enough.
    return page && std::all_of(regions->begin(), regions->end(), [&names](const std::string& r) { return names.count(r); });
}

}  // namespace

bool Promlet::GameFilesIntact(const nlohmann::json& entry) const {
    const std::string folder = rootPath + "/" + PromletConfig::Text(entry, "name") + "/";
    if (!eng::Files::isDirectory(folder)) return false;
    const std::string small = PromletConfig::Text(entry, "nameSmall");
    // A game without a small name has no animation to check; its folder and its playable file
    // decide alone.
    if (!small.empty()) {
        // A damaged file would keep the game off for good, since an unchanged version is never fetched.
        if (!AnimationReads(folder + small + ".json", folder + small + ".atlas")) return false;
        for (const std::string& file : {small + ".png", std::string("promletbg.png"), std::string("videoplay.png"),
                                       std::string("promletcircle.png")})
            if (!ImageDecodes(folder + file)) return false;
    }
    const std::string playable = PromletConfig::Text(entry, "playable");
    // A value refused as a relative path isn't looked up on disk and doesn't count as damage.
    if (PromletConfig::IsSafeRelativePath(playable) && !eng::Files::isFile(folder + playable)) return false;
    return true;
}

void Promlet::DownloadFileAsync(eng::HttpClient& client, std::vector<std::shared_ptr<RequestState>>& requests,
                                const std::string& strName, int version) {
    auto state = std::make_shared<RequestState>();
    state->fileName = strName;
    eng::HttpRequest req(strHttpUrl + PromletConfig::PackageFileName(strName, version));
    // A space in the address goes out as "_". state->fileName keeps the name unchanged, since
    // SaveZip uses it for the folder.
    for (char& c : req.url)
        if (c == ' ') c = '_';
    req.timeoutSeconds = 0;  // the package phase has its own bound
    req.connectTimeoutSeconds = configTimeoutMs / 1000.0;
    req.maxBodyBytes = maxPackageBytes;
    // The handler shares the state, so it never writes to one that is gone; the client drops the handler once it
    // ran or was cancelled.
    state->request =
        client.get(req, [s = state, name = strName](const eng::HttpResponse& r) { RespCallback(*s, name, r); });
    requests.push_back(std::move(state));
}

void Promlet::RespCallback(RequestState& state, const std::string& name, const eng::HttpResponse& r) {
    // Two separate failures: the transfer itself, or a completed answer with a status other than
    // 200, such as 404.
    if (!r.succeeded() || r.status != 200) {
        eng::Log::warning("promlet: the package of " + name + " failed (" +
                          (r.succeeded() ? "status " + std::to_string(r.status) : r.errorText) + ")");
        state.isFailed.store(true, std::memory_order_release);
        return;
    }
    // The body is stored before the flag is raised with release order. The download loop reads the
    // flag with acquire order, so once it sees it, the whole stream is visible to it.
    state.stream = r.body;
    state.isFinish.store(true, std::memory_order_release);
}

void Promlet::ThreadDownloadAsync() {
    // Logs and sets the state but doesn't end the run, so each caller returns by itself
    // afterwards.
    auto fail = [this](const std::string& why) {
        eng::Log::warning("promlet: " + why);
        syncState_ = SyncState::Failed;
    };
    try {
        eng::HttpRequest req(strHttpUrl + "config.json");
        // Dividing by 1000.0 keeps the fraction: 1500 ms become 1.5 s, where whole-number division
        // would give 1.
        req.connectTimeoutSeconds = configTimeoutMs / 1000.0;
        // A response within the time-out, then the body within another.
        req.timeoutSeconds = 2.0 * configTimeoutMs / 1000.0;
        req.maxBodyBytes = maxConfigBytes;
        const eng::HttpResponse resp = eng::HttpClient::fetch(req, &stop_);
        if (!resp.succeeded() || resp.status != 200) {
            fail("download failed (" + (resp.succeeded() ? "status " + std::to_string(resp.status) : resp.errorText) + ")");
            return;
        }
        const auto plain = DecryptStream(resp.body, strKey);
        if (!plain) {
            fail("download failed: the config does not decipher");
            return;
        }
        // The deciphered text is what gets compared and later stored, so LoadConfig can read the
        // file without the key.
        const std::string newText(plain->begin(), plain->end());
        const std::string localPath = rootPath + "/config.json";
        SetAsideIfNoFile(localPath);
        // A local config that is absent and one that can't be read both reach the plan as nullopt.
        const std::optional<std::string> localText =
            eng::Files::isFile(localPath) ? eng::Files::readText(localPath) : std::nullopt;
        const PromletConfig::DownloadPlan plan = PromletConfig::ChooseDownloads(
            newText, localText, [this](const nlohmann::json& e) { return GameFilesIntact(e); });
        if (!plan.ok) {
            fail(plan.error);
            return;
        }

        eng::HttpClient client;
        std::vector<std::shared_ptr<RequestState>> requests;
        for (const PromletConfig::Download& d : plan.downloads) {
            Debug("downloading " + d.name + " version " + std::to_string(d.version));
            DownloadFileAsync(client, requests, d.name, d.version);
        }
        const Clock::time_point start = Clock::now();
        // With nothing to download the loop is skipped, and the config is stored and read all the
        // same.
        while (!requests.empty()) {
            // A stop isn't reported as a failure: syncState_ keeps the value Running.
            if (stop_) return;
            client.poll(100);
            // The index moves on only past a request that is kept. With a, b and c waiting and a
            // finished, erasing a puts b at index 0, and i stays 0 so that b is looked at next.
            for (std::size_t i = 0; i < requests.size();) {
                std::shared_ptr<RequestState> s = requests[i];
                // The run has no promotion either way; waiting out the limit would only keep the other
                // downloads running for nothing.
                if (s->isFailed.load(std::memory_order_acquire)) {
                    fail("the package of " + s->fileName + " did not arrive");
                    return;  // the client cancels what is still running
                }
                if (!s->isFinish.load(std::memory_order_acquire)) {
                    ++i;
                    continue;
                }
                // Less than the cipher's two words holds no package.
                if (s->stream.size() < kMinPackageBytes) {
                    fail("the package of " + s->fileName + " is empty or cut short");
                    return;
                }
                auto body = DecryptStream(s->stream, strKey);
                if (!body) {
                    fail("the package of " + s->fileName + " does not decipher");
                    return;
                }
                if (!SaveZip(s->fileName, std::move(*body), "")) {
                    fail("save zip failed");
                    return;  // the client cancels what is still running
                }
                requests.erase(requests.begin() + static_cast<std::ptrdiff_t>(i));
            }
            // Tested after the finished packages have been saved, so a run whose last package has
            // just been stored doesn't time out. The time spent unpacking counts towards the limit
            // for those still waiting.
            if (!requests.empty() && MsSince(start) > packageTimeLimitMs) {
                fail("time out");
                return;
            }
        }
        // Stored after every package is in place. A run that fails earlier leaves the old config
        // on disk, so the next start doesn't take the new versions as already fetched.
        if (!eng::Files::writeFileAtomic(localPath, newText)) {
            fail("config.json was not written");
            return;
        }
        // Set before the reader starts, so it can't overwrite the Ready or NotReady that the
        // reader sets.
        syncState_ = SyncState::Synced;
        std::lock_guard<std::mutex> lock(threadsMutex_);
        if (!stop_) reader_ = std::thread([this] { ThreadReadFile(); });
    } catch (const std::exception& e) {
        // An exception that left the thread's function would end the program through
        // std::terminate, so each one ends here as a failed run.
        fail(std::string("download failed: ") + e.what());
    } catch (...) {
        fail("download failed");
    }
}

bool Promlet::SaveZip(const std::string& folderName, std::vector<std::uint8_t> stream, const std::string& password) {
    (void)password;  // the packages carry none
    // The name becomes a folder directly under rootPath, so it is checked before the archive is
    // even opened.
    if (!PromletConfig::IsSafeName(folderName)) {
        eng::Log::warning("promlet: a package folder name was refused");
        return false;
    }
    std::string error;
    std::unique_ptr<eng::ZipArchive> zip = eng::ZipArchive::open(std::move(stream), &error);
    if (!zip) {
        eng::Log::warning("promlet: the package of " + folderName + " is no archive: " + error);
        return false;
    }
    // Every entry is checked before anything is written, so a refused package leaves the folder as it was.
    struct Planned {
        const eng::ZipArchive::Entry* entry;
        std::string path;
    };
    std::vector<Planned> planned;
    if (zip->entries().size() > maxZipEntries) {
        eng::Log::warning("promlet: the package of " + folderName + " has too many entries");
        return false;
    }
    std::uint64_t total = 0;
    for (const eng::ZipArchive::Entry& e : zip->entries()) {
        if (e.name.empty()) continue;
        const std::optional<std::string> path = EntryPath(e.name);
        if (!path || e.isLink) {
            eng::Log::warning("promlet: the package of " + folderName + " holds a refused entry");
            return false;
        }
        // Adds up the sizes the archive states for its entries. The reading further down is handed
        // the same limit again for each entry.
        total += e.size;
        if (total > maxUnpackedBytes) {
            eng::Log::warning("promlet: the package of " + folderName + " unpacks too large");
            return false;
        }
        // The stored pointer refers to an entry owned by zip, so zip has to stay alive as long as
        // planned is used.
        planned.push_back({&e, *path});
    }
    // An empty archive, or one with nothing but folders, is refused here, before the game's folder
    // is made.
    if (std::none_of(planned.begin(), planned.end(), [](const Planned& p) { return !p.entry->isDirectory; })) {
        eng::Log::warning("promlet: the package of " + folderName + " holds no file");
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(rootPath) / folderName;
    if (!eng::Files::createDirectories(folder)) {
        eng::Log::warning("promlet: the folder " + folderName + " cannot be made");
        return false;
    }
    // A failure in this loop leaves the entries already written in place; the caller then fails
    // the run and doesn't store the config.
    for (const Planned& p : planned) {
        const std::filesystem::path target = folder / p.path;
        if (p.entry->isDirectory) {
            if (!eng::Files::createDirectories(target)) {
                eng::Log::warning("promlet: " + folderName + "/" + p.path + " cannot be made");
                return false;
            }
            continue;
        }
        SetAsideIfNoFile(target);
        // An archive need not list a folder before the files in it, so the parents are made for
        // each file.
        if (target.has_parent_path() && !eng::Files::createDirectories(target.parent_path())) {
            eng::Log::warning("promlet: " + folderName + "/" + p.path + " cannot be made");
            return false;
        }
        // Unpacked whole before the file is replaced, so an entry that fails leaves no empty or cut file.
        std::vector<std::uint8_t> bytes;
        const bool ok = zip->read(*p.entry, kUnpackPiece, maxUnpackedBytes,
                                  [&bytes](std::span<const std::uint8_t> piece) {
                                      bytes.insert(bytes.end(), piece.begin(), piece.end());
                                      return true;
                                  },
                                  &error);
        if (!ok) {
            eng::Log::warning("promlet: " + folderName + "/" + p.path + " failed: " + error);
            return false;
        }
        if (!eng::Files::writeFileAtomic(target, bytes)) {
            eng::Log::warning("promlet: " + folderName + "/" + p.path + " cannot be written");
            return false;
        }
    }
    return true;
}

// ---- Read thread ----

void Promlet::ThreadReadFile() {
    try {
        // The order matters: LoadConfig fills listGame, from which LoadGameFiles builds the
        // animation list, and a false from the first skips the second.
        if (LoadConfig("config.json") && LoadGameFiles()) {
            syncState_ = SyncState::Ready;
            return;
        }
    } catch (const std::exception& e) {
        eng::Log::warning(std::string("promlet: reading failed: ") + e.what());
    } catch (...) {
        eng::Log::warning("promlet: reading failed");
    }
    // Reached by a false result and by an exception alike.
    syncState_ = SyncState::NotReady;
}

bool Promlet::LoadConfig(const std::string& fileName) {
    const std::optional<std::string> text = eng::Files::readText(rootPath + "/" + fileName);
    if (!text) return false;
    const std::optional<nlohmann::json> config = PromletConfig::Parse(*text);
    if (!config || !config->contains("baseConfig")) {
        eng::Log::warning("promlet: the config has no \"baseConfig\"");
        return false;
    }
    const nlohmann::json& base = (*config)["baseConfig"];
    // Each switch has one key per platform, and only the key of the platform given to Init is
    // read.
    openSmall = PromletConfig::SwitchOn(base, isPlatformIOS ? "openSmallIOS" : "openSmallAndroid");
    openFullScreen = PromletConfig::SwitchOn(base, isPlatformIOS ? "openFullScreenIOS" : "openFullScreenAndroid");
    auto data = config->find("data");
    if (data == config->end() || !data->is_array()) {
        eng::Log::warning("promlet: the config has no \"data\"");
        return false;
    }
    listGame.clear();
    for (const nlohmann::json& entry : *data) {
        const std::optional<int> aways = PromletConfig::IntValue(entry, "awaysShow");
        // An entry without a usable awaysShow, or with a negative one, is left out without a
        // message; the others go on.
        if (!aways || *aways < 0) continue;
        const std::string small = PromletConfig::Text(entry, "nameSmall");
        if (!PromletConfig::IsSafeName(PromletConfig::Text(entry, "name")) ||
            (!small.empty() && !PromletConfig::IsSafeName(small))) {
            eng::Log::warning("promlet: a game with an unusable name is left out");
            continue;
        }
        // Places in listGame can differ from those in the config: if the second of three entries
        // is left out, the third gets index 1. The index methods below count in listGame.
        listGame.push_back(entry);
    }
    return true;
}

bool Promlet::LoadGameFiles() {
    // Lowered before the lists change, and left down by each failing return, so a partly filled
    // list isn't offered.
    isCanShow.store(false, std::memory_order_release);
    listSkeletonAssets.clear();
    for (std::size_t i = 0; i < listGame.size(); ++i) {
        const nlohmann::json& entry = listGame[i];
        const std::optional<int> aways = PromletConfig::IntValue(entry, "awaysShow");
        if (!entry.contains("name") || !entry.contains("nameSmall") || !aways) {
            eng::Log::warning("promlet: game data error in entry " + std::to_string(i));
            return false;
        }
        const std::string small = PromletConfig::Text(entry, "nameSmall");
        // Such a game stays in listGame but gets no animation. The rotation walks the animations,
        // so it doesn't come up there.
        if (small.empty()) continue;
        const std::string base = rootPath + "/" + PromletConfig::Text(entry, "name") + "/" + small;
        std::optional<std::string> json, atlas;
        std::optional<std::vector<std::uint8_t>> png;
        if (eng::Files::isFile(base + ".json")) json = eng::Files::readText(base + ".json");
        if (eng::Files::isFile(base + ".atlas")) atlas = eng::Files::readText(base + ".atlas");
        if (eng::Files::isFile(base + ".png")) png = eng::Files::readBytes(base + ".png");
        if (!json || !atlas || !png) {
            eng::Log::warning("promlet: the animation files of " + PromletConfig::Text(entry, "name") + " cannot be read");
            // One game with a file that can't be read fails the whole load, not just its own
            // entry.
            return false;
        }
        // i is the place in listGame and is kept through the sort, so an animation still finds its
        // game afterwards. Priorities 1, 5, 5 end in the order of indices 1, 2, 0.
        listSkeletonAssets.push_back({static_cast<int>(i), small, std::move(*json), std::move(*atlas), std::move(*png), *aways});
    }
    // Highest priority first; equal priorities keep config order, so the stored positions stay meaningful.
    std::stable_sort(listSkeletonAssets.begin(), listSkeletonAssets.end(),
                     [](const SkeletonAsset& a, const SkeletonAsset& b) { return a.awaysShow > b.awaysShow; });
    // Stored last and with release order, so a thread that reads true with acquire order also sees
    // the filled lists.
    isCanShow.store(true, std::memory_order_release);
    return true;
}

// ---- Rotation ----

void Promlet::InitIsInstallApp() {
    // Runs once, and not before the lists are ready and the callback is set; until then each call
    // returns and a later one tries again. While listIsInstallApp is empty, NextIndex treats no
    // game as installed.
    if (isInitIsInstallApp || !IsCanShow() || !gameIsInstallApp) return;
    isInitIsInstallApp = true;
    listIsInstallApp.clear();
    for (const nlohmann::json& entry : listGame) {
        const std::string id = PackageId(entry);
        // Adds one value per entry, so the list keeps the same indices as listGame. A game without
        // a package id counts as not installed.
        listIsInstallApp.push_back(!id.empty() && gameIsInstallApp(id) == 1);
    }
}

std::string Promlet::PackageId(const nlohmann::json& entry) const {
    return PromletConfig::Text(entry, isPlatformIOS ? "packageNameIOS" : "packageName");
}

bool Promlet::PositionValid(int position) const {
    // A position read from the rotation file may lie past the end of the list loaded this time, so
    // it is checked at use.
    return position >= 0 && static_cast<std::size_t>(position) < listSkeletonAssets.size();
}

namespace {

// One rotation step over the loaded animations: the next accepted position after `position`, wrapping at the
// end, tried at most `tries` times; -1 when none is accepted.
int NextPosition(int position, std::size_t count, std::size_t tries, const std::function<bool(int)>& accept) {
    // With a count of 3, position 1 moves to 2, position 2 wraps to 0, and both -1 and an outdated
    // 9 move to 0.
    for (std::size_t t = 0; t < tries; ++t) {
        // Compared before adding: a stored position may be as large as int goes.
        position = position < 0 || static_cast<std::size_t>(position) + 1 >= count ? 0 : position + 1;
        if (accept(position)) return position;
    }
    return -1;
}

}  // namespace

void Promlet::RefreshNextWindowIndex() { currentWindowIndex = NextIndex(currentWindowIndex, false); }

void Promlet::RefreshNextFullIndex() { currentFullIndex = NextIndex(currentFullIndex, true); }

int Promlet::NextIndex(int position, bool needPlayable) {
    // Asked at each step, because the lists may have become ready since the last one.
    InitIsInstallApp();
    if (!IsCanShow() || listGame.empty() || listSkeletonAssets.empty()) {
        eng::Log::warning("promlet: no game to rotate over");
        // PositionValid refuses -1, so GetCurrentGameName gives an empty name until a later step
        // finds a game.
        position = -1;
    } else {
        // Each game has at most one animation, so listGame.size() tries are enough for a full
        // round. The current position comes up last in that round and is returned again when no
        // other is accepted.
        position = NextPosition(position, listSkeletonAssets.size(), listGame.size(), [this, needPlayable](int p) {
            const SkeletonAsset& a = listSkeletonAssets[static_cast<std::size_t>(p)];
            const auto index = static_cast<std::size_t>(a.index);
            if (a.awaysShow < 0 || index >= listGame.size()) return false;
            // Games already installed are passed over; the size test covers a list that hasn't
            // been filled.
            if (index < listIsInstallApp.size() && listIsInstallApp[index]) return false;
            // The full-screen rotation also needs a game with a "playable" value; the window
            // rotation takes one without it.
            return !needPlayable || !PromletConfig::Text(listGame[index], "playable").empty();
        });
    }
    // Both positions, written once the moved one is known.
    const int other = needPlayable ? currentWindowIndex : currentFullIndex;
    // The window position is written first whichever one moved, as ParseAwaysShow expects. With
    // the window at 2 and the full-screen position moving from 0 to 1, the text is "2,1".
    const std::string text = needPlayable ? std::to_string(other) + "," + std::to_string(position)
                                          : std::to_string(position) + "," + std::to_string(other);
    // rootPath is set by Init, so a step taken before that changes the position in memory without
    // writing a file.
    if (!rootPath.empty() && !eng::Files::writeFileAtomic(rootPath + strAwaysShowIndexFile, text))
        eng::Log::warning("promlet: the rotation file was not written");
    return position;
}

std::string Promlet::GetCurrentGameName(bool isWindow) const {
    const int position = isWindow ? currentWindowIndex : currentFullIndex;
    if (!IsCanShow() || !PositionValid(position)) return "";
    // Two steps of lookup: the position picks an animation in sorted order, and its index picks
    // the game in listGame.
    std::string name = GetCurrentGameNameOrigin(listSkeletonAssets[static_cast<std::size_t>(position)].index);
    // The same replacement as in the package address, so both spell a name with spaces alike.
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

std::string Promlet::GetCurrentGameNameOrigin(int index) const {
    return GetCurrentGameFiledStringValue(index, "name");
}

std::string Promlet::GetCurrentGameFiledStringValue(int index, const std::string& key) const {
    if (!IsCanShow() || index < 0 || static_cast<std::size_t>(index) >= listGame.size()) {
        eng::Log::error("promlet: no game at index " + std::to_string(index));
        return "";
    }
    const nlohmann::json& entry = listGame[static_cast<std::size_t>(index)];
    auto it = entry.find(key);
    if (it == entry.end()) {
        eng::Log::error("promlet: the game at index " + std::to_string(index) + " has no " + key);
        return "";
    }
    // Strings are taken out directly, because dump() would put quotes around them. The integer 5
    // gives "5", and other kinds come back as JSON text, such as "true".
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return it->dump();
}
