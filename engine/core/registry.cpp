/*
 * Stores the registered component types in two tables, one by name that owns the entries and one
 * by C++ type that points into it. Lookups first make sure that the core types are registered.
 */
#include "engine/core/registry.h"

#include <map>
#include <mutex>

#include "engine/core/transform.h"

namespace eng {
namespace {

struct Tables {
    std::map<std::string, std::unique_ptr<ComponentType>> byName;
    std::unordered_map<std::type_index, ComponentType*> byType;
};

Tables& tables() {
    static Tables t;
    return t;
}

void ensureCore() {
    static bool done = false;
    if (done) return;
    // Set before registering, so that a lookup made during the registration returns here instead
    // of recursing.
    done = true;
    Transform::registerType();
}

}  // namespace

ComponentType* ComponentRegistry::addType(const std::string& name, std::type_index type,
                                          std::function<std::shared_ptr<Component>()> create) {
    auto& t = tables();
    auto& slot = t.byName[name];
    // An existing entry is updated in place: pointers handed out earlier stay valid, and its
    // fields remain until the builder replaces them.
    if (!slot) slot = std::make_unique<ComponentType>();
    slot->name = name;
    slot->type = type;
    slot->create = std::move(create);
    t.byType[type] = slot.get();
    return slot.get();
}

const ComponentType* ComponentRegistry::find(const std::string& name) {
    ensureCore();
    auto& t = tables();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::findByType(std::type_index type) {
    ensureCore();
    auto& t = tables();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() {
    ensureCore();
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (const auto& [n, _] : tables().byName) out.push_back(n);
    return out;
}

void registerCoreComponents() { ensureCore(); }

}  // namespace eng
