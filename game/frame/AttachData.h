#pragma once
// A component that carries one object of any type for another script. Reading it as another type
// than the one stored gives nothing.
#include <any>
#include <optional>

#include "engine/core/core.h"

class AttachData : public eng::Component {
public:
    static constexpr const char* kTypeName = "AttachData";

    template <class T>
    void SetData(T value) {
        data = std::move(value);
    }
    template <class T>
    std::optional<T> GetData() const {
        if (const T* v = std::any_cast<T>(&data)) return *v;
        return std::nullopt;
    }

    std::any data;
};
