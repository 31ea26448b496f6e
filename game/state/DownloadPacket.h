#pragma once
// One job of the download queue (WWWDownload): the address, the caller's callback and extra id, and the
// latest request. A retry replaces the request; index, address, callback and extra id stay.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/http_client.h"
#include "engine/render/texture.h"

class DownloadPacket;
// Called once per finished request of the packet, successful or not.
using DownloadCB = std::function<void(DownloadPacket*)>;

class DownloadPacket {
public:
    enum DownloadType : int32_t { stringRes = 1, textureRes = 2 };

    // A downloaded picture larger than this on either side is refused rather than decoded.
    static inline int MaxTextureSide = 2048;

    std::string url;
    DownloadCB downloadCB;
    DownloadType resType = textureRes;
    int32_t index = 0;
    std::shared_ptr<eng::HttpTask> request;
    int32_t retryTimes = 0;
    int32_t addtionId = 0;
    std::shared_ptr<eng::Texture2D> mTexture2D;

    // The latest request finished without a transport error and without an HTTP status of 400 or above.
    bool CheckIsSuccess() const;
    // The body as UTF-8 text (converted when the answer names another character set; a UTF-8 byte order
    // mark is dropped). Empty while nothing finished.
    std::string GetText() const;
    std::string GetDownloadStr() const { return GetText(); }
    const std::vector<uint8_t>& GetByte() const;
    // The latest request was refused for what it asked or got (an address that is not http or https,
    // a body over the limit): asking again gives the same.
    bool IsRefused() const;
    // Why the latest request failed; empty when it did not.
    std::string GetError() const;
    // The body decoded as PNG or JPEG, made once and then kept. Null (with a log line) when the request
    // failed or the body is not a picture within the limits, so that a bad answer never becomes one;
    // nothing is kept then, and a later successful retry can still give the picture.
    std::shared_ptr<eng::Texture2D> GetTexture();

    // The request is under way or waits for a free slot of the queue.
    bool IsBusy() const { return isRunning_ || isWaiting_; }

private:
    friend class WWWDownload;
    const eng::HttpResponse* Finished() const;

    uint64_t generation_ = 0;  // answers of a replaced request carry an older value and are dropped
    bool isRunning_ = false;
    bool isWaiting_ = false;
};
