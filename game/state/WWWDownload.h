#pragma once
// The download queue on the scene object "www": every HTTP download of the game but network time.
// Each download is a DownloadPacket under a running index that is never reused; packets stay for the
// whole run. The queue itself never retries: retry policies belong to its callers.
//
// Rules:
// - At most MaxRunning requests are under way at once; further ones wait in the order they came and
//   start as slots free up. A packet that waits reads as not successful with no text.
// - Every request has a time-out and a body size limit (the settings below); hitting either is a
//   failed request that the caller may retry.
// - Retrying a packet whose request is still under way drops that request: only the answer of the
//   latest request reaches the callback.
// - Callbacks run on the main thread, from the frame's HTTP poll.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "game/state/DownloadPacket.h"

class WWWDownload : public eng::Component {
public:
    // Settings (tests and the command line may change them).
    static inline int MaxRunning = 4;
    static inline double TimeoutSeconds = 20;
    static inline double ConnectTimeoutSeconds = 10;
    static inline std::size_t MaxBodyBytes = std::size_t{4} << 20;

    WWWDownload() = default;

    int32_t CurIndex = 0;
    std::map<int32_t, std::shared_ptr<DownloadPacket>> downloadPacketList;

    // Queues a download of `url` and returns its index; `callback` may be empty.
    int32_t AddDownloadProgress(const std::string& url, DownloadCB callback, int32_t extraId);
    // The same packet, not started: it runs on the first Retry or RetryNoAddTime.
    int32_t AddPausedDownload(const std::string& url, DownloadCB callback, int32_t extraId);
    // Starts the packet again and counts one retry.
    void Retry(int32_t index);
    // Starts the packet again without counting.
    void RetryNoAddTime(int32_t index);

    // Null for an index that was never given.
    DownloadPacket* GetPacket(int32_t index) const;
    int RunningCount() const { return running_; }
    int WaitingCount() const { return static_cast<int>(waiting_.size()); }

    void OnDestroy() override;

private:
    std::shared_ptr<DownloadPacket> MakePacket(const std::string& url, DownloadCB callback, int32_t extraId);
    void StartDownload(const std::shared_ptr<DownloadPacket>& packet);
    void Send(const std::shared_ptr<DownloadPacket>& packet);
    void OnFinished(const std::shared_ptr<DownloadPacket>& packet, uint64_t generation);
    void StartWaiting();

    std::deque<std::shared_ptr<DownloadPacket>> waiting_;
    int running_ = 0;
};
