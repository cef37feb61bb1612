#pragma once

#include <string>

#include "ads/LocalDateTime.h"
#include "core/Component.h"
#include "core/Event.h"
#include "platform/AdService.h"

// Loads and shows the scene's two advert units: the interstitial between screens (at most one
// in 240 seconds, counted across scenes and runs through the "lastInterstitialTime" preference)
// and the rewarded advert, whose end raises OnRewardedShowCompleted.
class OzmirAds : public Component, public AdLoadListener, public AdShowListener {
 public:
  using OzmirAdsHandler = Event<>;
  static constexpr double kInterstitialCapSeconds = 240.0;
  static constexpr const char* kLastInterstitialKey = "lastInterstitialTime";

  std::string _androidAdUnitId = "Interstitial_Android";
  std::string _androidAdRewardedId = "Rewarded_Android";
  static inline OzmirAdsHandler OnRewardedShowCompleted;
  LocalDateTime lastInterstitialTime = LocalDateTime::MinValue();

  void Awake() override;

  void LoadInterstitialAd();
  void LoadRewardedAd();
  void ShowInterstitialAd();
  void ShowRewardedAd();

  // The ad service's answers.
  void OnAdLoaded(const std::string& unitId) override;
  void OnAdFailedToLoad(const std::string& unitId, AdLoadError error,
                        const std::string& message) override;
  void OnShowFailure(const std::string& unitId, AdShowError error,
                     const std::string& message) override;
  void OnShowStart(const std::string& unitId) override;
  void OnShowClick(const std::string& unitId) override;
  void OnShowComplete(const std::string& unitId, AdShowCompletionState state) override;

 private:
  template <class Listener>
  std::weak_ptr<Listener> Self();
};
