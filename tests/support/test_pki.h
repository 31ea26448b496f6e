#pragma once
// A certificate authority and a server certificate for 127.0.0.1 signed by it, made at test time and
// written as PEM files, for HTTPS servers on the loopback.
#include <filesystem>
#include <string>

namespace testing_support {

struct TestPki {
    std::string caFile, certFile, keyFile;
};

TestPki makeTestPki(const std::filesystem::path& dir);

}  // namespace testing_support
