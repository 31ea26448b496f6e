#pragma once
// Older path helpers.
#include <string>

class CUtilStr {
public:
    // True for a name that must not become part of a file path: empty, "." or "..", holding a path
    // separator, a ".." sequence, a drive colon or a control character. Names built from anything
    // else stay inside the data folder.
    static bool isBadString(const std::string& text);
    // The data folder + "/" + path.
    static std::string fMakeFullPathFileName(const std::string& path);
};
