/*
 * Initializes the ad service as the component wakes, choosing test mode from a device setting, and
 * logs the outcome. Nothing else is started from the answers: OzmirAds asks the service itself
 * whether it is ready.
 */
#include "ads/OzmirAdsInitiator.h"

#include "ads/HouseAdvertScreen.h"
#include "core/Log.h"
#include "core/Runtime.h"
#include "platform/AdServiceSystem.h"
#include "platform/Application.h"

void OzmirAdsInitiator::Awake() {
  GetRuntime().GetOrAddSystem<AdServiceSystem>();
  if (HouseAdService* house = HouseAdService::Installed()) HouseAdvertScreen::Attach(*house);
  // The service gets only a weak pointer, so waiting for its answer does not keep this component
  // alive.
  auto self = std::static_pointer_cast<OzmirAdsInitiator>(shared_from_this());
  AdService::Instance().Initialize(_androidGameId, IsTestLab(),
                                   std::weak_ptr<AdInitializationListener>(self));
}

bool OzmirAdsInitiator::IsTestLab() const {
  // The platform's bridge to the system settings; any failure there reads as "not a test lab".
  std::string value;
  // The comparison is exact: "1" or "True" does not count as a test lab.
  return Application::ReadSystemSetting("firebase.test.lab", value) && value == "true";
}

void OzmirAdsInitiator::OnInitializationComplete() {
  Log::Info("Ad service initialization complete.");
}

void OzmirAdsInitiator::OnInitializationFailed(AdInitializationError error,
                                               const std::string& message) {
  Log::Info("Ad service initialization failed: " + std::string(NameOf(error)) + " - " + message);
}
