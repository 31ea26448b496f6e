/*
 * Checks how bundles, which are zip archives under a root directory, are listed, loaded, unloaded
 * and refused, and how prefab and scene documents become objects. The fixture registers a test
 * component and points the bundle root at a temporary directory; a test then writes archives there
 * and loads them by key path. Prefab tests follow the data one step further, from the JSON in a
 * bundle to a template and its copy in the world. Tests of bad input capture the log, because a
 * failure is shown both by the result and by a logged line.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_bundle_manifest.h"
#include "engine/assets/prefab_document.h"
#include "engine/assets/text_asset.h"
#include "engine/core/core.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace {

using eng::AssetBundle;
using eng::GameObject;

using testing_support::writeZip;

// A component with one field for each kind of value the documents are tested with: object and
// component references, an asset, a number, a colour, a rotation and a list of texts. The names
// given in registerType are the keys the JSON uses, so changing one breaks the documents below.
struct Widget : eng::Component {
    eng::Ref<GameObject> target;
    eng::Ref<Widget> other;
    std::shared_ptr<eng::TextAsset> text;
    float speed = 0;
    eng::Color colour;
    eng::Quat turn;
    std::vector<std::string> names;
    static void registerType() {
        eng::ComponentRegistry::add<Widget>("Widget")
            .field("target", &Widget::target)
            .field("other", &Widget::other)
            .field("text", &Widget::text)
            .field("speed", &Widget::speed)
            .field("colour", &Widget::colour)
            .field("turn", &Widget::turn)
            .field("names", &Widget::names);
    }
};

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Widget::registerType();
        // Key paths are resolved against this root, so it has to be set before a test loads a
        // bundle.
        AssetBundle::setRoot(dir.path().string());
    }
    testing_support::TempDir dir;
};

TEST_F(AssetsTest, ManifestListsDirectThenIndirectDependenciesOnce) {
    auto m = eng::AssetBundleManifest::parse(
        R"({"bundles": {"a": ["b", "c"], "b": ["c"], "c": [], "d": ["d", "a"]}})", "test");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetAllDependencies("a"), (std::vector<std::string>{"b", "c"}));
    // "d" lists itself and "a". Its own name is left out, "a" comes first as the direct
    // dependency, and "b" and "c" follow through "a"; "c" is reachable through both "a" and "b"
    // but appears once.
    EXPECT_EQ(m->GetAllDependencies("d"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(m->GetAllDependencies("missing").empty());
    testing_support::LogCapture log;
    EXPECT_FALSE(eng::AssetBundleManifest::parse("{not json", "bad"));
    EXPECT_TRUE(log.contains("bad"));
}

TEST_F(AssetsTest, DefaultManifestComesFromTheStreamingAssetsBundle) {
    writeZip(dir.path() / "StreamingAssets", {{"AssetBundleManifest.json", R"({"bundles": {"x": ["y"]}})"}});
    auto m = eng::AssetBundleManifest::loadDefault();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetAllDependencies("x"), (std::vector<std::string>{"y"}));
    // The bundle is opened just to read the manifest and is no longer registered as loaded
    // afterwards.
    EXPECT_EQ(AssetBundle::FindLoaded("StreamingAssets"), nullptr);
}

TEST_F(AssetsTest, BundleLoadsAssetsInFileOrderAndUnloads) {
    writeZip(dir.path() / "single/text/t", {{"b.txt", "bee"}, {"a.bytes", "ay"}});
    auto b = AssetBundle::LoadFromKeyPath("single/text/t");
    ASSERT_TRUE(b);
    EXPECT_EQ(AssetBundle::FindLoaded("single/text/t"), b.get());
    auto all = b->LoadAllAssets();
    ASSERT_EQ(all.size(), 2u);
    // Assets come back sorted by name although "b" is given first above, and they are named after
    // the file without its extension.
    EXPECT_EQ(all[0].name, "a");
    EXPECT_EQ(all[1].name, "b");
    auto t = b->LoadAsset<eng::TextAsset>("b");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text(), "bee");
    // A Ref doesn't keep its target alive, and it turns false once the asset is destroyed, even
    // though `t` still holds a shared pointer to it.
    eng::Ref<eng::TextAsset> handle(t.get());
    b->Unload(true);
    EXPECT_FALSE(handle) << "unloading with its objects destroys the assets";
    EXPECT_EQ(AssetBundle::FindLoaded("single/text/t"), nullptr);
}

TEST_F(AssetsTest, ATakenFileLeavesTheBundleAndOutlivesIt) {
    writeZip(dir.path() / "single/font/f", {{"a.ttf", "face"}});
    auto b = AssetBundle::LoadFromKeyPath("single/font/f");
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->takeFile("b.ttf"));
    // The bytes are moved out to the caller. The entry itself stays in the bundle with no content,
    // while a name that isn't there gives an empty optional.
    std::optional<std::vector<uint8_t>> bytes = b->takeFile("a.ttf");
    ASSERT_TRUE(b->file("a.ttf"));
    EXPECT_TRUE(b->file("a.ttf")->empty());
    b->Unload(false);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "face");
}

TEST_F(AssetsTest, MissingOrCorruptOrEscapingBundlesGiveNull) {
    testing_support::LogCapture log;
    EXPECT_FALSE(AssetBundle::LoadFromKeyPath("single/none"));
    std::filesystem::create_directories(dir.path() / "single");
    FILE* f = fopen((dir.path() / "single/corrupt").c_str(), "wb");
    // Starts with the signature of a zip entry, so the file looks like an archive by its first
    // four bytes and fails only when its structure is read.
    fputs("PK\x03\x04 not really", f);
    fclose(f);
    EXPECT_FALSE(AssetBundle::LoadFromKeyPath("single/corrupt"));
    // Key paths are meant to be relative to the root; one that climbs out of it or is absolute
    // gives null.
    EXPECT_FALSE(AssetBundle::LoadFromKeyPath("../outside"));
    EXPECT_FALSE(AssetBundle::LoadFromKeyPath("/etc/passwd"));
}

// The bytes of a one-entry archive holding `text` as "a.txt", deflated or stored as it is.
std::string OneEntryArchive(const std::filesystem::path& path, const std::string& text, bool deflate) {
    std::filesystem::create_directories(path.parent_path());
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    if (!z) return {};
    // The last argument 0 means libzip neither copies nor frees the buffer, so `text` has to live
    // until zip_close, which is when the data is read and written out.
    zip_source_t* src = zip_source_buffer(z, text.data(), text.size(), 0);
    const zip_int64_t index = zip_file_add(z, "a.txt", src, ZIP_FL_OVERWRITE);
    EXPECT_EQ(zip_set_file_compression(z, static_cast<zip_uint64_t>(index), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0), 0);
    EXPECT_EQ(zip_close(z), 0);
    // The archive is complete on disk only after zip_close, so it can't be read back earlier.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes in place with the lowest byte first, the byte order of zip headers. The four bytes from
// `at` must already exist.
void Put32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
std::uint32_t Get32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    // The cast to unsigned char stops bytes of 0x80 and above from being sign-extended and
    // spoiling the higher bits.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}
// Where the data of the first entry begins. A local header has 30 fixed bytes, with the lengths of
// the name and the extra field at 26 and 28; "a.txt" without an extra field gives 30 + 5 = 35.
std::size_t EntryData(const std::string& zip) {
    const auto u16 = [&zip](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(zip[at]) | static_cast<unsigned char>(zip[at + 1]) << 8);
    };
    return 30 + u16(26) + u16(28);
}
// The entry's uncompressed size, in its local header and in the directory.
void SetDeclaredSize(std::string& zip, std::uint32_t size) {
    Put32(zip, 22, size);
    // The signature marks the entry's record in the directory, where the uncompressed size is at
    // 24. Both copies are changed so that they still agree, and only the data itself contradicts
    // them.
    Put32(zip, zip.find("PK\x01\x02") + 24, size);
}

// A damaged bundle is refused whole, with a log line, and never handed out with bytes it does not hold;
// a sound bundle beside it still loads.
TEST_F(AssetsTest, DamagedBundlesAreRefused) {
    std::string text;
    // Gives 4890 bytes, so the flipped byte at 100 is well inside a stored member, and half or ten
    // more than the length are both plainly wrong sizes.
    for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + " of a text table\n";
    struct Damage {
        const char* name;
        bool deflate;
        std::function<void(std::string&)> apply;
    };
    // A flipped byte in a stored member leaves every length right, so the checksum alone can
    // reveal it. For the deflated one, the compressed size at 18 is halved to hit the middle of
    // the stream. Offset 42 of the directory record is where the local header starts, and 7 points
    // into the middle of that header. Cutting the file in half loses the directory, which is at
    // the end.
    const std::vector<Damage> damages = {
        {"a byte flipped in a stored member", false,
         [](std::string& z) { z[EntryData(z) + 100] ^= 0x20; }},
        {"a byte flipped in a deflated member", true,
         [](std::string& z) { z[EntryData(z) + Get32(z, 18) / 2] ^= 0x01; }},
        {"a deflated member that inflates past its declared size", true,
         [&text](std::string& z) { SetDeclaredSize(z, static_cast<std::uint32_t>(text.size() / 2)); }},
        {"a member that declares more than it holds", true,
         [&text](std::string& z) { SetDeclaredSize(z, static_cast<std::uint32_t>(text.size() + 10)); }},
        {"a directory whose offset lies", true,
         [](std::string& z) { Put32(z, z.find("PK\x01\x02") + 42, 7); }},
        {"a bundle cut in half", true, [](std::string& z) { z.resize(z.size() / 2); }},
    };
    for (const Damage& d : damages) {
        const std::filesystem::path file = dir.path() / "single/damaged";
        std::string bytes = OneEntryArchive(file, text, d.deflate);
        ASSERT_FALSE(bytes.empty());
        {
            // Shows that the archive loads before it is damaged, so a later refusal is due to the
            // damage. It is unloaded so that the next load under the same key reads the file
            // again.
            auto sound = AssetBundle::LoadFromKeyPath("single/damaged");
            ASSERT_TRUE(sound) << d.name << ": the undamaged archive";
            sound->Unload(true);
        }
        d.apply(bytes);
        // The temporary stream closes at the end of the statement, so the damaged bytes are on
        // disk before the load.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        testing_support::LogCapture log;
        EXPECT_FALSE(AssetBundle::LoadFromKeyPath("single/damaged")) << d.name;
        EXPECT_TRUE(log.contains("could not be opened")) << d.name;
    }
    writeZip(dir.path() / "single/sound", {{"a.txt", text}});
    EXPECT_TRUE(AssetBundle::LoadFromKeyPath("single/sound"));
}

TEST_F(AssetsTest, PrefabResolvesReferencesAndAssetsAcrossBundles) {
    writeZip(dir.path() / "single/dep", {{"shared.txt", "from dep"}});
    // Loaded first and held for the whole test, because the page's text field names an asset in
    // this bundle by its key.
    auto dep = AssetBundle::LoadFromKeyPath("single/dep");
    ASSERT_TRUE(dep);
    writeZip(dir.path() / "multi/page",
             {{"own.txt", "mine"},
              {"Page.prefab.json", R"({"name": "Page", "components": [
                  {"type": "Widget", "target": {"ref": "panel/button"}, "other": {"ref": "panel/button"},
                   "text": {"bundle": "single/dep", "asset": "shared"}, "speed": 2.5, "colour": "#ff000080",
                   "turn": [0, 90, 0], "names": ["x", "y"]}],
                "children": [{"name": "panel", "active": false, "children": [
                  {"name": "button", "components": [{"type": "Widget", "text": "own"}]}]}]})"}});
    auto page = AssetBundle::LoadFromKeyPath("multi/page");
    ASSERT_TRUE(page);
    auto tmpl = page->LoadAsset<GameObject>("Page");
    ASSERT_TRUE(tmpl);
    EXPECT_FALSE(tmpl->inWorld());
    auto* w = tmpl->GetComponent<Widget>();
    ASSERT_NE(w, nullptr);
    GameObject* button = tmpl->FindChild("panel/button");
    ASSERT_NE(button, nullptr);
    // Paths start below the prefab's root. The same path gives the object for `target` and its
    // Widget for `other`, as the field's type decides. The button comes later in the document than
    // the reference to it, so references can be resolved only once the whole tree exists.
    EXPECT_EQ(w->target.get(), button);
    EXPECT_EQ(w->other.get(), button->GetComponent<Widget>());
    ASSERT_TRUE(w->text);
    EXPECT_EQ(w->text->text(), "from dep");
    EXPECT_FLOAT_EQ(w->speed, 2.5f);
    EXPECT_FLOAT_EQ(w->colour.r, 1.0f);
    // The last two hex digits, 80, are the alpha: 128 of 255.
    EXPECT_NEAR(w->colour.a, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(w->turn.eulerAngles().y, 90.0f, 1e-3);
    EXPECT_EQ(w->names, (std::vector<std::string>{"x", "y"}));
    // A plain string, without a bundle, is looked up in the bundle the prefab came from.
    EXPECT_EQ(button->GetComponent<Widget>()->text->text(), "mine");
    EXPECT_FALSE(tmpl->FindChild("panel")->activeSelf());

    // The copy in the world points into itself.
    GameObject* copy = GameObject::Instantiate(tmpl.get());
    EXPECT_EQ(copy->GetComponent<Widget>()->target.get(), copy->FindChild("panel/button"));
}

TEST_F(AssetsTest, BadDocumentsAreLoggedAndLeftOut) {
    testing_support::LogCapture log;
    EXPECT_FALSE(eng::PrefabDocument::parse("{", "broken.prefab.json"));
    EXPECT_TRUE(log.contains("broken.prefab.json"));
    auto t = eng::PrefabDocument::parse(R"({"name": "P", "components": [
        {"type": "NoSuchType"}, {"type": "Widget", "nope": 1, "speed": "fast", "target": {"ref": "missing"}}]})",
                                        "p.prefab.json");
    // Bad entries are dropped one by one: the unknown type is skipped, and the Widget is still
    // added without the fields that failed.
    ASSERT_TRUE(t);
    EXPECT_NE(t->GetComponent<Widget>(), nullptr);
    EXPECT_TRUE(log.contains("unknown component type NoSuchType"));
    EXPECT_TRUE(log.contains("has no field nope"));
    EXPECT_TRUE(log.contains("does not fit"));
    EXPECT_TRUE(log.contains("missing does not resolve"));

    // A second transform entry on one object is left out; the first keeps its fields.
    auto twice = eng::PrefabDocument::parse(
        R"({"name": "T", "components": [{"type": "Transform", "localPosition": [2, 1]}, {"type": "Transform"}]})",
        "twice.prefab.json");
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->transform()->localPosition().x, 2.0f);
    EXPECT_TRUE(log.contains("a second Transform entry is left out"));

    // A name that is no text is logged and the object keeps the default name, its children theirs.
    auto unnamed = eng::PrefabDocument::parse(R"({"name": [], "children": [{"name": {"a": 1}}, {"name": "C"}]})",
                                              "unnamed.prefab.json");
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->name(), "GameObject");
    // The child with the bad name is kept too, so its sibling stays at index 1.
    ASSERT_EQ(unnamed->transform()->childCount(), 2u);
    EXPECT_EQ(unnamed->transform()->GetChild(1)->gameObject()->name(), "C");
    EXPECT_TRUE(log.contains("\"name\" is not a text"));
}

TEST_F(AssetsTest, SceneDocumentBuildsRootsAndWakesThem) {
    auto roots = eng::PrefabDocument::loadScene(R"({"layers": {"8": "mode"}, "objects": [
        {"name": "Main Camera", "components": [{"type": "Widget", "target": {"ref": "Canvas/UI"}}]},
        {"name": "Canvas", "layer": "UI", "children": [{"name": "UI", "layer": "mode"}]}]})",
                                                "main.scene.json");
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(GameObject::Find("Canvas/UI"), roots[1]->FindChild("UI"));
    // In a scene a path starts with the name of a root object, so an object can refer to another
    // root that comes later in the document.
    EXPECT_EQ(roots[0]->GetComponent<Widget>()->target.get(), GameObject::Find("Canvas/UI"));
    EXPECT_EQ(eng::LayerMask::NameToLayer("mode"), 8);
    // "mode" is declared by the document itself as layer 8, while "UI" isn't declared there and is
    // already known as layer 5.
    EXPECT_EQ(GameObject::Find("Canvas/UI")->layer(), 8);
    EXPECT_EQ(roots[1]->layer(), 5);
    // A document that is valid JSON but not an object gives no roots.
    EXPECT_TRUE(eng::PrefabDocument::loadScene("[]", "bad.scene.json").empty());
}

}  // namespace
