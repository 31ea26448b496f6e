#pragma once
// The loosely typed argument lists that managers and pages pass each other (a come-from code first,
// then whatever the page needs). Read them with ObjectListGet, which never throws.
#include <any>
#include <cstddef>
#include <optional>
#include <vector>

using ObjectList = std::vector<std::any>;

template <class T>
std::optional<T> ObjectListGet(const ObjectList& list, size_t index) {
    if (index >= list.size()) return std::nullopt;
    if (const T* v = std::any_cast<T>(&list[index])) return *v;
    return std::nullopt;
}
