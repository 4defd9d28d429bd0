/*
 * Gives the consent enumerations their upper-case text and answers whether a vendor may rely on
 * the user's consent. The ToString overloads share no state, and each ends with a fallback for a
 * value outside its enumerators.
 */
#include "engine/ads/Consent.h"

#include <algorithm>

namespace dh {

const char* ToString(ConsentZone zone) {
    switch (zone) {
        case ConsentZone::Unknown: return "UNKNOWN";
        case ConsentZone::None: return "NONE";
        case ConsentZone::Gdpr: return "GDPR";
        case ConsentZone::Ccpa: return "CCPA";
    }
    return "UNKNOWN";
}

const char* ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "UNKNOWN";
        case ConsentStatus::NonPersonalized: return "NON_PERSONALIZED";
        case ConsentStatus::PartlyPersonalized: return "PARTLY_PERSONALIZED";
        case ConsentStatus::Personalized: return "PERSONALIZED";
    }
    return "UNKNOWN";
}

const char* ToString(ConsentShouldShow answer) {
    switch (answer) {
        case ConsentShouldShow::Unknown: return "UNKNOWN";
        case ConsentShouldShow::True: return "TRUE";
        case ConsentShouldShow::False: return "FALSE";
    }
    return "UNKNOWN";
}

const char* ToString(ConsentAuthorization status) {
    switch (status) {
        case ConsentAuthorization::NotDetermined: return "NOT_DETERMINED";
        case ConsentAuthorization::Restricted: return "RESTRICTED";
        case ConsentAuthorization::Denied: return "DENIED";
        case ConsentAuthorization::Authorized: return "AUTHORIZED";
    }
    // This enumeration has no Unknown, so the undecided state serves as the fallback.
    return "NOT_DETERMINED";
}

bool Consent::HasConsentForVendor(const std::string& bundle) const {
    // These two statuses refuse every vendor, even one that is in the list.
    if (status == ConsentStatus::NonPersonalized || status == ConsentStatus::Unknown) return false;
    // With partial or full personalisation the bundle must match an entry exactly, including case;
    // an empty list gives false.
    return std::find(vendors.begin(), vendors.end(), bundle) != vendors.end();
}

}  // namespace dh
