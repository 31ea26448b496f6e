/*
 * Runs one background loop steered by two atomic flags: Update sets them from key presses and the
 * loop reads them. Start launches the thread, and both OnDestroy and the destructor end and join
 * it. The file methods work apart from the thread, which never touches `list`.
 */
#include "game/colouring/Pointer.h"

#include <chrono>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/files.h"

Pointer::~Pointer() {
    StopThread();
}

std::filesystem::path Pointer::Folder() {
    return eng::DataFolders::persistent() / "1";
}

void Pointer::Start() {
    // Assigning over a joinable thread would terminate the program. A loop that has ended stays
    // joinable, so Start does not launch it again.
    if (!thr.joinable()) thr = std::thread([this] { Func_NoArguments(); });
}

void Pointer::Update() {
    if (eng::Input::GetKeyDown(eng::KeyCode::A)) flag = true;
    if (eng::Input::GetKeyDown(eng::KeyCode::S)) exitFlag = true;
}

void Pointer::OnDestroy() {
    StopThread();
}

void Pointer::StopThread() {
    // The thread reads this component: it ends before the component goes.
    exitFlag = true;
    if (thr.joinable()) thr.join();
}

void Pointer::Func_NoArguments() {
    while (!exitFlag) {
        // Reads and clears in one step, so no press is lost between the two.
        if (flag.exchange(false)) eng::Log::info("Run Func_NoArguments");
        // Thirty short sleeps make a round of about 300 ms, yet an exit is noticed after about 10
        // ms.
        for (int i = 0; i < 30 && !exitFlag; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    eng::Log::info("exit");
}

bool Pointer::Save() const {
    std::vector<std::uint8_t> bytes(255, 0);
    // A value of 300 is stored as 44.
    for (std::size_t i = 0; i < bytes.size() && i < list.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(list[i] & 0xff);
    return eng::Files::createDirectories(Folder()) && eng::Files::writeFileAtomic(Folder() / "maskData.txt", bytes);
}

void Pointer::Load() {
    const auto bytes = eng::Files::readBytes(Folder() / "maskData.txt");
    if (!bytes) return;
    for (std::uint8_t b : *bytes)
        list.push_back(b);
}

bool Pointer::MoveTo() const {
    const auto from = Folder() / "maskData2.txt";
    const auto to = Folder() / "maskData1.txt";
    return eng::Files::isFile(from) && eng::Files::replaceFile(from, to);
}

void RegisterPointerComponent() {
    eng::ComponentRegistry::add<Pointer>("Pointer").field("list", &Pointer::list);
}
