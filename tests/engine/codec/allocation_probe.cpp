/*
 * Replaces the global operator new and delete with malloc and free, and notes the largest request
 * while a probe is active. The plain forms of new all end in allocate, which reads and updates two
 * process-wide atomics. Probes share this state, so their lifetimes must not overlap.
 */
#include "allocation_probe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> active{false};
std::atomic<std::size_t> largestRequest{0};

void* allocate(std::size_t size) {
    if (active.load(std::memory_order_relaxed)) {
        std::size_t seen = largestRequest.load(std::memory_order_relaxed);
        // A failed exchange reloads seen, so the loop ends once this size or a larger one is
        // stored.
        while (size > seen && !largestRequest.compare_exchange_weak(seen, size)) {
        }
    }
    // malloc(0) may return null, but operator new must not.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace codec_test {

AllocationProbe::AllocationProbe() {
    // Cleared before recording starts, so no counted request is wiped.
    largestRequest = 0;
    active = true;
}
AllocationProbe::~AllocationProbe() {
    active = false;
}
std::size_t AllocationProbe::largest() const {
    return largestRequest;
}

}  // namespace codec_test

// Every plain form is replaced together so that allocation and release always pair malloc with free.
void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
