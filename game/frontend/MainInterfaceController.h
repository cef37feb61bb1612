#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/Runtime.h"
#include "core/TimedSequence.h"

class UIRect;
class TextLabel;
class TransitionEffect;
class Localization;
class OzmirAds;
class SoundPlayer;

// The main menu (build index 0): coins, hearts and the reached level; hearts restored over time;
// starting the next level for one heart; rewarded adverts for coins or a heart; the coin and heart
// drop-downs; the decorative animations; the back key's double press that quits. It also runs the
// shop, the illustrations and the settings pages (their operations live in
// MainInterfaceControllerShop.cpp, ...Illustrations.cpp and ...Settings.cpp).
//
// Fields in the order of the menu's data model; references are set by the scene's builder.
class MainInterfaceController : public Component {
 public:
  enum class Languages { English = 0, Chinese = 1 };

  // Heart economy.
  static constexpr std::int32_t kRestoreBelowOrAt = 9;
  static constexpr std::int64_t kRestoreTicks = 3'000'000'000;  // 300 s
  static constexpr int kRestoreSeconds = 300;
  static constexpr std::int32_t kAdvertCoins = 100;
  static constexpr char16_t kCoinMarker = 67;
  static constexpr char16_t kHeartMarker = 72;
  static constexpr float kDoublePressSeconds = 0.7f;
  // Potions: price, save slot.
  static constexpr std::int32_t kHealingPrice = 400;
  static constexpr std::int32_t kTimePrice = 300;
  static constexpr std::int32_t kEarthquakePrice = 888;
  // The preference key of the chosen language (beside the menu's own keys).
  static constexpr const char* kLanguageKey = "Language";

  Ref<UIRect> mainCanvas;
  Ref<UIRect> MainMenuPanel;
  Ref<UIRect> informationPanel;
  Ref<SceneObject> startButton;
  Ref<SceneObject> loadImage;
  Ref<TextLabel> loadIndex;
  Template backgroundMusicPlayer;
  Ref<SceneObject> soundUnmutedButton;
  Ref<SceneObject> soundMutedButton;
  Ref<SceneObject> musicUnmutedButton;
  Ref<SceneObject> musicMutedButton;
  Ref<SceneObject> NoticeToRatePanel;
  Ref<SceneObject> RateNoticeWindow;
  float nextTime2s = 0.f;
  float nextTime4s = 0.f;
  Template bombEffect1;
  Template bombEffect2;
  Template bombEffect3;
  bool doEffect = true;
  Ref<SceneObject> IbackgroundMusicPlayer;
  int clicks = 0;
  bool canBackFromRateNotification = false;
  Ref<TextLabel> coins;
  Ref<TextLabel> hearts;
  Ref<TextLabel> heartsRestoreTime;
  Ref<SceneObject> heartInfo;
  Ref<SceneObject> heartInfoDropDown;
  bool isHeartInfoOpened = false;
  Ref<SceneObject> coinInfo;
  Ref<SceneObject> coinInfoDropDown;
  bool isCoinInfoOpened = false;
  Ref<SceneObject> hAcInfoCloser;
  std::string tick;
  Ref<TransitionEffect> coinEffect;
  Ref<TransitionEffect> heartEffect;
  char16_t rewards = 0;
  Ref<SceneObject> settingsMask;
  Ref<SceneObject> settingsPanel;
  bool isSettingsPanelOpened = false;
  Ref<SceneObject> settingsCloser;
  Ref<SceneObject> BuyPanel;
  Ref<TextLabel> BuyPanelCoinsText;
  Ref<SceneObject> IllustrationPanel;
  Ref<TextLabel> levelNowText;
  Ref<SceneObject> WarnPanel;
  Ref<TextLabel> potion1Owned;
  Ref<TextLabel> potion2Owned;
  Ref<TextLabel> potion3Owned;
  Ref<SceneObject> bombIllustration;
  Ref<SceneObject> buildingIllustration;
  Ref<SceneObject> bombInfoPanel;
  Ref<SceneObject> buildingInfoPanel;
  std::vector<Ref<SceneObject>> bombIllus;
  std::vector<Ref<SceneObject>> buildingIllus;
  Ref<SceneObject> background;
  Ref<SceneObject> loadingSceneBackground;
  Ref<OzmirAds> ozmirAds;
  Ref<SceneObject> leftMoveButton;
  Ref<SceneObject> rightMoveButton;
  Ref<TextLabel> versionText;
  Ref<Localization> tarnLocalization;
  Languages language = Languages::English;
  bool giveReward = false;

  // Lifecycle.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Main menu buttons.
  void StartGame();
  void HeartInfo();
  void CoinInfo();
  void hAcClosing();
  void ShowRewardedAdsCoin();
  void ShowRewardedAdsHeart();

  // The shop.
  void BuyButton();
  void BackFromBuying();
  void BuyHealingPotion();
  void BuyTimePotion();
  void BuyEarthquakePotion();

  // The illustrations.
  void IllustrationButton();
  void BackFromIllustration();
  void BombIllustration();
  void BackFromBombIllustration();
  void BuildingIllustration();
  void BackFromBuildingIllustration();
  void BombIllustrationAnimation(int bombIndex);
  void CloseBombIllustration();
  void BuildingIllustrationAnimation(int buildingIndex);
  void CloseBuildingIllustration();

  // Settings, language, information, rating, sharing and reset.
  void Settings();
  void MuteButton();
  void UnMuteButton();
  void MusicMuteButton();
  void MusicUnMuteButton();
  void LeftMoveButton();
  void RightMoveButton();
  void ChangeLanguage();
  void InformationButton();
  void BackFromInfoButton();
  void RateGame();
  void BackFromRatingWindow();
  void ShareButton();
  void ResetButton();
  void ResetNo();
  void ResetYes();

  // The back key (Escape): a press that no open page took counts towards quitting.
  void BackKeyPressed();

  // The line that says a shared link was copied (a desktop has no share sheet).
  Ref<SceneObject> shareNotice;

  // Where the rating and sharing point: the store's host and the product name, settings with
  // the game's defaults (the scene may set others).
  std::string storeHost = "play.google.com";
  std::string packageName = "com.Fernwick.Cindervale";
  std::string productName = "Cindervale";
  [[nodiscard]] std::string StorePageAddress() const;

  // The page or pop-up on top, whose buttons the keyboard and gamepad move between (the menu's
  // own page when nothing covers it).
  [[nodiscard]] SceneObject* FocusPage() const;

  // Sequences still running (tests).
  [[nodiscard]] bool StartingGame() const { return startingGame_; }

 private:
  void ToggleReward();
  void GiveReward();
  void UpdateHeartTimer();
  void UpdateDecorations();
  void ShowSavedCounters();
  void ReportSaveError(const std::exception& error);
  void SetPotionLabels();
  void BuyPotion(std::int32_t price, std::size_t slot);
  [[nodiscard]] float CanvasWidth() const;
  [[nodiscard]] float CanvasHeight() const;
  [[nodiscard]] SoundPlayer* Music() const;

  TimedSequence LoopAnimation();
  TimedSequence DoubleClickDetect();
  TimedSequence StartGameRoutine();
  TimedSequence CoinInfoOpened();
  TimedSequence HeartInfoOpened();
  TimedSequence WaitForhAcClosing();
  TimedSequence BackFB();
  TimedSequence FlashMoney();
  TimedSequence IllustrationAnim();
  TimedSequence BackFI();
  TimedSequence CloseBombIllustrationAnimation();
  TimedSequence CloseBuildingIllustrationAnimation();
  TimedSequence WaitForSettingsClose();
  TimedSequence WaitForDeactiveInformationPanel();
  TimedSequence NoticeToRate();
  TimedSequence BackFromRating();

  // Back out of the topmost open page or pop-up; false when only the main menu is shown.
  bool BackOutOfPage();
  // Gives the keyboard focus to the buttons of the page on top only.
  void FollowFocusPage();
  // The rewarded advert service (MainInterfaceControllerAds.cpp).
  void LoadRewardedAdvert();
  void ShowRewardedAdvert();
  void SubscribeToAdverts();
  void UnsubscribeFromAdverts();

  std::optional<std::int64_t> pendingTick_;
  // Which pages are open, as the back key and the keyboard focus see them.
  bool shopOpen_ = false;
  bool illustrationOpen_ = false;
  int illustrationSection_ = 0;  // 0 none, 1 bombs, 2 buildings
  bool informationOpen_ = false;
  bool startingGame_ = false;
  bool saveErrorReported_ = false;
};
