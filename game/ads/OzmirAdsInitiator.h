#pragma once

#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "platform/AdService.h"

class OzmirAds;

// Starts the ad service when its scene is created: in test mode on the devices of a cloud test
// lab, so that their automated runs never count as real views.
class OzmirAdsInitiator : public Component, public AdInitializationListener {
 public:
  // The game's identifier with the ad service; a setting (a 7-digit decimal number).
  std::string _androidGameId = "5820417";
  bool _enablePerPlacementMode = true;
  Ref<OzmirAds> ozmirAds;

  void Awake() override;
  // Whether the device's system setting "firebase.test.lab" is "true".
  [[nodiscard]] bool IsTestLab() const;

  void OnInitializationComplete() override;
  void OnInitializationFailed(AdInitializationError error, const std::string& message) override;
};
