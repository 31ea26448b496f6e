#pragma once
// The diagnostic log of the save thread and the boards: silent on purpose.
#include <string_view>

namespace eng {
class GameObject;
}

class DebugExtension {
public:
    template <class T>
    static void Log(const T& message) {
        (void)message;
    }
    template <class T>
    static void Log(const T& message, const eng::GameObject* context) {
        (void)message;
        (void)context;
    }
};
