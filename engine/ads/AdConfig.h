#pragma once
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "engine/ads/AdFormats.h"
#include "engine/ads/Consent.h"

namespace dh {

using AdValue = std::variant<int, double, bool, std::string>;
using AdEventParams = std::map<std::string, AdValue>;

// How the game has configured the service; the settings take effect from the next load or show.
struct AdConfig {
    AdLogLevel logLevel = AdLogLevel::None;
    bool testing = false;
    bool useSafeArea = false;
    std::string userId;
    std::map<std::string, AdValue> customFilters;
    std::map<std::string, std::string> extraData;
    int leftBannerRotation = -90;
    int rightBannerRotation = 90;
    bool smartBanners = false;
    bool tabletBanners = false;
    bool bannerAnimation = false;
    bool locationTracking = true;
    bool muteVideosIfCallsMuted = false;
    bool childDirectedTreatment = false;
    AdFormats loadedEventOnPrecache = 0;  // formats whose precache loads raise the loaded event
    AdFormats autoCache = kAllAdFormats;
    std::map<std::string, AdFormats> disabledNetworks;
    std::optional<Consent> consent;  // as last handed over by the game
};

}  // namespace dh
