#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// What the game asks of the device it runs on: open an address, share a text, quit, its version
// and name, and read a system setting.
//
// Opening an address only ever opens one of a fixed list (the game's store pages), through the
// platform's own opener, never a shell command line; anything else is refused.
//
// Sharing: a phone opens its share sheet; the desktop copies the text to the clipboard and shows a
// short notice (CurrentNotice) for the UI to draw.
class Application {
 public:
  static constexpr std::string_view kPackageName = "com.Fernwick.Cindervale";
  static constexpr std::string_view kStorePage =
      "https://play.google.com/store/apps/details?id=com.Fernwick.Cindervale";
  static constexpr std::string_view kStoreAppPage = "market://details?id=com.Fernwick.Cindervale";
  // How long the share notice stays, in real seconds.
  static constexpr double kNoticeSeconds = 2.5;

  [[nodiscard]] static std::span<const std::string_view> AllowedAddresses();
  [[nodiscard]] static bool IsAllowedAddress(std::string_view url);
  // Opens an allowed address; false (and one logged warning) for any other or when it fails.
  static bool OpenURL(std::string_view url);

  static void Share(std::string_view text);
  // The notice to show now (after a share), if any.
  [[nodiscard]] static std::optional<std::string> CurrentNotice();

  // Ends the program after the current frame.
  static void Quit();
  [[nodiscard]] static bool QuitRequested();

  [[nodiscard]] static std::string_view Version();      // "0.1.0"
  [[nodiscard]] static std::string_view ProductName();  // "Cindervale"
  // The operating system's name: "Android", "Linux", ...
  [[nodiscard]] static std::string PlatformName();

  // A system setting by name, e.g. "firebase.test.lab": false when it is absent or cannot be read.
  // The desktop reads the environment variable CINDERVALE_SETTING_<NAME> (upper case, '.' and
  // '-' as '_'), then the file named by $CINDERVALE_SYSTEM_SETTINGS, lines "name=value".
  static bool ReadSystemSetting(std::string_view name, std::string& value);

  // Where allowed addresses and shared texts go. The defaults use the system browser and the
  // clipboard; the headless game and tests replace them.
  using AddressOpener = std::function<bool(const std::string&)>;
  using TextSharer = std::function<void(const std::string&)>;
  static void SetAddressOpener(AddressOpener opener);
  static void SetTextSharer(TextSharer sharer);
  // Default opener and sharer, no notice, no quit (tests).
  static void Reset();
};
