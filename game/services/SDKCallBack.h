#pragma once
// The receiver of the native SDK's answers on the scene object "SDKCallBack": it routes rewarded-video
// results to the page of their source, restarts the interstitial cooldown, closes the ad-break page when
// an interstitial shows, hands picked album files to the photo import and the consent dialog message
// to the consent flow, which sets the run's consent flags and analyses the stored consent string.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/core.h"

class SDKCallBack : public eng::Component {
public:
    void Awake() override;

    void AwardVideoSuccessCallBack(const std::string& tag);
    void AwardVideoUnSuccessCallBack(const std::string& tag);
    void BigADShowCallBack();
    void BigADHideCallBack();
    void OnAdClickCallBack() {}
    void FetchBigAdSuccessCallBack() {}
    void FetchBigAdFailedCallBack() {}
    void albumCallBack(const std::string& url);
    void OnGDPRShowDialogCallBack(const std::string& str);
    // The consent dialog message "shouldshow#privacyUrl#vendorUrl": 0 when consent is final and given,
    // 1 when the game's consent page is needed (any other decimal integer), nothing when the message has
    // not exactly three fields. A first field that is not a decimal integer counts as 0.
    static std::optional<int> ParseGDPRDialogMessage(const std::string& str);

    // The pages that receive results register here when they are built; a result for a source whose page
    // is not there is dropped with a log line.
    using ResultHandler = std::function<void(bool watched)>;
    static void SetRewardReceiver(int source, ResultHandler handler);
    static void SetAlbumReceiver(std::function<void(const std::string&)> handler);

    static void RegisterType();
};
