/*
 * Declares a reader and a writer for text lines, each owning its stream through a unique_ptr. The
 * reader works the same on a file or on a string in memory, and the writer works on files. Open
 * first, then read or write; the stream is released by close or by the destructor.
 */
#pragma once
// Older line-based text files below the data folder (paths through CUtilStr::fMakeFullPathFileName).
// Files are read and written as UTF-8; the encoding arguments are kept for callers and not used.
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "game/frame/ObjectList.h"

namespace io {

struct FileInfo {
    std::string fullName;
    // Asks the file system at each call, so the value follows a file that is still growing.
    std::int64_t Length() const;
};

class CTextFileReader {
public:
    ~CTextFileReader() { close(); }
    static std::unique_ptr<CTextFileReader> create() { return std::make_unique<CTextFileReader>(); }
    static std::unique_ptr<CTextFileReader> createFromFile(const std::string& path, const std::string& encoding = "");
    static std::unique_ptr<CTextFileReader> createFromText(const std::string& text, const std::string& encoding,
                                                           const std::string& pathName);

    bool openFromFile(const std::string& path, const std::string& encoding = "");
    bool openFromText(const std::string& text, const std::string& encoding = "");
    // False at the end or when nothing is open, with line emptied; an empty line in the text gives
    // true.
    bool readText(std::string& line);
    void skipLine();
    bool isEof() const;
    bool isValid() const { return mpReader != nullptr; }
    void seekToBegin(std::int64_t position = 0);
    void seekToEnd();
    // Drops the stream but keeps mpInfo, so PathFileName and FileSize still answer after closing.
    void close() { mpReader.reset(); }

    std::int64_t Position() const;
    // A reader made from text has no mpInfo and reports the name given to createFromText.
    std::string PathFileName() const { return mpInfo ? mpInfo->fullName : mSzPathFile; }
    std::int64_t FileSize() const { return mpInfo ? mpInfo->Length() : 0; }

    std::optional<FileInfo> mpInfo;
    std::string mSzPathFile;
    // The base class pointer lets file and string streams share the reading code.
    std::unique_ptr<std::istream> mpReader;
};

class CTextFileWriter {
public:
    ~CTextFileWriter() { close(); }
    static std::unique_ptr<CTextFileWriter> create() { return std::make_unique<CTextFileWriter>(); }
    static std::unique_ptr<CTextFileWriter> createFromFile(const std::string& path, bool append,
                                                           const std::string& encoding = "");

    bool openFromFile(const std::string& path, bool append, const std::string& encoding = "");
    void appendText(const std::string& text);
    void writeText(const std::string& text);
    // "{0}", "{1}", ... take the arguments in order.
    void writeText(const std::string& format, const ObjectList& arguments);
    // Unlike the reader's close, this forgets the path too.
    void close();

    std::string PathFileName() const { return mpInfo ? mpInfo->fullName : std::string(); }
    std::int64_t FileSize() const { return mpInfo ? mpInfo->Length() : 0; }

    std::optional<FileInfo> mpInfo;
    std::unique_ptr<std::ofstream> mpWriter;
};

}  // namespace io
