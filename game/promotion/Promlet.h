#pragma once
// The cross-promotion library: it downloads an enciphered promotion config and one package per promoted game
// from the content server into the persistent data folder, reads the games' window animations, rotates
// through promoted games that are not installed, and builds the window promotion and the full-screen playable
// promotion, whose clicks go back to the host through its handlers.
//
// Threads: Init, every query and every scene object belong to the main thread. One download worker and one
// read thread per run touch only files, the network and memory; the read thread fills the game lists and
// switches completely and then publishes isCanShow (release); the main thread reads nothing of them before it
// saw isCanShow true (acquire).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/platform/http_client.h"

class Promlet {
public:
    enum LogLevel { LogLevel_Close = 0, LogLevel_Debug = 1 };
    using OnPromletClick = std::function<void(const std::string& name, const std::string& iosAppID)>;
    using IsInstallApp = std::function<int(const std::string& packagename)>;

    struct SkeletonAsset {
        int index = 0;
        std::string skeletonName;
        std::string skeletonJson;
        std::string skeletonAtlas;
        std::vector<std::uint8_t> skeletonTexture;
        int awaysShow = 0;
    };

    // One package download. Shared between the worker and the response handler, so neither outlives it.
    struct RequestState {
        std::shared_ptr<eng::HttpTask> request;
        std::string fileName;
        std::vector<std::uint8_t> stream;
        std::atomic<bool> isFinish{false};
        // Set instead of isFinish by a failed answer, which no wait would mend.
        std::atomic<bool> isFailed{false};
    };

    // Where a run's sync stands (tests and logs).
    enum class SyncState { NotStarted, Running, Failed, Synced, Ready, NotReady };

    // The content server's host ("host" or "host:port"; build setting DUDIRUZ_PROMLET_HOST, --promlet-host);
    // empty: no server, so no promotion.
    static std::string ContentHost;
    // The key the content server enciphers with (build setting DUDIRUZ_PROMLET_KEY).
    static std::string ContentKey;

    Promlet();
    ~Promlet();  // stops and joins the worker and the read thread
    Promlet(const Promlet&) = delete;
    Promlet& operator=(const Promlet&) = delete;

    static Promlet& GetInstance();

    // Builds the canvas, starts the download worker, restores the rotation positions.
    void Init(bool isIOS);
    bool IsCanShow() const { return isCanShow.load(std::memory_order_acquire); }
    SyncState syncState() const { return syncState_.load(std::memory_order_acquire); }
    // Waits for the worker and the read thread to end (tests).
    void JoinThreads();

    // Window promotion.
    eng::GameObject* GetWindowGame(bool ifRefresh);
    std::string GetCurrentGameName(bool isWindow) const;
    std::string GetCurrentGameNameOrigin(int index) const;
    std::string GetCurrentGameFiledStringValue(int index, const std::string& key) const;
    void RefreshNextWindowIndex();
    void InitIsInstallApp();
    void CreateWindowGame();
    void RefreshWindowGame();
    void ForeceClickWindowGame();

    // Playable promotion.
    bool IsFullScreenCanShow();
    void Show();
    void Hide();
    void HideAndRefresh();
    void RefreshNextFullIndex();
    void ForceClickGame();
    void CallCloseDelegate();
    void OnPlayableClick(const std::string& appID);
    void OnPlayableClose(const std::string& msg);

    // Sync steps (public for tests).
    static std::optional<std::vector<std::uint8_t>> DecryptStream(const std::vector<std::uint8_t>& stream,
                                                                 const std::string& key);
    bool SaveZip(const std::string& folderName, std::vector<std::uint8_t> stream, const std::string& password);
    bool LoadConfig(const std::string& fileName);
    bool LoadGameFiles();
    // The game's folder holds its files and each of them reads (skeleton, atlas, images).
    bool GameFilesIntact(const nlohmann::json& entry) const;
    // "a,b" of the rotation file into the two positions.
    static std::pair<int, int> ParseAwaysShow(const std::optional<std::string>& text);

    LogLevel logLevel = LogLevel_Close;
    OnPromletClick windowGameClick, gameClick, gameClose;
    IsInstallApp gameIsInstallApp;

    eng::Ref<eng::GameObject> windowObj, promletCanvasObj, playableObj;
    std::vector<nlohmann::json> listGame;
    std::vector<bool> listIsInstallApp;
    std::vector<SkeletonAsset> listSkeletonAssets;
    bool openSmall = false, openFullScreen = false;
    std::atomic<bool> isCanShow{false};
    bool isInitIsInstallApp = false, isFirstShowFull = true;
    int currentWindowIndex = -1, currentFullIndex = -1;
    bool isPlatformIOS = false;
    std::string strHttpUrl;
    std::string animationName = "animation", shaderName = "Promlet";
    eng::Vec2 resolution{1080.0f, 1920.0f};
    std::string rootPath;
    std::string strAwaysShowIndexFile = "/awaysshow.txt";
    std::string strKey;

    // Bounds of a sync (fields so that tests can shorten them).
    int configTimeoutMs = 10000;
    int packageTimeLimitMs = 30000;
    std::size_t maxConfigBytes = 1u << 20;
    std::size_t maxPackageBytes = 32u << 20;
    std::size_t maxZipEntries = 1000;
    std::uint64_t maxUnpackedBytes = 64ull << 20;

private:
    void ThreadDownloadAsync();
    void DownloadFileAsync(eng::HttpClient& client, std::vector<std::shared_ptr<RequestState>>& requests,
                           const std::string& strName, int version);
    // A package's response, on the client's thread: the body into the request's state, then its finished flag.
    static void RespCallback(RequestState& state, const std::string& name, const eng::HttpResponse& r);
    void ThreadReadFile();
    // The rotation step from `position`; rewrites the rotation file.
    int NextIndex(int position, bool needPlayable);
    void Debug(const std::string& text) const;
    bool PositionValid(int position) const;
    std::string PackageId(const nlohmann::json& entry) const;
    bool PreparePlayable(const std::string& path);
    void BuildCanvas();

    std::atomic<SyncState> syncState_{SyncState::NotStarted};
    std::atomic<bool> stop_{false};
    std::thread worker_, reader_;
    std::mutex threadsMutex_;
};
