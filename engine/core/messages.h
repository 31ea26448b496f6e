#pragma once
// The channel for native messages to scene objects: object name, method name, one string.
// Any thread may post; the world delivers the queue in step 2 of the next frame to the handlers
// that the named object's components registered (Component::registerMessageHandler).
#include <string>
#include <vector>

namespace eng {

struct NativeMessage {
    std::string object;
    std::string method;
    std::string argument;
};

// `object` is a root-level object name as the native side knows it, or a full name ("Root/child") for a nested one.
void postNativeMessage(std::string object, std::string method, std::string argument);

// Takes every queued message, oldest first (used by the world).
std::vector<NativeMessage> takeNativeMessages();

}  // namespace eng
