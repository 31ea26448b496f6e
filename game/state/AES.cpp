/*
 * Runs OpenSSL's AES-256-CBC over a text and carries the encrypted bytes as base64. Encrypting
 * ciphers first and encodes last; decrypting goes the other way, and both share one helper. A
 * failure at any step comes back as an empty optional, which the two-argument forms can turn into
 * an empty text.
 */
#include "game/state/AES.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

#include "engine/codec/base64.h"

namespace Cryptography {

namespace {

std::optional<std::vector<unsigned char>> Run(const std::vector<unsigned char>& in, bool encrypt) {
    // OpenSSL gets bare pointers and reads 32 and 16 bytes whatever the strings hold, so a shorter
    // key or IV would be read past its end.
    if (AES::Key.size() != 32 || AES::IV.size() != 16) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    const auto* key = reinterpret_cast<const unsigned char*>(AES::Key.data());
    const auto* iv = reinterpret_cast<const unsigned char*>(AES::IV.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1) return std::nullopt;
    // Padding adds 1 to 16 bytes: 5 bytes become 16, and 16 become 32. The 32 spare bytes leave
    // room for that extra block.
    std::vector<unsigned char> out(in.size() + 32);
    int n = 0, tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), static_cast<int>(in.size())) != 1) return std::nullopt;
    // Writes the last block behind the n bytes already there. When decrypting, this step also
    // checks the padding, so damaged input often fails only here.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(n + tail));
    return out;
}

}  // namespace

std::optional<std::string> AES::AESEncrypt(const std::string& text) {
    auto out = Run(std::vector<unsigned char>(text.begin(), text.end()), true);
    if (!out) return std::nullopt;
    return eng::codec::encodeBase64(std::span<const std::uint8_t>(out->data(), out->size()));
}

std::optional<std::string> AES::AESDecrypt(const std::string& text) {
    auto bytes = eng::codec::decodeBase64(text);
    if (!bytes) return std::nullopt;
    auto out = Run(std::vector<unsigned char>(bytes->begin(), bytes->end()), false);
    if (!out) return std::nullopt;
    return std::string(out->begin(), out->end());
}

std::optional<std::string> AES::AESEncrypt(const std::string& text, bool returnNull) {
    auto r = AESEncrypt(text);
    if (!r && !returnNull) return std::string();
    return r;
}

std::optional<std::string> AES::AESDecrypt(const std::string& text, bool returnNull) {
    auto r = AESDecrypt(text);
    // With returnNull false, a failure and a correctly decrypted empty text look the same.
    if (!r && !returnNull) return std::string();
    return r;
}

}  // namespace Cryptography
