#pragma once
// Writes a small zip archive of text files (a bundle for the loader tests).
#include <filesystem>
#include <map>
#include <string>

namespace testing_support {

// Fails the current test when the archive cannot be written.
void writeZip(const std::filesystem::path& path, const std::map<std::string, std::string>& files);

}  // namespace testing_support
