// What the settings server and the time server send: the settings text, the changed-day list, a day's
// picture list, a picture address, the daily table's lines and the Date header.
#include "fuzz/support.h"
#include "game/colouring/PngManager.h"
#include "game/state/AsyncDownLoadTimeStamp.h"
#include "game/state/NetWorManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Boot();
    const std::string text = fuzz::Text(data, size);
    (void)NetWorManager::ParseSettingText(text);
    (void)NetWorManager::ParseDayList(text);
    if (auto lines = NetWorManager::ParsePicInfoLines(text, 8, true)) {
        for (const auto& l : *lines)
            if (!NetWorManager::IsDownloadAddress(l.url)) fuzz::Fail("a server line kept an address it cannot fetch");
    }
    (void)NetWorManager::ParsePicInfoLines(text, 1, false);
    (void)PngManager::ParseDailyLine(text);
    (void)NetWorManager::ParseBoundedInt(text, -5, 5);
    (void)AsyncDownLoadTimeStamp::FormattingGMT(text);
    return 0;
}
