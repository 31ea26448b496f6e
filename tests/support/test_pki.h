#pragma once
// A certificate authority and a server certificate for 127.0.0.1 signed by it, made at test time and
// written as PEM files, for HTTPS servers on the loopback.
#include <filesystem>
#include <string>

namespace testing_support {

struct TestPki {
    std::string caFile, certFile, keyFile;
};

// The server certificate: signed by the CA and valid now, past its end, or signed by its own key.
enum class ServerCert { Sound, Expired, SelfSigned };

TestPki makeTestPki(const std::filesystem::path& dir, ServerCert kind = ServerCert::Sound);

}  // namespace testing_support
