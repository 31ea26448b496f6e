/*
 * Runs downloads with a cap on how many are under way, holding the rest in a first-come line. Each
 * request becomes a packet in a map, and its index is the handle for retries and lookups.
 * StartDownload sends a packet or puts it in line, and OnFinished frees the slot, sends waiting
 * packets and then reports to the caller. running_ must match the number of packets marked as
 * running, so flag and count change together.
 */
#include "game/state/WWWDownload.h"

#include <algorithm>

#include "engine/core/log.h"

namespace {

// Log lines name the address without its query, which may carry tokens.
std::string Loggable(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

}  // namespace

std::shared_ptr<DownloadPacket> WWWDownload::MakePacket(const std::string& url, DownloadCB callback, int32_t extraId) {
    auto packet = std::make_shared<DownloadPacket>();
    packet->url = url;
    packet->downloadCB = std::move(callback);
    packet->resType = DownloadPacket::textureRes;
    packet->index = CurIndex++;
    packet->retryTimes = 0;
    packet->addtionId = extraId;
    // The entry stays after the download finishes, so Retry can find it by index.
    downloadPacketList[packet->index] = packet;
    return packet;
}

int32_t WWWDownload::AddDownloadProgress(const std::string& url, DownloadCB callback, int32_t extraId) {
    std::shared_ptr<DownloadPacket> packet = MakePacket(url, std::move(callback), extraId);
    StartDownload(packet);
    return packet->index;
}

// Nothing is sent until Retry or RetryNoAddTime is called with the returned index; the latter
// leaves the retry count at 0.
int32_t WWWDownload::AddPausedDownload(const std::string& url, DownloadCB callback, int32_t extraId) {
    return MakePacket(url, std::move(callback), extraId)->index;
}

void WWWDownload::Retry(int32_t index) {
    auto it = downloadPacketList.find(index);
    if (it == downloadPacketList.end()) {
        eng::Log::warning("WWWDownload::Retry: no download " + std::to_string(index));
        return;
    }
    it->second->retryTimes += 1;
    StartDownload(it->second);
}

void WWWDownload::RetryNoAddTime(int32_t index) {
    auto it = downloadPacketList.find(index);
    if (it == downloadPacketList.end()) {
        eng::Log::warning("WWWDownload::RetryNoAddTime: no download " + std::to_string(index));
        return;
    }
    StartDownload(it->second);
}

DownloadPacket* WWWDownload::GetPacket(int32_t index) const {
    auto it = downloadPacketList.find(index);
    return it == downloadPacketList.end() ? nullptr : it->second.get();
}

void WWWDownload::StartDownload(const std::shared_ptr<DownloadPacket>& packet) {
    // Whatever this packet still has under way is superseded.
    ++packet->generation_;
    if (packet->isRunning_) {
        // Flag and count are settled before the cancel, so an answer it triggers is ignored by
        // OnFinished and the slot is not freed twice.
        packet->isRunning_ = false;
        --running_;
        if (packet->request) packet->request->cancel();
    }
    packet->request.reset();
    if (packet->isWaiting_) return;  // keeps its place in the line
    // The floor of 1 keeps the line moving when MaxRunning is 0 or negative. A packet restarted
    // while running has just freed its own slot, so with 3 of 3 running it drops to 2 and is
    // normally sent again ahead of the line.
    if (running_ < std::max(1, MaxRunning)) {
        Send(packet);
    } else {
        packet->isWaiting_ = true;
        waiting_.push_back(packet);
    }
}

void WWWDownload::Send(const std::shared_ptr<DownloadPacket>& packet) {
    eng::HttpRequest request{packet->url};
    request.timeoutSeconds = TimeoutSeconds;
    request.connectTimeoutSeconds = ConnectTimeoutSeconds;
    request.maxBodyBytes = MaxBodyBytes;
    packet->isRunning_ = true;
    ++running_;
    // The copy ties the answer to this attempt, as a restart raises the packet's own number.
    const uint64_t generation = packet->generation_;
    std::weak_ptr<eng::Object> alive = weak_from_this();
    packet->request =
        eng::HttpClient::shared().get(std::move(request), [this, alive, packet, generation](const eng::HttpResponse&) {
            // The weak pointer must be locked before destroyed() is asked, since that call already
            // uses this object.
            auto self = alive.lock();
            if (!self || destroyed()) return;
            OnFinished(packet, generation);
        });
}

void WWWDownload::OnFinished(const std::shared_ptr<DownloadPacket>& packet, uint64_t generation) {
    // After a restart raises the generation from 1 to 2, a late answer carrying 1 stops here and
    // leaves the new attempt's slot alone.
    if (generation != packet->generation_ || !packet->isRunning_) return;
    packet->isRunning_ = false;
    --running_;
    if (!packet->CheckIsSuccess())
        eng::Log::info("download " + std::to_string(packet->index) + " of " + Loggable(packet->url) +
                       " failed: " + packet->GetError());
    // Waiting packets take the freed slot before the callback can queue a retry behind them.
    StartWaiting();
    // Runs on failure as well as success, and last, so the callback may call Retry with the counts
    // already settled.
    if (packet->downloadCB) packet->downloadCB(packet.get());
}

void WWWDownload::StartWaiting() {
    while (running_ < std::max(1, MaxRunning) && !waiting_.empty()) {
        std::shared_ptr<DownloadPacket> next = waiting_.front();
        waiting_.pop_front();
        // Cleared before sending; otherwise a later restart would take the packet for one still in
        // line and never send it.
        next->isWaiting_ = false;
        Send(next);
    }
}

void WWWDownload::OnDestroy() {
    for (auto& [index, packet] : downloadPacketList) {
        // Raising the generation makes late answers stale, so the download callbacks do not run
        // for cancelled packets.
        ++packet->generation_;
        packet->isWaiting_ = false;
        packet->isRunning_ = false;
        if (packet->request && !packet->request->isDone()) packet->request->cancel();
    }
    waiting_.clear();
    running_ = 0;
}
