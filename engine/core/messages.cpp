/*
 * Keeps one process-wide queue behind one mutex: posting appends to it, and taking empties it in a
 * single step, so a message is delivered in one batch only.
 */
#include "engine/core/messages.h"

#include <mutex>

namespace eng {
namespace {

std::mutex& queueMutex() {
    static std::mutex m;
    return m;
}

std::vector<NativeMessage>& queue() {
    static std::vector<NativeMessage> q;
    return q;
}

}  // namespace

void postNativeMessage(std::string object, std::string method, std::string argument) {
    std::lock_guard<std::mutex> lock(queueMutex());
    queue().push_back({std::move(object), std::move(method), std::move(argument)});
}

std::vector<NativeMessage> takeNativeMessages() {
    std::lock_guard<std::mutex> lock(queueMutex());
    std::vector<NativeMessage> out;
    // Swapping leaves the shared queue empty without copying strings under the lock.
    out.swap(queue());
    return out;
}

}  // namespace eng
