#pragma once
// A small open-addressed table for hot lookups: linear probing in a power-of-two array kept at most half
// full, so that a key is found in a probe or two and a miss stops at the first free slot.
//
// Rules:
// - Each slot says whether it is taken, so every key can be stored, Key{} (0, null) included.
// - `Hash` maps a key to a number whose low bits pick the first slot; keys compare with ==.
// - Entries are never removed; the array doubles before it would become more than half full.
// - A value reference from `at` holds until the next `at` that adds a key.
#include <cstddef>
#include <vector>

namespace eng {

template <class Key, class Value, class Hash, std::size_t InitialSlots = 64>
class OpenTable {
    static_assert(InitialSlots >= 2 && (InitialSlots & (InitialSlots - 1)) == 0, "a power of two");

public:
    // The value kept for `key`, or null.
    const Value* find(const Key& key) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash{}(key) & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (!s.used) return nullptr;
            if (s.key == key) return &s.value;
        }
    }

    // The value kept for `key`, added as Value{} when it was not there (`fresh` says so).
    Value& at(const Key& key, bool& fresh) {
        if (2 * (count_ + 1) > slots_.size()) grow();
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = Hash{}(key) & mask;
        while (slots_[i].used && !(slots_[i].key == key))
            i = (i + 1) & mask;
        Slot& s = slots_[i];
        fresh = !s.used;
        if (fresh) {
            s = Slot{key, Value{}, true};
            ++count_;
        }
        return s.value;
    }
    void put(const Key& key, const Value& value) {
        bool fresh = false;
        at(key, fresh) = value;
    }

    std::size_t size() const { return count_; }
    std::size_t slotCount() const { return slots_.size(); }

private:
    struct Slot {
        Key key{};
        Value value{};
        bool used = false;
    };

    // Rare, and kept out of line so that the lookups around a table stay small enough to inline.
    [[gnu::noinline]] void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        // Keys are distinct: each goes to the first free slot from its own.
        for (const Slot& s : old) {
            if (!s.used) continue;
            std::size_t i = Hash{}(s.key) & mask;
            while (slots_[i].used)
                i = (i + 1) & mask;
            slots_[i] = s;
        }
    }

    std::vector<Slot> slots_ = std::vector<Slot>(InitialSlots);
    std::size_t count_ = 0;
};

}  // namespace eng
