#pragma once
#include <string>

namespace dh {

// The kinds of advertisement the service offers. Several formats are passed together as a mask.
enum class AdFormat : unsigned {
    Interstitial = 1u << 0,
    Banner = 1u << 1,
    RewardedVideo = 1u << 2,
    Mrec = 1u << 3,
};
using AdFormats = unsigned;
constexpr AdFormats operator|(AdFormat a, AdFormat b) { return static_cast<unsigned>(a) | static_cast<unsigned>(b); }
constexpr AdFormats operator|(AdFormats a, AdFormat b) { return a | static_cast<unsigned>(b); }
constexpr AdFormats Mask(AdFormat f) { return static_cast<unsigned>(f); }
constexpr bool Has(AdFormats mask, AdFormat f) { return (mask & static_cast<unsigned>(f)) != 0; }
constexpr AdFormats kAllAdFormats = AdFormat::Interstitial | AdFormat::Banner | AdFormat::RewardedVideo | AdFormat::Mrec;
constexpr AdFormat kEveryAdFormat[] = {AdFormat::Interstitial, AdFormat::Banner, AdFormat::RewardedVideo,
                                       AdFormat::Mrec};

// How Show puts an advertisement on screen: full-screen, or a banner strip along one edge.
enum class ShowStyle { Interstitial, RewardedVideo, BannerTop, BannerBottom, BannerLeft, BannerRight };

// View position codes of the banner and medium-rectangle views. Negative values anchor the view;
// zero and above are pixel offsets from the lower-left corner of the screen.
namespace ViewPosition {
constexpr int kLow = -1;     // the left edge (horizontal) or the bottom edge (vertical)
constexpr int kCentre = -2;  // centred on that axis
constexpr int kHigh = -3;    // the right edge (horizontal) or the top edge (vertical)
}  // namespace ViewPosition

enum class AdLogLevel { None, Debug, Verbose };

// Keys of the service's audience filters.
namespace AdFilter {
inline const std::string kUserAge = "user_age";
inline const std::string kUserGender = "user_gender";
}  // namespace AdFilter

// 0 to 3, for per-format tables.
constexpr unsigned FormatIndex(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial: return 0;
        case AdFormat::Banner: return 1;
        case AdFormat::RewardedVideo: return 2;
        case AdFormat::Mrec: return 3;
    }
    return 0;
}

inline const char* FormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Banner: return "banner";
        case AdFormat::RewardedVideo: return "rewarded video";
        case AdFormat::Mrec: return "mrec";
    }
    return "?";
}

// "interstitial|banner", for logs and journals.
inline std::string FormatsText(AdFormats formats) {
    std::string out;
    for (AdFormat f : kEveryAdFormat)
        if (Has(formats, f)) out += (out.empty() ? "" : "|") + std::string(FormatName(f));
    return out.empty() ? "none" : out;
}

}  // namespace dh
