/*
 * Numbers objects from 1 upwards; the atomic counter keeps ids distinct across threads.
 */
#include "engine/core/object.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<int64_t> nextId{1};
}

Object::Object() : id_(nextId.fetch_add(1)) {}

}  // namespace eng
