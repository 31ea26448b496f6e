/*
 * Checks a hash table that grows as it fills, by putting keys in and looking them up again.
 * fillAndCheck does the common work, once with a hash that spreads the keys and once with one that
 * makes them all collide. The last test covers the key that free slots also hold.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/open_table.h"

namespace {

struct Spread {
    std::size_t operator()(std::uint32_t k) const { return k * 0x9E3779B1u >> 8; }
};
// Every key starts at the last slot: each probe runs past all the keys before it and wraps around.
struct AllInLastSlot {
    template <class K>
    std::size_t operator()(const K&) const {
        return ~std::size_t{0};
    }
};

template <class Table>
void fillAndCheck(Table& t, std::uint32_t n) {
    for (std::uint32_t k = 0; k < n; ++k) {
        bool fresh = false;
        // The value wraps at 256, so the key 300 * 7 holds 44.
        t.at(k * 7, fresh) = static_cast<std::uint8_t>(k);
        ASSERT_TRUE(fresh) << k;
    }
    EXPECT_EQ(t.size(), n);
    EXPECT_LE(2 * t.size(), t.slotCount()) << "kept at most half full";
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::uint8_t* v = t.find(k * 7);
        ASSERT_NE(v, nullptr) << k;
        EXPECT_EQ(*v, static_cast<std::uint8_t>(k)) << k;
        bool fresh = true;
        EXPECT_EQ(t.at(k * 7, fresh), static_cast<std::uint8_t>(k));
        EXPECT_FALSE(fresh) << k;
    }
    EXPECT_EQ(t.size(), n) << "looking up adds nothing";
    // k * 7 + 1 leaves remainder 1 when divided by 7, so it was never inserted.
    for (std::uint32_t k = 0; k < n; ++k)
        EXPECT_EQ(t.find(k * 7 + 1), nullptr) << k;
}

TEST(OpenTable, GrowsAndKeepsEveryEntry) {
    eng::OpenTable<std::uint32_t, std::uint8_t, Spread, 4> t;
    EXPECT_EQ(t.slotCount(), 4u);
    fillAndCheck(t, 1000);
    // 1000 entries need at least 2000 slots to stay half full, so 1024 would be too few.
    EXPECT_EQ(t.slotCount(), 2048u);
}

TEST(OpenTable, ProbesPastCollisionsAndWrapsAround) {
    eng::OpenTable<std::uint32_t, std::uint8_t, AllInLastSlot, 8> t;
    fillAndCheck(t, 40);
}

// Free slots hold Key{} too: a key of 0 (black, a null pointer) is one like any other.
TEST(OpenTable, TheEmptyKeyIsAKeyLikeAnyOther) {
    eng::OpenTable<std::uint32_t, std::uint8_t, Spread> t;
    EXPECT_EQ(t.find(0), nullptr);
    t.put(5, 50);
    EXPECT_EQ(t.find(0), nullptr) << "a free slot is not the key 0";
    t.put(0, 9);
    ASSERT_NE(t.find(0), nullptr);
    EXPECT_EQ(*t.find(0), 9);
    t.put(0, 10);
    EXPECT_EQ(*t.find(0), 10);
    EXPECT_EQ(t.size(), 2u);

    eng::OpenTable<const int*, bool, AllInLastSlot> p;
    const int x = 0;
    p.put(&x, true);
    // The probe passes &x and stops at a free slot, whose stored key is null as well; that must
    // not count as a match.
    EXPECT_EQ(p.find(nullptr), nullptr);
    p.put(nullptr, false);
    ASSERT_NE(p.find(nullptr), nullptr);
    EXPECT_FALSE(*p.find(nullptr));
    EXPECT_TRUE(*p.find(&x));
}

}  // namespace
