#pragma once
#include <string>
#include <vector>

namespace dh {

// Where the privacy rules that ask for the user's consent apply to the user.
enum class ConsentZone { Unknown, None, Gdpr, Ccpa };
enum class ConsentStatus { Unknown, NonPersonalized, PartlyPersonalized, Personalized };
// Whether the consent dialog should be shown; Unknown before the consent information is known.
enum class ConsentShouldShow { Unknown, True, False };
// The platform's permission to track the user across applications.
enum class ConsentAuthorization { NotDetermined, Restricted, Denied, Authorized };
// Where the consent manager keeps the user's consent between runs.
enum class ConsentStorage { None, SharedPreferences };

const char* ToString(ConsentZone zone);
const char* ToString(ConsentStatus status);
const char* ToString(ConsentShouldShow answer);
const char* ToString(ConsentAuthorization status);

// A vendor outside the service's own list that the consent form asks about.
struct ConsentVendor {
    std::string name;
    std::string bundle;  // reverse-domain identifier
    std::string policyUrl;
    std::vector<int> purposeIds;
    std::vector<int> featureIds;
    std::vector<int> legitimateInterestPurposeIds;
};

// The user's consent as the consent manager last knew it.
struct Consent {
    ConsentStatus status = ConsentStatus::Unknown;
    ConsentZone zone = ConsentZone::Unknown;
    ConsentAuthorization authorization = ConsentAuthorization::NotDetermined;
    std::string iabConsentString;
    std::vector<std::string> vendors;  // bundles of the custom vendors the consent covers

    bool HasConsentForVendor(const std::string& bundle) const;
    bool operator==(const Consent&) const = default;
};

// Why a consent request or the consent form failed.
struct ConsentError {
    std::string reason;
    int code = 0;
};

}  // namespace dh
