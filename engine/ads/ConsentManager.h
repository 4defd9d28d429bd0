#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdEvents.h"
#include "engine/ads/Consent.h"

namespace dh {

class Preferences;

// The service's consent manager, offline: it knows only what the user answered on the consent
// form, and keeps that answer in the preferences store once told to, so that the next run starts
// with it. Its answers to requests arrive as events between frames.
class ConsentManager {
public:
    ConsentManager(std::shared_ptr<AdEventQueue> queue, Preferences* prefs);

    // Refreshes the consent information: a consent-information-updated event with the consent,
    // or a failure event when the application key is malformed.
    void RequestConsentInfoUpdate(const std::string& appKey);
    // Choosing the preferences store brings back an answer stored by an earlier run.
    void SetStorage(ConsentStorage storage);
    ConsentStorage Storage() const { return storage_; }

    ConsentShouldShow ShouldShowConsentDialog() const;
    ConsentZone GetConsentZone() const { return zone_; }
    ConsentStatus GetConsentStatus() const { return status_; }
    // None until the consent information has been updated or the user has answered.
    std::optional<Consent> GetConsent() const;

    void SetCustomVendor(ConsentVendor vendor);
    std::optional<ConsentVendor> GetCustomVendor(const std::string& bundle) const;

    // The zone the offline service assumes for the user until told otherwise: the strictest.
    void SetAssumedZone(ConsentZone zone) { assumedZone_ = zone; }
    // Records the user's answer on the consent form (stored when the storage is the preferences)
    // and returns the consent it makes.
    Consent Answer(ConsentStatus status);

private:
    Consent Current() const;
    void Store();
    void LoadStored();

    std::shared_ptr<AdEventQueue> queue_;
    Preferences* prefs_;
    ConsentStorage storage_ = ConsentStorage::None;
    ConsentZone assumedZone_ = ConsentZone::Gdpr;
    ConsentZone zone_ = ConsentZone::Unknown;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool known_ = false;
    std::vector<ConsentVendor> vendors_;
    std::vector<std::string> consentedVendors_;
};

// The consent form as the offline service offers it: a model of the dialog (loaded, on screen)
// that a front-end draws and the user answers.
class ConsentForm {
public:
    ConsentForm(std::shared_ptr<ConsentManager> manager, std::shared_ptr<AdEventQueue> queue);

    // The form is part of the game, so it is ready at once: a loaded event.
    void Load();
    // Opens the loaded form (an opened event); a form not loaded raises the failure event.
    void Show();
    bool IsLoaded() const { return loaded_; }
    bool IsShowing() const { return showing_; }

    // The user's answer; closes the form (a closed event with the new consent). False when the
    // form is not on screen.
    bool Accept() { return Close(ConsentStatus::Personalized); }
    bool Decline() { return Close(ConsentStatus::NonPersonalized); }

private:
    bool Close(ConsentStatus answer);

    std::shared_ptr<ConsentManager> manager_;
    std::shared_ptr<AdEventQueue> queue_;
    bool loaded_ = false;
    bool showing_ = false;
};

}  // namespace dh
