#pragma once
// A developer probe: a background thread that logs when key A raises its flag and ends on key S, and
// a byte file of 255 cells written from and read into a list. Nothing in the game reaches it.
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/core.h"

class Pointer : public eng::Component {
public:
    static constexpr const char* kTypeName = "Pointer";
    ~Pointer() override;

    std::vector<int> list;
    std::thread thr;
    // Shared with the thread.
    std::atomic<bool> flag{false};
    std::atomic<bool> exitFlag{false};

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Func_NoArguments();

    // Writes 255 bytes, byte i the low 8 bits of list[i] (0 past the end of the list), to
    // "1/maskData.txt" of the persistent data folder.
    bool Save() const;
    // Appends every byte of that file to the list.
    void Load();
    // Moves "maskData2.txt" of that folder over "maskData1.txt".
    bool MoveTo() const;

    static std::filesystem::path Folder();

private:
    void StopThread();
};

void RegisterPointerComponent();
