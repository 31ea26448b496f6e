// Texts the phone's side hands the game: the consent dialog message, the stored consent string (its bits
// and the analysis of them), and the analytics id the privacy page's erase moves on.
#include "fuzz/support.h"
#include "game/services/GDPRTcfTools.h"
#include "game/services/SDKCallBack.h"
#include "game/services/WebViewTools.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Boot();
    const std::string text = fuzz::Text(data, size);
    if (const auto shouldShow = SDKCallBack::ParseGDPRDialogMessage(text))
        if (*shouldShow != 0 && *shouldShow != 1) fuzz::Fail("a consent answer other than 0 or 1");
    if (const auto bits = GDPRTcfTools::String2Unicode(text)) {
        if (bits->find_first_not_of("01") != std::string::npos) fuzz::Fail("consent bits that are not bits");
        (void)GDPRTcfTools::SendPrivacyEvent(*bits);
    }
    // The bits as they stand, so that the analysis also meets strings no decoding gives.
    (void)GDPRTcfTools::SendPrivacyEvent(text);
    (void)PrivacyWebViewTools::WebViewTools::NextDeletedDistinctId(text);
    return 0;
}
