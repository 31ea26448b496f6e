/*
 * Tests a single file name for unwanted characters and prefixes a path with the data folder.
 */
#include "game/state/CUtilStr.h"

#include "engine/platform/data_folders.h"

bool CUtilStr::isBadString(const std::string& text) {
    if (text.empty() || text == "." || text.find("..") != std::string::npos) return true;
    // unsigned char keeps UTF-8 bytes from 0x80 up from turning negative and failing the control
    // character test.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return true;
    return false;
}

std::string CUtilStr::fMakeFullPathFileName(const std::string& path) {
    return eng::DataFolders::persistent().string() + "/" + path;
}
