#pragma once
// An older text cipher: AES-256 in CBC mode with PKCS#7 padding over the text's UTF-8 bytes, written
// as base64. Its key and IV are settings of the build with fixed values that ship with the program,
// so it hides nothing from anyone who has the program: it is no protection. Nothing in the game uses it.
#include <optional>
#include <string>

namespace Cryptography {

class AES {
public:
    // 32 and 16 ASCII characters; changeable for tests and tools.
    static inline std::string Key = "d7Qm2vR8xK4pL0sN6tY1wZ3cF5hJ9bGe";
    static inline std::string IV = "u3Kp8Vn1Qx6Lr4Tb";

    // Nothing when the cipher fails (a key or IV of the wrong length, bad input).
    static std::optional<std::string> AESEncrypt(const std::string& text);
    static std::optional<std::string> AESDecrypt(const std::string& text);
    // The same; with returnNull false a failure gives the empty text instead of nothing.
    static std::optional<std::string> AESEncrypt(const std::string& text, bool returnNull);
    static std::optional<std::string> AESDecrypt(const std::string& text, bool returnNull);
};

}  // namespace Cryptography
