/*
 * Works through the menu's pages as a player would: the shop, the settings with sound, music and
 * language, the reset of progress, sharing, the illustrations and the keyboard focus. Tests store
 * coins, tools or preferences, launch the menu, press buttons by path and wait in game time until
 * a page has moved into place. The results are read in three places that must agree: what is
 * shown, what is saved, and shared state such as AudioListener and LocalizationStore.
 */
#include <string>

#include "audio/SoundPlayer.h"
#include "frontend/FrontEndScenes.h"
#include "game/frontend/FrontEndFixture.h"
#include "ui/FocusNavigator.h"
#include "ui/UIRect.h"

namespace {

class MenuPagesTest : public FrontEndTest {
 protected:
  SoundPlayer* Music() {
    // Looked up on each call and not kept, because a new launch destroys the old runtime along
    // with its objects.
    SceneObject* music = Rt().Find("/BackgroundMusic");
    return music != nullptr ? music->Get<SoundPlayer>() : nullptr;
  }
  // False for a hidden object as well as for one that does not exist.
  bool Shown(const std::string& path) { return Rt().Find(path) != nullptr; }
};

struct PurchaseCase {
  std::int32_t coins;
  const char* button;
  std::vector<std::int32_t> toolsAfter;  // empty: nothing bought, no file
  std::int32_t coinsAfter;
};

TEST_F(MenuPagesTest, ShopSellsAPotionOnlyAbovePrice) {
  // Each pair of rows stands on both sides of a price. With exactly 400 coins the purchase is
  // refused, with 401 it goes through and leaves 1, so the player must own more than the price.
  const PurchaseCase cases[] = {
      {400, "HealingCard", {}, 400},    {401, "HealingCard", {1, 0, 0}, 1},
      {300, "TimeCard", {}, 300},       {301, "TimeCard", {0, 1, 0}, 1},
      {888, "EarthquakeCard", {}, 888}, {889, "EarthquakeCard", {0, 0, 1}, 1},
  };
  for (const PurchaseCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " coins at " + c.button);
    // Removes the tools file of the case before; otherwise the check that a refused purchase
    // writes none would fail.
    SaveSystem::DeleteAll();
    SaveSystem::SaveCoin(c.coins);
    Launch();
    Press("Canvas/MainMenuPanel/ShopButton");
    Seconds(0.6);
    EXPECT_EQ(TextAt("Canvas/BuyPanel/Purse/Coins"), std::to_string(c.coins));
    Press("Canvas/BuyPanel/" + std::string(c.button) + "/BuyButton");
    // Compares the whole file, in the refused cases too, where the saved coins must be what they
    // were.
    EXPECT_EQ(Bytes("CC"), IntegerFile(c.coinsAfter));
    if (c.toolsAfter.empty()) {
      EXPECT_FALSE(Exists("TT"));
      Seconds(0.2);
      // Read 0.2 s after the press, in the middle of the flash. The second reading comes at 0.8 s,
      // when it has ended.
      const Color flash = Rt().Find("Canvas/BuyPanel/Purse/Coins")->Get<TextLabel>()->color;
      EXPECT_GT(flash.r, 0.9f);
      EXPECT_LT(flash.g, 0.1f) << "the coin count flashes red";
      Seconds(0.6);
      const Color after = Rt().Find("Canvas/BuyPanel/Purse/Coins")->Get<TextLabel>()->color;
      EXPECT_GT(after.g, 0.05f) << "and goes back to its colour";
    } else {
      EXPECT_EQ(Bytes("TT"), ToolsFile(c.toolsAfter));
      EXPECT_EQ(TextAt("Canvas/BuyPanel/Purse/Coins"), "1");
    }
  }
}

TEST_F(MenuPagesTest, EveryPurchaseCostsTheFullPriceAndTheMenuCounterCatchesUpOnClosing) {
  SaveSystem::SaveCoin(1000);
  // The order is healing, time, earthquake, as the purchases in the test above show.
  SaveSystem::SaveTools(std::vector<std::int32_t>{2, 0, 5});
  Launch();
  Press("Canvas/MainMenuPanel/ShopButton");
  Seconds(0.6);
  EXPECT_EQ(TextAt("Canvas/BuyPanel/HealingCard/Owned"), "2");
  EXPECT_EQ(TextAt("Canvas/BuyPanel/EarthquakeCard/Owned"), "5");
  // No frame runs between the presses, so each one must read and save the coins by itself: 1000 -
  // 3 * 300 = 100.
  for (int i = 0; i < 3; ++i) Press("Canvas/BuyPanel/TimeCard/BuyButton");
  EXPECT_EQ(Bytes("TT"), ToolsFile({2, 3, 5}));
  EXPECT_EQ(SaveSystem::LoadCoin(), 100);
  EXPECT_EQ(TextAt("Canvas/BuyPanel/TimeCard/Owned"), "3");
  Press("Canvas/BuyPanel/TimeCard/BuyButton");  // 100 coins: not enough
  EXPECT_EQ(SaveSystem::LoadCoin(), 100);
  // The menu behind the shop still shows the amount from before the purchases. Its counter is
  // brought up to date when the shop closes.
  EXPECT_EQ(TextAt("Canvas/MainMenuPanel/CoinCounter/Number"), "1000");
  Press("Canvas/BuyPanel/BackButton");
  Seconds(0.6);
  EXPECT_EQ(TextAt("Canvas/MainMenuPanel/CoinCounter/Number"), "100");
  EXPECT_FALSE(Shown("Canvas/BuyPanel"));
}

TEST_F(MenuPagesTest, SoundAndMusicSwitches) {
  Launch();
  ASSERT_NE(Music(), nullptr);
  Press("Canvas/MainMenuPanel/SettingsButton");
  Seconds(0.4);
  const std::string panel = "Canvas/SettingsSlot/SettingsPanel/";

  // A button is named after the state it shows, so pressing SoundOn turns the sound off and
  // SoundOff takes its place. In the preferences 1 means off and 0 means on, which makes a missing
  // key count as on.
  Press(panel + "SoundOn");  // sound off takes the music with it
  EXPECT_EQ(AudioListener::Volume(), 0.f);
  EXPECT_EQ(Music()->volume, 0.f);
  EXPECT_EQ(Prefs().GetInt("Volume"), 1);
  EXPECT_EQ(Prefs().GetInt("Music"), 1);
  EXPECT_TRUE(Shown(panel + "SoundOff"));
  EXPECT_TRUE(Shown(panel + "MusicOff"));

  Press(panel + "SoundOff");  // sound comes back, music stays off
  EXPECT_EQ(AudioListener::Volume(), 1.f);
  EXPECT_EQ(Music()->volume, 0.f);
  EXPECT_EQ(Prefs().GetInt("Volume"), 0);
  EXPECT_EQ(Prefs().GetInt("Music"), 1);
  EXPECT_TRUE(Shown(panel + "MusicOff"));

  // Sound goes off again while music is still off, the starting point for the next press.
  Press(panel + "SoundOn");
  Press(panel + "MusicOff");  // music on while sound is off: both come back
  EXPECT_EQ(AudioListener::Volume(), 1.f);
  EXPECT_EQ(Music()->volume, 1.f);
  EXPECT_TRUE(Music()->IsPlaying());
  EXPECT_EQ(Prefs().GetInt("Volume"), 0);
  EXPECT_EQ(Prefs().GetInt("Music"), 0);
  EXPECT_TRUE(Shown(panel + "SoundOn"));
  EXPECT_TRUE(Shown(panel + "MusicOn"));

  // Works like the switches above: the press stores 1 and the other button takes its place.
  Press(panel + "LeftMoveButton");
  EXPECT_EQ(Prefs().GetInt("Move"), 1);
  EXPECT_TRUE(Shown(panel + "RightMoveButton"));
}

TEST_F(MenuPagesTest, SwitchesAreAppliedWhenTheMenuIsCreated) {
  // Stored before the launch, so the menu has to apply them while it is being built; no button is
  // pressed in this test.
  Prefs().SetInt("Music", 1);
  Prefs().SetInt("Move", 1);
  Launch();
  const std::string panel = "Canvas/SettingsSlot/SettingsPanel/";
  EXPECT_TRUE(Shown(panel + "MusicOff"));
  EXPECT_TRUE(Shown(panel + "SoundOn"));
  EXPECT_TRUE(Shown(panel + "RightMoveButton"));
  EXPECT_FALSE(Shown(panel + "LeftMoveButton"));
  EXPECT_EQ(Music()->volume, 0.f);
  EXPECT_EQ(AudioListener::Volume(), 1.f);

  // Adds sound off to the music preference, which is still set from the first half.
  Prefs().SetInt("Volume", 1);
  Launch();
  EXPECT_EQ(AudioListener::Volume(), 0.f);
  EXPECT_TRUE(Shown(panel + "SoundOff"));
}

TEST_F(MenuPagesTest, LanguageSwitchesAndIsKeptForTheNextRun) {
  Launch();
  const std::string button = "Canvas/SettingsSlot/SettingsPanel/LanguageButton";
  EXPECT_EQ(TextAt(button + "/Text"), "English");
  // The settings page need not be opened first: its buttons can be found and pressed while it is
  // closed.
  Press(button);
  EXPECT_EQ(LocalizationStore::Instance().CurrentLanguage(), "Chinese");
  EXPECT_EQ(TextAt(button + "/Text"), "中文");
  EXPECT_EQ(TextAt("Canvas/MainMenuPanel/StartButton/Text"), "开始");
  EXPECT_EQ(Prefs().GetString(MainInterfaceController::kLanguageKey), "Chinese");

  // The next run starts in English until the saved choice is read.
  LocalizationStore::Instance().Reset();
  Launch();
  EXPECT_EQ(LocalizationStore::Instance().CurrentLanguage(), "Chinese");
  EXPECT_EQ(TextAt("Canvas/MainMenuPanel/StartButton/Text"), "开始");
  Press(button);  // the last language goes back to the first
  EXPECT_EQ(LocalizationStore::Instance().CurrentLanguage(), "English");
  EXPECT_EQ(Prefs().GetString(MainInterfaceController::kLanguageKey), "English");

  // A saved language that the store does not know is passed over, and English, the language after
  // a reset, stays.
  Prefs().SetString(MainInterfaceController::kLanguageKey, "Klingon");
  LocalizationStore::Instance().Reset();
  ApplySavedLanguage();
  EXPECT_EQ(LocalizationStore::Instance().CurrentLanguage(), "English");
}

TEST_F(MenuPagesTest, ResetDeletesAllProgressAfterConfirmation) {
  // Puts something in each of the four save files and in several preferences, so that a file or
  // key the reset forgets would show up below.
  SaveSystem::SaveCoin(500);
  SaveSystem::SaveLevel(3);
  SaveSystem::SaveHeart(4);
  SaveSystem::SaveTools(std::vector<std::int32_t>{1, 2, 3});
  Prefs().SetString("IsRated", "true");
  Prefs().SetString("lastInterstitialTime", "whenever");
  Prefs().SetInt("Volume", 1);
  Launch();
  Press("Canvas/MainMenuPanel/SettingsButton");
  Seconds(0.4);
  // Saves a language other than the first one, to tell a choice that was kept from a default.
  Press("Canvas/SettingsSlot/SettingsPanel/LanguageButton");
  Press("Canvas/SettingsSlot/SettingsPanel/ResetButton");
  ASSERT_TRUE(Shown("Canvas/WarnPanel"));
  // Refusing closes the warning and deletes nothing; the coin file stands for the rest.
  Press("Canvas/WarnPanel/Window/NoButton");
  EXPECT_FALSE(Shown("Canvas/WarnPanel"));
  EXPECT_TRUE(Exists("CC"));

  Press("Canvas/SettingsSlot/SettingsPanel/ResetButton");
  Press("Canvas/WarnPanel/Window/YesButton");
  // Checked before another frame runs, because the rebuilt menu writes preferences of its own.
  for (const char* file : {"CC", "LL", "HH", "TT"}) EXPECT_FALSE(Exists(file)) << file;
  for (const char* key : {"IsRated", "lastInterstitialTime", "Volume", "Music", "EnterTimes"}) {
    EXPECT_FALSE(Prefs().HasKey(key)) << key;
  }
  EXPECT_EQ(Prefs().GetString(MainInterfaceController::kLanguageKey), "Chinese")
      << "the language is a choice of reading, not progress";
  Rt().Step();  // the menu is built again
  Rt().Step();
  EXPECT_EQ(TextAt("Canvas/MainMenuPanel/HeartCounter/Number"), "10");
  EXPECT_EQ(TextAt("Canvas/MainMenuPanel/CoinCounter/Number"), "0");
  EXPECT_EQ(TextAt("Canvas/MainMenuPanel/LevelBadge/Number"), "0");
  // The reset removed the count, and the rebuilt menu then counted itself as the first opening.
  EXPECT_EQ(Prefs().GetInt("EnterTimes"), 1);
  EXPECT_TRUE(Shown("Canvas/SettingsSlot/SettingsPanel/SoundOn"))
      << "the buttons as built, though the volume stays as it was";
  EXPECT_EQ(AudioListener::Volume(), 0.f);
}

TEST_F(MenuPagesTest, ShareCopiesTheStoreAddressAndSaysSo) {
  Launch();
  Press("Canvas/MainMenuPanel/SettingsButton");
  Seconds(0.4);
  Press("Canvas/SettingsSlot/SettingsPanel/ShareButton");
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0],
            "https://play.google.com/store/apps/details?id=com.Fernwick.CindervaleCindervale");
  Rt().Step();
  EXPECT_TRUE(Shown("Canvas/ShareNotice"));

  // Both fields are read when the text is shared, not when the menu is built. The product name is
  // added to the address as it stands, so the separator has to be part of it.
  Menu().storeHost = "store.example.org";
  Menu().productName = " - Cindervale";
  Menu().ShareButton();
  EXPECT_EQ(shared.back(),
            "https://store.example.org/store/apps/details?id=com.Fernwick.Cindervale - Cindervale");
}

TEST_F(MenuPagesTest, IllustrationPopUpShowsOnlyTheLastEntryAndPagesStartOutside) {
  Launch();
  Press("Canvas/MainMenuPanel/IllustrationButton");
  Seconds(0.4);
  EXPECT_FALSE(Shown("Canvas/MainMenuPanel"));
  Press("Canvas/IllustrationPanel/BombsButton");
  Seconds(0.4);
  // Opens and closes one entry first, so that it would still be there under the next one if the
  // pop-up did not hide it.
  Press("Canvas/BombIllustration/Bomb1");
  Seconds(0.5);
  Press("Canvas/BombInfoPanel/CloseButton");
  Seconds(0.4);
  Press("Canvas/BombIllustration/Bomb4");
  Seconds(0.5);
  EXPECT_TRUE(Shown("Canvas/BombInfoPanel/Entry4"));
  EXPECT_FALSE(Shown("Canvas/BombInfoPanel/Entry1"));
  EXPECT_EQ(TextAt("Canvas/BombInfoPanel/Entry4/Buildings"), "Damage to buildings: 100");

  // Leaving from a section page still returns to the menu; the next opening starts outside.
  Menu().BackFromIllustration();
  Seconds(0.4);
  EXPECT_TRUE(Shown("Canvas/MainMenuPanel"));
  EXPECT_FALSE(Shown("Canvas/IllustrationPanel"));
  Press("Canvas/MainMenuPanel/IllustrationButton");
  Rt().Step();
  // The last visit ended on the bomb page. One frame after opening again, both section pages must
  // stand a full canvas width to the side, bombs at -w and buildings at w.
  const float w = Menu().mainCanvas->Width();
  EXPECT_FLOAT_EQ(Rt().Find("Canvas/BombIllustration")->GetTransform().LocalPosition().x, -w);
  EXPECT_FLOAT_EQ(Rt().Find("Canvas/BuildingIllustration")->GetTransform().LocalPosition().x, w);
}

}  // namespace

namespace {

// The keyboard (and a gamepad, which the window maps onto the same keys) reaches every page's
// buttons: the focus stays on the page on top.
TEST_F(MenuPagesTest, KeyboardFocusFollowsThePageOnTop) {
  Launch();
  // Looks up the navigator, the focused button and the page anew each time, since the focus moves
  // as pages open and close. Without a navigator, a focused button or a shown page the answer is
  // false.
  auto focusedIn = [this](const std::string& page) {
    auto* navigator = Rt().FindObjectOfType<FocusNavigator>();
    Button* focused = navigator != nullptr ? navigator->Focused() : nullptr;
    SceneObject* root = Rt().Find(page);
    return focused != nullptr && root != nullptr && focused->Object().IsChildOf(*root);
  };
  Rt().Step();
  EXPECT_TRUE(focusedIn("Canvas/MainMenuPanel"));

  Press("Canvas/MainMenuPanel/ShopButton");
  Seconds(0.6);
  EXPECT_TRUE(focusedIn("Canvas/BuyPanel"));
  // Moves the choice along once; it must stay among the shop's buttons and not wander to the menu
  // behind.
  PressKey(Key::CycleChoice);
  EXPECT_TRUE(focusedIn("Canvas/BuyPanel"));
  PressKey(Key::Back);
  Seconds(0.6);
  EXPECT_TRUE(focusedIn("Canvas/MainMenuPanel"));

  Press("Canvas/MainMenuPanel/SettingsButton");
  Seconds(0.4);
  EXPECT_TRUE(focusedIn("Canvas/SettingsSlot/SettingsPanel"));
  PressKey(Key::Confirm);  // the first switch: sound off
  EXPECT_EQ(Prefs().GetInt("Volume"), 1);
  PressKey(Key::Back);
  // Once the settings have closed, the focus is back on the menu, which the next key press relies
  // on.
  Seconds(0.4);

  // Enter on the menu presses the start button, which has the focus first.
  PressKey(Key::Confirm);
  // Reaching the loading scene proves that the start button was the one pressed; the default ten
  // hearts allow the start.
  ASSERT_TRUE(RunUntilScene("LoadingScene", 1.0));
}

}  // namespace
