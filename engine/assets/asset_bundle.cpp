/*
 * Reads a zip archive whole into memory and makes assets from its entries on demand. Opening a
 * bundle checks the key path, reads the files and enters the bundle in a table of open ones, where
 * a key can stand only once. Asset requests go through loadFile, which tries a file once and keeps
 * the result in made_, so later requests get the same objects. Unload or the destructor frees the
 * key, and after Unload the bundle hands out no more assets.
 */
#include "engine/assets/asset_bundle.h"

#include <zip.h>

#include <unordered_map>
#include <utility>

#include "engine/assets/prefab_document.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"

namespace eng {
namespace {

std::string& rootFolder() {
    static std::string r;
    return r;
}

// Maps key paths to open bundles without owning them. Each bundle must take its entry out before
// it dies, or FindLoaded would return a dangling pointer.
std::unordered_map<std::string, AssetBundle*>& openBundles() {
    static std::unordered_map<std::string, AssetBundle*> m;
    return m;
}

// Archives are read whole; entries above this size are refused.
constexpr zip_uint64_t kMaxEntryBytes = 256ull << 20;

// All or nothing: one unreadable, oversized or damaged entry gives nullopt for the whole archive.
// Folder entries are skipped, and of two entries with the same name the later one wins.
std::optional<std::map<std::string, std::vector<uint8_t>>> readArchive(const std::string& path) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!z) return std::nullopt;
    std::map<std::string, std::vector<uint8_t>> files;
    bool ok = true;
    zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n && ok; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // libzip fills in only the fields flagged in st.valid, so name and size must be flagged
        // before they are read.
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE)) {
            ok = false;
            break;
        }
        std::string name = st.name;
        if (name.empty() || name.back() == '/') continue;
        // Tested before the buffer is allocated, as the size comes from the archive. An entry of
        // exactly 268435456 bytes still passes.
        if (st.size > kMaxEntryBytes) {
            Log::warning("bundle " + path + ": entry " + name + " is too large");
            ok = false;
            break;
        }
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        if (!f) {
            ok = false;
            break;
        }
        std::vector<uint8_t> bytes(static_cast<size_t>(st.size));
        zip_int64_t got = bytes.empty() ? 0 : zip_fread(f, bytes.data(), bytes.size());
        // Only a read that meets the entry's end checks its CRC, and finds a member that inflates past
        // the size the directory gives.
        std::uint8_t beyond = 0;
        // 0 means the entry ended where it should, 1 that more data follows, and -1 that the read
        // failed, as on a CRC mismatch.
        const zip_int64_t more = got < 0 ? 0 : zip_fread(f, &beyond, 1);
        zip_fclose(f);
        if (got < 0 || more != 0 || static_cast<zip_uint64_t>(got) != st.size) {
            Log::warning("bundle " + path + ": entry " + name + " is damaged");
            ok = false;
            break;
        }
        files[name] = std::move(bytes);
    }
    zip_close(z);
    if (!ok) return std::nullopt;
    return files;
}

// The name must end with the given ending, or the subtraction could wrap around. "hero.atlas.txt"
// without ".atlas.txt" gives "hero".
std::string stemOf(const std::string& fileName, const std::string& ending) {
    return fileName.substr(0, fileName.size() - ending.size());
}

}  // namespace

void AssetBundle::setRoot(const std::string& folder) {
    rootFolder() = folder;
    // An empty root stays empty, so key paths then resolve against the working directory; "data"
    // becomes "data/".
    if (!rootFolder().empty() && rootFolder().back() != '/') rootFolder() += '/';
}

const std::string& AssetBundle::root() { return rootFolder(); }

std::shared_ptr<AssetBundle> AssetBundle::LoadFromKeyPath(const std::string& keyPath) {
    // Key paths come from code and tables: never let one climb out of the bundle folder.
    if (keyPath.empty() || keyPath.front() == '/' || keyPath.find("..") != std::string::npos) {
        Log::warning("bundle key path refused: " + keyPath);
        return nullptr;
    }
    return LoadFromFile(root() + keyPath, keyPath);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, const std::string& keyPath) {
    // LoadFromFiles repeats this test for direct callers; making it here first saves reading an
    // archive that would be refused.
    if (openBundles().count(keyPath)) {
        Log::warning("bundle " + keyPath + " is already open");
        return nullptr;
    }
    auto files = readArchive(path);
    if (!files) {
        Log::warning("bundle file " + path + " could not be opened");
        return nullptr;
    }
    return LoadFromFiles(std::move(*files), keyPath);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFiles(std::map<std::string, std::vector<uint8_t>> files,
                                                        const std::string& keyPath) {
    if (openBundles().count(keyPath)) {
        Log::warning("bundle " + keyPath + " is already open");
        return nullptr;
    }
    std::shared_ptr<AssetBundle> b(new AssetBundle());
    b->setName(keyPath);
    b->keyPath_ = keyPath;
    b->files_ = std::move(files);
    openBundles()[keyPath] = b.get();
    return b;
}

AssetBundle* AssetBundle::FindLoaded(const std::string& keyPath) {
    auto it = openBundles().find(keyPath);
    return it == openBundles().end() ? nullptr : it->second;
}

AssetBundle::~AssetBundle() {
    if (!unloaded_) {
        // The entry goes only if it still points to this bundle, so another bundle under the same
        // key keeps its place.
        auto it = openBundles().find(keyPath_);
        if (it != openBundles().end() && it->second == this) openBundles().erase(it);
    }
}

// Tries a registered loader first, then the prefab form, then the plain endings. A file that
// yields nothing keeps an empty list in made_ and is not tried again.
void AssetBundle::loadFile(const std::string& fileName) {
    if (made_.count(fileName)) return;
    auto& out = made_[fileName];  // placed first, so a template that refers to its own bundle cannot loop
    const auto& bytes = files_[fileName];
    std::string ending;
    if (const AssetLoader* loader = AssetLoaders::find(fileName, &ending)) {
        std::string stem = stemOf(fileName, ending);
        SiblingReader siblings = [this](const std::string& n) { return file(n); };
        std::vector<LoadedAsset> made;
        // A loader that throws costs only its own file: made stays empty and the other files of
        // the bundle still load.
        try {
            made = (*loader)(bytes, stem, siblings);
        } catch (...) {
            Log::error("bundle " + keyPath_ + ": the loader of " + fileName + " threw");
        }
        auto& slot = made_[fileName];
        for (auto& a : made)
            if (a.object) {
                a.object->setName(a.name);
                slot.emplace_back(a.name, a.object);
            }
        return;
    }
    auto endsWith = [&](const char* e) {
        std::string s(e);
        return fileName.size() > s.size() && fileName.compare(fileName.size() - s.size(), s.size(), s) == 0;
    };
    // Has to come before the plain endings, since "door.prefab.json" also ends with ".json" and
    // would become a text asset.
    if (endsWith(".prefab.json")) {
        std::string stem = stemOf(fileName, ".prefab.json");
        auto tmpl = PrefabDocument::parse(std::string(bytes.begin(), bytes.end()), keyPath_ + "/" + fileName, this);
        if (tmpl) {
            // The template keeps a name of its own if it has one, but the bundle lists it under
            // the file's stem, which is what LoadAsset compares.
            tmpl->setName(tmpl->name().empty() ? stem : tmpl->name());
            made_[fileName].emplace_back(stem, tmpl);
        }
        return;
    }
    for (const char* e : {".txt", ".bytes", ".vox", ".ttf", ".ttc", ".otf", ".json"}) {
        if (endsWith(e)) {
            std::string stem = stemOf(fileName, e);
            auto t = std::make_shared<TextAsset>(bytes);
            t->setName(stem);
            made_[fileName].emplace_back(stem, t);
            return;
        }
    }
    (void)out;
    Log::debug("bundle " + keyPath_ + ": no loader for " + fileName);
}

std::vector<LoadedAsset> AssetBundle::LoadAllAssets() {
    std::vector<LoadedAsset> all;
    if (unloaded_) return all;
    const LoaderMemo memo;
    for (const auto& [fileName, _] : files_) loadFile(fileName);
    for (const auto& [fileName, list] : made_)
        for (const auto& [name, obj] : list) all.push_back({name, obj});
    return all;
}

// Loads files one at a time and stops at the first fit, so files later in the order stay unloaded.
// The accept test lets a caller pass over an asset that has the right name but is not the kind
// wanted.
std::shared_ptr<Object> AssetBundle::LoadAsset(const std::string& name, const std::function<bool(const Object&)>& accept) {
    if (unloaded_) return nullptr;
    const LoaderMemo memo;
    // Files whose stem matches come first; atlases hold sprites of other names, so the rest follow.
    std::vector<std::string> order;
    // The dot is part of the prefix: "hero" puts "hero.png" and "hero.atlas.txt" first, but not
    // "hero2.png".
    for (const auto& [fileName, _] : files_)
        if (fileName.rfind(name + ".", 0) == 0) order.push_back(fileName);
    for (const auto& [fileName, _] : files_)
        if (fileName.rfind(name + ".", 0) != 0) order.push_back(fileName);
    for (const auto& fileName : order) {
        loadFile(fileName);
        for (const auto& [n, obj] : made_[fileName])
            if (n == name && obj && !obj->destroyed() && (!accept || accept(*obj))) return obj;
    }
    return nullptr;
}

std::vector<std::string> AssetBundle::fileNames() const {
    std::vector<std::string> out;
    for (const auto& [n, _] : files_) out.push_back(n);
    return out;
}

// The pointer leads into files_, so it must not be used after Unload.
const std::vector<uint8_t>* AssetBundle::file(const std::string& fileName) const {
    auto it = files_.find(fileName);
    return it == files_.end() ? nullptr : &it->second;
}

std::optional<std::vector<uint8_t>> AssetBundle::takeFile(const std::string& fileName) {
    auto it = files_.find(fileName);
    if (it == files_.end()) return std::nullopt;
    // The bytes move out but the key stays, so fileNames still lists the file and a second take
    // gives an empty vector, not nullopt.
    return std::exchange(it->second, {});
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (unloaded_) return;
    unloaded_ = true;
    auto it = openBundles().find(keyPath_);
    if (it != openBundles().end() && it->second == this) openBundles().erase(it);
    // Runs before made_ is cleared, as that list is how the objects are found. Without the flag
    // the bundle just drops its references, and objects held elsewhere live on.
    if (unloadAllLoadedObjects)
        for (auto& [_, list] : made_)
            for (auto& [n, obj] : list) Object::DestroyAsset(obj.get());
    made_.clear();
    files_.clear();
}

}  // namespace eng
