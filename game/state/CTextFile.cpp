/*
 * Reads and writes text line by line over standard streams. Both classes hold the stream in a
 * pointer whose null state means closed, so calls on a closed object return an empty result or do
 * nothing. Opening replaces the stream, and the create functions wrap construction and opening in
 * one call.
 */
#include "game/state/CTextFile.h"

#include <filesystem>

#include "game/state/CUtilStr.h"
#include "game/state/LocalizationManager.h"

namespace io {

std::int64_t FileInfo::Length() const {
    // The error_code overload does not throw; a file that cannot be measured counts as 0 bytes,
    // like an empty one.
    std::error_code ec;
    const auto n = std::filesystem::file_size(fullName, ec);
    return ec ? 0 : static_cast<std::int64_t>(n);
}

std::unique_ptr<CTextFileReader> CTextFileReader::createFromFile(const std::string& path, const std::string& encoding) {
    auto r = create();
    // The result of opening is dropped: callers get a reader even on failure and must ask
    // isValid().
    r->openFromFile(path, encoding);
    return r;
}

std::unique_ptr<CTextFileReader> CTextFileReader::createFromText(const std::string& text, const std::string& encoding,
                                                                 const std::string& pathName) {
    auto r = create();
    r->mSzPathFile = pathName;
    r->openFromText(text, encoding);
    return r;
}

bool CTextFileReader::openFromFile(const std::string& path, const std::string&) {
    close();
    const std::string full = CUtilStr::fMakeFullPathFileName(path);
    if (!mpInfo || mpInfo->fullName != full) mpInfo = FileInfo{full};
    // Binary mode keeps line ends and byte positions as they are in the file.
    auto in = std::make_unique<std::ifstream>(full, std::ios::binary);
    if (!*in) {
        mpInfo.reset();
        return false;
    }
    mpReader = std::move(in);
    return true;
}

bool CTextFileReader::openFromText(const std::string& text, const std::string&) {
    close();
    mpReader = std::make_unique<std::istringstream>(text);
    return true;
}

bool CTextFileReader::readText(std::string& line) {
    line.clear();
    if (!mpReader || !std::getline(*mpReader, line)) {
        line.clear();
        return false;
    }
    // getline removes the '\n' but leaves the '\r' of a Windows line end: "abc\r\n" gives "abc".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

void CTextFileReader::skipLine() {
    std::string ignored;
    readText(ignored);
}

bool CTextFileReader::isEof() const {
    // peek looks one byte ahead, so after the last line of a file ending in '\n' this is already
    // true.
    return !mpReader || mpReader->peek() == std::char_traits<char>::eof();
}

void CTextFileReader::seekToBegin(std::int64_t position) {
    if (!mpReader) return;
    // Reading to the end leaves error flags set, and a seek on a failed stream does nothing, so
    // they are cleared first.
    mpReader->clear();
    mpReader->seekg(position, std::ios::beg);
}

void CTextFileReader::seekToEnd() {
    if (!mpReader) return;
    mpReader->clear();
    mpReader->seekg(0, std::ios::end);
}

std::int64_t CTextFileReader::Position() const {
    if (!mpReader) return 0;
    const auto p = mpReader->tellg();
    // tellg gives -1 on a failed stream; callers get 0 instead.
    return p < 0 ? 0 : static_cast<std::int64_t>(p);
}

std::unique_ptr<CTextFileWriter> CTextFileWriter::createFromFile(const std::string& path, bool append,
                                                                 const std::string& encoding) {
    auto w = create();
    w->openFromFile(path, append, encoding);
    return w;
}

bool CTextFileWriter::openFromFile(const std::string& path, bool append, const std::string&) {
    const std::string full = CUtilStr::fMakeFullPathFileName(path);
    if (mpWriter && mpInfo && mpInfo->fullName == full) {
        mpWriter->seekp(0, std::ios::beg);
        return true;
    }
    // close() also clears mpInfo, so the new record has to be set after it.
    close();
    mpInfo = FileInfo{full};
    auto out = std::make_unique<std::ofstream>(full, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    if (!*out) {
        mpInfo.reset();
        return false;
    }
    *out << std::unitbuf;
    // With unitbuf set, text is flushed after each write instead of waiting in the stream's buffer
    // until close.
    mpWriter = std::move(out);
    return true;
}

void CTextFileWriter::appendText(const std::string& text) {
    if (mpWriter) *mpWriter << text;
}

void CTextFileWriter::writeText(const std::string& text) {
    // The stream is binary, so lines end in a single '\n' on all platforms.
    if (mpWriter) *mpWriter << text << '\n';
}

void CTextFileWriter::writeText(const std::string& format, const ObjectList& arguments) {
    writeText(LocalizationManager::Format(format, arguments));
}

void CTextFileWriter::close() {
    mpWriter.reset();
    mpInfo.reset();
}

}  // namespace io
