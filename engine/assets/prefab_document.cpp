/*
 * Turns a JSON document into game objects: one root for a prefab, several for a scene. A Builder
 * works in two passes. The first creates the objects and components and queues the field values;
 * the second converts each queued value to the kind its field wants and sets it. The queue holds
 * raw component pointers, so the tree must stay alive between the passes. An unusable value costs
 * just that value, while a text that is not JSON of the expected outer shape yields nothing. Scene
 * roots join the world after the second pass.
 */
#include "engine/assets/prefab_document.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <unordered_set>

#include "engine/assets/asset_bundle.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace eng {
namespace {

using nlohmann::json;

// A field value waiting for the second pass. The component pointer owns nothing and relies on the
// tree the caller holds; value is a copy of the JSON, and where is the place named in log lines,
// such as "Panel/Icon Image.color".
struct PendingField {
    Component* component;
    const FieldDesc* field;
    json value;
    std::string where;
};

class Builder {
public:
    Builder(std::string source, AssetBundle* bundle) : source_(std::move(source)), bundle_(bundle) {}

    // Builds the object and its components first, then recurses into the children, so a parent's
    // fields are queued before those of its children. Null comes back just for an entry that is
    // not a JSON object; with other bad parts the object is kept without them. An object with no
    // usable name is called "GameObject", and that name also enters the path used in log lines.
    std::shared_ptr<GameObject> buildObject(const json& j, GameObject* parent, const std::string& path) {
        if (!j.is_object()) {
            warn(path, "an object entry is not a JSON object");
            return nullptr;
        }
        const bool named = j.contains("name") && j["name"].is_string();
        const std::string name = named ? j["name"].get<std::string>() : std::string("GameObject");
        auto obj = GameObject::CreateDetached(name);
        std::string here = path.empty() ? name : path + "/" + name;
        if (j.contains("name") && !named) warn(here, "\"name\" is not a text");
        if (j.contains("active") && j["active"].is_boolean()) obj->SetActive(j["active"].get<bool>());
        if (j.contains("layer")) {
            const json& l = j["layer"];
            // Numbers 0 to 31 and known layer names are taken. A value such as 32 is logged, and
            // the object keeps the layer it was created with.
            if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32) obj->setLayer(l.get<int>());
            else if (l.is_string() && LayerMask::NameToLayer(l.get<std::string>()) >= 0)
                obj->setLayer(LayerMask::NameToLayer(l.get<std::string>()));
            else warn(here, "unknown layer " + l.dump());
        }
        if (j.contains("tag") && j["tag"].is_string()) obj->setTag(j["tag"].get<std::string>());
        if (j.contains("components")) {
            if (!j["components"].is_array()) warn(here, "\"components\" is not a list");
            else
                for (const auto& c : j["components"]) addComponent(*obj, c, here);
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) warn(here, "\"children\" is not a list");
            else
                for (const auto& c : j["children"])
                    if (auto child = buildObject(c, obj.get(), here)) child->SetParent(obj.get(), false);
        }
        (void)parent;
        return obj;
    }

    void addComponent(GameObject& obj, const json& c, const std::string& here) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            warn(here, "a component entry has no type");
            return;
        }
        std::string typeName = c["type"].get<std::string>();
        // The registry entry is needed twice: create makes the component here, and its field
        // descriptions are queued by pointer, so they have to stay in place until resolve has run.
        const ComponentType* type = ComponentRegistry::find(typeName);
        if (!type || !type->create) {
            warn(here, "unknown component type " + typeName);
            return;
        }
        Component* comp = nullptr;
        auto made = type->create();
        if (auto t = std::dynamic_pointer_cast<Transform>(made)) {
            // One transform an object: a second entry would free the first while fields queued for it
            // are still to be set.
            if (!replaced_.insert(&obj).second) {
                warn(here, "a second " + typeName + " entry is left out");
                return;
            }
            comp = obj.ReplaceTransform(t);
        } else {
            comp = obj.AddComponentShared(made);
        }
        // Fields stand beside "type", or in "fields" for a field that is itself named "type" (Image.type).
        std::vector<std::pair<std::string, json>> entries;
        // Entries beside "type" are gathered before those in "fields", so a key present in both is
        // queued twice and the value from "fields" is set last. Within each group the JSON library
        // gives the keys in sorted order, not in the order they were written.
        for (auto& [key, value] : c.items())
            if (key != "type" && key != "fields") entries.emplace_back(key, value);
        if (c.contains("fields") && c["fields"].is_object())
            for (auto& [key, value] : c["fields"].items()) entries.emplace_back(key, value);
        for (auto& [key, value] : entries) {
            // This key is handled before the field lookup and applied at once, so it is never
            // queued. A value that is not a boolean is dropped without a log line.
            if (key == "enabled") {
                if (value.is_boolean()) comp->setEnabled(value.get<bool>());
                continue;
            }
            const FieldDesc* f = type->field(key);
            if (!f) {
                warn(here, typeName + " has no field " + key);
                continue;
            }
            pending_.push_back({comp, f, value, here + " " + typeName + "." + key});
        }
    }

    // Fields are set once the whole tree exists, so references can point anywhere in it.
    void resolve(const std::vector<std::shared_ptr<GameObject>>& roots, bool sceneRoots) {
        // findPath reads the roots through this pointer and finds nothing until it is set. The
        // caller's vector must therefore outlive the loop below.
        roots_ = &roots;
        sceneRoots_ = sceneRoots;
        for (auto& p : pending_) {
            FieldValue v;
            // When conversion fails, set is not called and the field keeps the value it had;
            // convert has already logged the reason.
            if (!convert(p.value, p.field->kind, *p.field, v, p.where)) continue;
            World::guarded(p.where, [&] { p.field->set(*p.component, v); });
        }
    }

private:
    void warn(const std::string& where, const std::string& what) {
        Log::warning(source_ + ": " + (where.empty() ? std::string("<root>") : where) + ": " + what);
    }

    // In a prefab the path starts below the single root, whose own name is not part of it: "Icon"
    // is looked up under the root, and "" or "." means the root itself. In a scene the first
    // segment names a root, so "Panel/Icon" looks for "Icon" under the root "Panel". Only roots of
    // the document being loaded are searched.
    GameObject* findPath(const std::string& path) const {
        if (!roots_ || roots_->empty()) return nullptr;
        if (!sceneRoots_) {
            GameObject* root = (*roots_)[0].get();
            if (path.empty() || path == ".") return root;
            return root->FindChild(path);
        }
        size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (const auto& r : *roots_) {
            // Roots may share a name, so when the rest of the path is not found under one of them,
            // the search goes on to the next.
            if (r->name() != first) continue;
            if (slash == std::string::npos) return r.get();
            if (GameObject* f = r->FindChild(path.substr(slash + 1))) return f;
        }
        return nullptr;
    }

    // Reads a list of minN to maxN numbers into out, which must have room for maxN floats. Slots
    // beyond the list's length are left alone, so callers fill in their defaults beforehand.
    static bool numbers(const json& v, size_t minN, size_t maxN, float* out) {
        if (!v.is_array() || v.size() < minN || v.size() > maxN) return false;
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return false;
            out[i] = v[i].get<float>();
        }
        return true;
    }

    // Accepts "#RRGGBB" or "#RRGGBBAA" in either case. For "#FF8000" the three pairs give 255, 128
    // and 0, while alpha stays at its preset 255, so the result is about (1, 0.5, 0, 1).
    static bool hexColour(const std::string& s, Vec4& out) {
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        unsigned vals[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            unsigned v = 0;
            for (int k = 0; k < 2; ++k) {
                char ch = s[1 + i * 2 + k];
                v <<= 4;
                if (ch >= '0' && ch <= '9') v |= ch - '0';
                else if (ch >= 'a' && ch <= 'f') v |= ch - 'a' + 10;
                else if (ch >= 'A' && ch <= 'F') v |= ch - 'A' + 10;
                else return false;
            }
            vals[i] = v;
        }
        out = {vals[0] / 255.0f, vals[1] / 255.0f, vals[2] / 255.0f, vals[3] / 255.0f};
        return true;
    }

    // Fills the member of out that belongs to the kind. On false a warning has been logged and out
    // must not be used. The kind is passed apart from the field description because list elements
    // are converted with the description of their list.
    bool convert(const json& v, FieldKind kind, const FieldDesc& f, FieldValue& out, const std::string& where) {
        out.kind = kind;
        auto bad = [&] {
            warn(where, "value " + v.dump() + " does not fit the field");
            return false;
        };
        // A null clears a reference: out keeps its empty pointer and still counts as converted, so
        // the setter is called with it. For other kinds null falls through to the switch and is
        // refused.
        if (v.is_null() && (kind == FieldKind::Object || kind == FieldKind::Component || kind == FieldKind::Asset))
            return true;
        switch (kind) {
            case FieldKind::Bool:
                if (v.is_boolean()) out.b = v.get<bool>();
                else if (v.is_number()) out.b = v.get<double>() != 0.0;
                else return bad();
                return true;
            case FieldKind::Int:
                // A number written with a fraction part is refused, even 3.0, since the parser
                // stores it as floating point.
                if (v.is_number_integer()) out.i = v.get<int64_t>();
                else if (v.is_boolean()) out.i = v.get<bool>() ? 1 : 0;
                else return bad();
                return true;
            case FieldKind::Float:
                if (!v.is_number()) return bad();
                out.f = v.get<double>();
                return true;
            case FieldKind::String:
                if (v.is_string()) out.s = v.get<std::string>();
                else if (v.is_number()) out.s = v.dump();
                else return bad();
                return true;
            case FieldKind::Vec2:
            case FieldKind::Vec3:
            case FieldKind::Vec4:
            case FieldKind::Rect: {
                float n[4] = {0, 0, 0, 0};
                size_t want = kind == FieldKind::Vec2 ? 2 : (kind == FieldKind::Vec3 ? 3 : 4);
                // Vec3 also accepts two numbers and leaves z at 0, so [3, 4] becomes (3, 4, 0).
                // The other kinds here need their exact count.
                if (!numbers(v, kind == FieldKind::Vec3 ? 2 : want, want, n)) return bad();
                out.v = {n[0], n[1], n[2], n[3]};
                return true;
            }
            case FieldKind::Quat: {
                float n[4] = {0, 0, 0, 1};
                // Four numbers are taken directly as x, y, z, w; three are angles passed to
                // Quat::Euler. A list of three fails the first call on its length, before anything
                // is written to n.
                if (numbers(v, 4, 4, n)) out.v = {n[0], n[1], n[2], n[3]};
                else if (numbers(v, 3, 3, n)) {
                    Quat q = Quat::Euler(n[0], n[1], n[2]);
                    out.v = {q.x, q.y, q.z, q.w};
                } else return bad();
                return true;
            }
            case FieldKind::Color: {
                // The preset 1 is the alpha of a three-number colour: [1, 0, 0] is opaque red.
                float n[4] = {0, 0, 0, 1};
                if (v.is_string()) {
                    if (!hexColour(v.get<std::string>(), out.v)) return bad();
                } else if (numbers(v, 3, 4, n)) {
                    out.v = {n[0], n[1], n[2], n[3]};
                } else return bad();
                return true;
            }
            case FieldKind::Object:
            case FieldKind::Component: {
                if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string()) return bad();
                GameObject* target = findPath(v["ref"].get<std::string>());
                if (!target) {
                    warn(where, "reference " + v["ref"].get<std::string>() + " does not resolve");
                    return false;
                }
                if (kind == FieldKind::Object) {
                    out.object = target;
                    return true;
                }
                // A missing lookup function and a target without a matching component both give
                // null here, and both end in the warning below.
                out.component = f.findComponent ? f.findComponent(target) : nullptr;
                if (!out.component) {
                    warn(where, "no component of the field's type on " + target->path());
                    return false;
                }
                return true;
            }
            case FieldKind::Asset: {
                std::string name, bundleKey;
                if (v.is_string()) name = v.get<std::string>();
                else if (v.is_object() && v.contains("asset") && v["asset"].is_string()) {
                    name = v["asset"].get<std::string>();
                    if (v.contains("bundle") && v["bundle"].is_string()) bundleKey = v["bundle"].get<std::string>();
                } else return bad();
                // Without a "bundle" key the asset comes from the document's own bundle. A scene
                // has none, so its assets have to name one. A named bundle is looked up among the
                // open ones and not opened here, so dependencies must be open before the document
                // is read.
                AssetBundle* from = bundleKey.empty() ? bundle_ : AssetBundle::FindLoaded(bundleKey);
                if (!from) {
                    warn(where, "asset " + name + ": bundle " + (bundleKey.empty() ? "(own)" : bundleKey) + " is not open");
                    return false;
                }
                auto accept = f.acceptsAsset;
                // The filter lets an asset of another type but the same name be passed over, as
                // with a texture and a sprite made from one .png. A field without acceptsAsset
                // takes the first asset of that name.
                out.asset = from->LoadAsset(name, [accept](const Object& o) { return !accept || accept(&o); });
                if (!out.asset) {
                    warn(where, "asset " + name + " of type " + f.refTypeName + " not found in " + from->keyPath());
                    return false;
                }
                return true;
            }
            case FieldKind::List: {
                if (!v.is_array()) return bad();
                // Elements that do not convert are left out and later ones move up: in a list of
                // assets, ["a", 5, "b"] gives two entries, with "b" at index 1. A null reference
                // converts, so it keeps its place as an empty entry.
                for (const auto& e : v) {
                    FieldValue ev;
                    if (convert(e, f.elementKind, f, ev, where)) out.list.push_back(std::move(ev));
                }
                return true;
            }
            case FieldKind::None: return bad();
        }
        return bad();
    }

    std::string source_;
    AssetBundle* bundle_;
    std::vector<PendingField> pending_;
    std::unordered_set<const GameObject*> replaced_;  // objects whose transform came from the document
    const std::vector<std::shared_ptr<GameObject>>* roots_ = nullptr;
    bool sceneRoots_ = false;
};

}  // namespace

// Returns the root detached from the world, with its fields already set. Bad fields or children do
// not make the result null; a text that is not a JSON object does.
std::shared_ptr<GameObject> PrefabDocument::parse(const std::string& text, const std::string& source,
                                                  AssetBundle* ownBundle) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::warning(source + ": malformed document");
        return nullptr;
    }
    Builder b(source, ownBundle);
    auto root = b.buildObject(j, nullptr, "");
    if (!root) return nullptr;
    std::vector<std::shared_ptr<GameObject>> roots{root};
    b.resolve(roots, false);
    return root;
}

std::vector<GameObject*> PrefabDocument::loadScene(const std::string& text, const std::string& source) {
    std::vector<GameObject*> out;
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        Log::warning(source + ": malformed scene document");
        return out;
    }
    if (j.contains("layers") && j["layers"].is_object())
        for (auto& [k, v] : j["layers"].items()) {
            // Keys that are not numbers become 0 through atoi and fail the range test, so only
            // layers 8 to 31 can be renamed. This runs before any object is built because
            // buildObject looks layers up by name.
            int idx = std::atoi(k.c_str());
            if (v.is_string() && idx >= 8 && idx < 32) LayerMask::SetLayerName(idx, v.get<std::string>());
        }
    // Bundles whose assets the scene names; they stay open for the run.
    if (j.contains("bundles") && j["bundles"].is_array()) {
        static std::vector<std::shared_ptr<AssetBundle>> sceneBundles;
        for (const auto& k : j["bundles"]) {
            // A bundle that is already open is not added to the list, so how long it stays open
            // remains up to whoever opened it.
            if (!k.is_string() || AssetBundle::FindLoaded(k.get<std::string>())) continue;
            if (auto bundle = AssetBundle::LoadFromKeyPath(k.get<std::string>())) sceneBundles.push_back(bundle);
        }
    }
    Builder b(source, nullptr);
    std::vector<std::shared_ptr<GameObject>> roots;
    for (const auto& o : j["objects"])
        if (auto r = b.buildObject(o, nullptr, "")) roots.push_back(r);
    // References between roots need the complete list, so resolving waits until every root is
    // built. It also comes before addRoot, so objects enter the world with their fields set.
    b.resolve(roots, true);
    for (auto& r : roots) {
        out.push_back(r.get());
        World::current().addRoot(r);
    }
    return out;
}

// The file is read in binary mode so the parser sees its bytes unchanged, and the path serves as
// the source name in log lines. An empty list can mean an unreadable file, a malformed document or
// a scene without usable objects; the log tells the first two apart.
std::vector<GameObject*> PrefabDocument::loadSceneFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error("scene file " + path + " could not be read");
        return {};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return loadScene(ss.str(), path);
}

}  // namespace eng
