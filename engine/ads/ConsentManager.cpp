/*
 * Holds the user's answer to the consent form, keeps it in the preferences when told to, and
 * reports what happens as queued events. An answer travels from ConsentForm::Close to
 * ConsentManager::Answer, which settles the zone, status and vendors, stores them and returns the
 * snapshot that goes into the closed event. Choose the storage before the user answers, because
 * Answer writes nothing while the storage is None.
 */
#include "engine/ads/ConsentManager.h"

#include <algorithm>
#include <sstream>

#include "engine/ads/AppKey.h"
#include "engine/platform/Preferences.h"

namespace dh {

namespace {
const std::string kStatusKey = "ads.consent.status";
const std::string kZoneKey = "ads.consent.zone";
const std::string kVendorsKey = "ads.consent.vendors";

// Builds the stored vendor list, such as "a,b". Split undoes it, so an entry must not contain a
// comma itself.
std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ",") + p;
    return out;
}

// Empty pieces are dropped, so an empty text gives no vendors rather than one nameless vendor.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}
}  // namespace

ConsentManager::ConsentManager(std::shared_ptr<AdEventQueue> queue, Preferences* prefs)
    : queue_(std::move(queue)), prefs_(prefs) {}

void ConsentManager::RequestConsentInfoUpdate(const std::string& appKey) {
    if (!IsValidAppKey(appKey)) {
        queue_->Post([](AdEvents& e) {
            e.consentInfoUpdateFailed.Raise({"the application key is not 48 lowercase hexadecimal characters", 1});
        });
        return;
    }
    known_ = true;
    // Only an unknown zone takes the assumed one, so a zone loaded from the preferences survives
    // the update.
    if (zone_ == ConsentZone::Unknown) zone_ = assumedZone_;
    // The event carries the consent as it stood at the request, whatever changes before the event
    // is raised.
    Consent consent = Current();
    queue_->Post([consent](AdEvents& e) { e.consentInfoUpdated.Raise(consent); });
}

void ConsentManager::SetStorage(ConsentStorage storage) {
    storage_ = storage;
    if (storage_ == ConsentStorage::SharedPreferences) LoadStored();
}

ConsentShouldShow ConsentManager::ShouldShowConsentDialog() const {
    if (!known_) return ConsentShouldShow::Unknown;
    // A dialog is due only in a regulated zone without an answer: Gdpr with status Unknown gives
    // True, while Gdpr with Personalized, or zone None, gives False.
    bool regulated = zone_ == ConsentZone::Gdpr || zone_ == ConsentZone::Ccpa;
    return regulated && status_ == ConsentStatus::Unknown ? ConsentShouldShow::True : ConsentShouldShow::False;
}

std::optional<Consent> ConsentManager::GetConsent() const {
    if (!known_) return std::nullopt;
    return Current();
}

void ConsentManager::SetCustomVendor(ConsentVendor vendor) {
    // Vendors are unique by bundle; setting one again replaces the old entry and moves it to the
    // end.
    std::erase_if(vendors_, [&](const ConsentVendor& v) { return v.bundle == vendor.bundle; });
    vendors_.push_back(std::move(vendor));
}

std::optional<ConsentVendor> ConsentManager::GetCustomVendor(const std::string& bundle) const {
    for (const auto& v : vendors_)
        if (v.bundle == bundle) return v;
    return std::nullopt;
}

Consent ConsentManager::Answer(ConsentStatus status) {
    known_ = true;
    if (zone_ == ConsentZone::Unknown) zone_ = assumedZone_;
    status_ = status;
    // The answer covers the vendors the form asked about.
    consentedVendors_.clear();
    // A refusal leaves the list empty, so vendors consented to earlier do not linger.
    if (status != ConsentStatus::NonPersonalized)
        for (const auto& v : vendors_) consentedVendors_.push_back(v.bundle);
    Store();
    return Current();
}

// Personalized (3) in zone Gdpr (2) with two vendors gives the record "DH1.32.2".
Consent ConsentManager::Current() const {
    Consent c;
    c.status = status_;
    c.zone = zone_;
    c.vendors = consentedVendors_;
    // The offline service's own compact record: version, status, zone, vendor count.
    c.iabConsentString = "DH1." + std::to_string(static_cast<int>(status_)) + std::to_string(static_cast<int>(zone_)) +
                         "." + std::to_string(consentedVendors_.size());
    return c;
}

void ConsentManager::Store() {
    if (storage_ != ConsentStorage::SharedPreferences || !prefs_) return;
    // The enums are stored as numbers, so reordering their values would change the meaning of
    // saved records. LoadStored takes the presence of the status key as the sign that a record
    // exists.
    prefs_->SetInt(kStatusKey, static_cast<int>(status_));
    prefs_->SetInt(kZoneKey, static_cast<int>(zone_));
    prefs_->SetString(kVendorsKey, Join(consentedVendors_));
    prefs_->Save();
}

void ConsentManager::LoadStored() {
    if (!prefs_ || !prefs_->HasKey(kStatusKey)) return;
    int status = prefs_->GetInt(kStatusKey, 0);
    int zone = prefs_->GetInt(kZoneKey, 0);
    // A value this build does not know is no answer at all.
    if (status < 0 || status > static_cast<int>(ConsentStatus::Personalized)) return;
    // Both numbers are checked before a field is assigned, so a bad record leaves the current
    // state untouched.
    if (zone < 0 || zone > static_cast<int>(ConsentZone::Ccpa)) return;
    status_ = static_cast<ConsentStatus>(status);
    zone_ = static_cast<ConsentZone>(zone);
    consentedVendors_ = Split(prefs_->GetString(kVendorsKey, ""));
    known_ = true;
}

ConsentForm::ConsentForm(std::shared_ptr<ConsentManager> manager, std::shared_ptr<AdEventQueue> queue)
    : manager_(std::move(manager)), queue_(std::move(queue)) {}

void ConsentForm::Load() {
    loaded_ = true;
    queue_->Post([](AdEvents& e) { e.consentFormLoaded.Raise(); });
}

void ConsentForm::Show() {
    if (!loaded_) {
        queue_->Post([](AdEvents& e) { e.consentFormFailed.Raise({"the consent form is not loaded", 2}); });
        return;
    }
    // Showing an open form again does nothing, so each opening posts one opened event.
    if (showing_) return;
    showing_ = true;
    queue_->Post([](AdEvents& e) { e.consentFormOpened.Raise(); });
}

bool ConsentForm::Close(ConsentStatus answer) {
    if (!showing_) return false;
    showing_ = false;
    Consent consent = manager_->Answer(answer);
    queue_->Post([consent](AdEvents& e) { e.consentFormClosed.Raise(consent); });
    return true;
}

}  // namespace dh
