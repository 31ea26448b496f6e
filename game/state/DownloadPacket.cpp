/*
 * Interprets the answer of a packet's latest request as bytes, text, an error message or a
 * texture. The result getters depend on the request being done and the packet not waiting for a
 * slot, so an answer from before a queued retry is not reported. Text goes through character set
 * detection and conversion, while a picture has its size checked before it is decoded and cached.
 */
#include "game/state/DownloadPacket.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/codec/image_file.h"
#include "engine/core/log.h"

namespace {

std::string Lower(std::string s) {
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The charset parameter of a Content-Type value, in lower case; empty when none is named.
std::string CharsetOf(const std::string& contentType) {
    const std::string lower = Lower(contentType);
    const size_t at = lower.find("charset=");
    if (at == std::string::npos) return {};
    // 8 is the length of "charset=". From text/html; Charset="GBK" the lowered text is cut between
    // the quotes and gives gbk.
    size_t begin = at + 8;
    if (begin < lower.size() && lower[begin] == '"') ++begin;
    size_t end = begin;
    while (end < lower.size() && lower[end] != ';' && lower[end] != '"' && lower[end] != ' ')
        ++end;
    return lower.substr(begin, end - begin);
}

// Nullopt when iconv does not know the character set, when the bytes are not valid in it, or when
// the output buffer is too small.
std::optional<std::string> ToUtf8(const std::vector<uint8_t>& bytes, const std::string& charset) {
    iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // A UTF-8 character takes up to four bytes, so 100 input bytes get a buffer of 416; the unused
    // tail is cut off after the conversion.
    std::string out(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    size_t inLeft = bytes.size();
    char* dst = out.data();
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

// GetByte returns a reference, so it needs an object that outlives the call when there is no
// answer.
const std::vector<uint8_t> kNoBytes;

}  // namespace

// The pointer leads into the request's own response, so it must not be kept after the request is
// replaced.
const eng::HttpResponse* DownloadPacket::Finished() const {
    if (!request || !request->isDone() || isWaiting_) return nullptr;
    return &request->response();
}

bool DownloadPacket::CheckIsSuccess() const {
    const eng::HttpResponse* r = Finished();
    return r && r->succeeded() && r->status < 400;
}

const std::vector<uint8_t>& DownloadPacket::GetByte() const {
    const eng::HttpResponse* r = Finished();
    return r ? r->body : kNoBytes;
}

std::string DownloadPacket::GetText() const {
    const eng::HttpResponse* r = Finished();
    if (!r) return {};
    const std::vector<uint8_t>& body = r->body;
    const std::string charset = CharsetOf(r->headers.find("Content-Type").value_or(""));
    // These names need no conversion: ASCII text is already valid UTF-8.
    if (!charset.empty() && charset != "utf-8" && charset != "utf8" && charset != "us-ascii") {
        // A failed conversion is logged and falls through to the raw bytes below, so the caller
        // still gets text.
        if (auto converted = ToUtf8(body, charset)) return *converted;
        eng::Log::warning("download " + std::to_string(index) + ": cannot read charset " + charset +
                          ", taken as UTF-8");
    }
    size_t skip = 0;
    if (body.size() >= 3 && body[0] == 0xEF && body[1] == 0xBB && body[2] == 0xBF) skip = 3;
    return std::string(body.begin() + static_cast<std::ptrdiff_t>(skip), body.end());
}

bool DownloadPacket::IsRefused() const {
    const eng::HttpResponse* r = Finished();
    return r && (r->error == eng::HttpError::InvalidRequest || r->error == eng::HttpError::TooLarge);
}

// Also empty while the packet waits, runs or has no request, so an empty result does not prove
// success; CheckIsSuccess does.
std::string DownloadPacket::GetError() const {
    if (isWaiting_) return {};
    if (!request) return {};
    if (!request->isDone()) return {};
    const eng::HttpResponse& r = request->response();
    if (!r.succeeded()) return r.errorText.empty() ? std::string("request failed") : r.errorText;
    if (r.status >= 400) return "HTTP " + std::to_string(r.status);
    return {};
}

std::shared_ptr<eng::Texture2D> DownloadPacket::GetTexture() {
    // A texture destroyed elsewhere is not handed out again but decoded anew from the body.
    if (mTexture2D && !mTexture2D->destroyed()) return mTexture2D;
    if (!CheckIsSuccess()) {
        eng::Log::warning("download " + std::to_string(index) + ": no picture, the request failed");
        return nullptr;
    }
    const std::vector<uint8_t>& body = GetByte();
    const std::optional<eng::codec::ImageSize> size = eng::codec::readImageSize(body);
    if (!size) {
        eng::Log::warning("download " + std::to_string(index) + ": the answer is not a PNG or JPEG picture");
        return nullptr;
    }
    eng::codec::ImageLimits limits;
    limits.maxSide = MaxTextureSide;
    // Checked before decoding, so a small body that declares a huge picture does not cost the
    // memory for its pixels. With the limit at 2048, a picture of 4096 x 100 is refused.
    if (!limits.allows(*size)) {
        eng::Log::warning("download " + std::to_string(index) + ": picture of " + std::to_string(size->width) + " x " +
                          std::to_string(size->height) + " refused");
        return nullptr;
    }
    auto texture = eng::Texture2D::FromImageBytes(body);
    if (!texture) {
        eng::Log::warning("download " + std::to_string(index) + ": the picture does not decode");
        return nullptr;
    }
    mTexture2D = texture;
    return mTexture2D;
}
