/*
 * Connects the game to the device through SDL, environment variables and an optional settings
 * file. The replaceable opener and sharer, the share notice and the quit flag live in one
 * ApplicationState, reached through State, which Reset replaces as a whole. OpenURL checks the
 * address before the opener sees it, so a replaced opener is bound by the same list.
 */
#include "platform/Application.h"

#include <SDL.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "core/Log.h"
#include "core/Runtime.h"

namespace {
constexpr std::array<std::string_view, 2> kAllowed = {Application::kStorePage,
                                                      Application::kStoreAppPage};

bool SystemOpen(const std::string& url) {
  // SDL hands the address to the platform's opener as one argument (xdg-open, an Android
  // intent); no shell ever parses it.
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("could not open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

// Without SDL video, as when headless, or when the clipboard refuses, the text goes to the log
// instead.
void ClipboardShare(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Info("shared: " + text);
  }
}

// Seconds from the runtime's real time, or without a runtime from SDL's millisecond ticks: 2500
// ticks give 2.5.
double Now() {
  if (Runtime::HasCurrent()) return Runtime::Current().RealTimeExact();
  return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

struct ApplicationState {
  Application::AddressOpener opener = SystemOpen;
  Application::TextSharer sharer = ClipboardShare;
  std::string notice;
  // Negative means that there is no notice.
  double noticeUntil = -1.0;
  bool quit = false;
};
ApplicationState& State() {
  static ApplicationState state;
  return state;
}

// The casts matter: std::isspace is undefined for negative char values, which bytes above 127 can
// be. Inner blanks stay.
std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  std::size_t start = 0;
  while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
  return s.substr(start);
}
}  // namespace

std::span<const std::string_view> Application::AllowedAddresses() {
  return kAllowed;
}

bool Application::IsAllowedAddress(std::string_view url) {
  for (std::string_view allowed : kAllowed) {
    // The whole string must match, so an allowed address with anything appended is refused.
    if (url == allowed) return true;
  }
  return false;
}

bool Application::OpenURL(std::string_view url) {
  if (!IsAllowedAddress(url)) {
    Log::Warning("refused to open \"" + std::string(url) + "\": not one of the game's addresses");
    return false;
  }
  return State().opener ? State().opener(std::string(url)) : false;
}

void Application::Share(std::string_view text) {
  ApplicationState& s = State();
  if (s.sharer) s.sharer(std::string(text));
  s.notice = "Link copied to the clipboard";
  // A share at 10.0 shows its notice until just before 12.5; a further share restarts the time.
  s.noticeUntil = Now() + kNoticeSeconds;
}

std::optional<std::string> Application::CurrentNotice() {
  const ApplicationState& s = State();
  if (s.noticeUntil < 0.0 || Now() >= s.noticeUntil) return std::nullopt;
  return s.notice;
}

void Application::Quit() {
  // The flag is kept here too, so QuitRequested also works without a runtime.
  State().quit = true;
  if (Runtime::HasCurrent()) Runtime::Current().RequestQuit();
}

bool Application::QuitRequested() {
  return State().quit;
}

std::string_view Application::Version() {
#ifdef CINDERVALE_VERSION
  return CINDERVALE_VERSION;
#else
  return "0.0.0";
#endif
}

std::string_view Application::ProductName() {
  return "Cindervale";
}

std::string Application::PlatformName() {
  return SDL_GetPlatform();
}

// The environment variable wins over the file, and value is left untouched when the result is
// false.
bool Application::ReadSystemSetting(std::string_view name, std::string& value) {
  if (name.empty()) return false;
  std::string variable = "CINDERVALE_SETTING_";
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // For example, "a.b-c" adds "A_B_C" to the prefix.
    variable += std::isalnum(u) ? static_cast<char>(std::toupper(u)) : '_';
  }
  // A variable set to an empty text still counts as found.
  if (const char* env = std::getenv(variable.c_str()); env != nullptr) {
    value = env;
    return true;
  }
  const char* file = std::getenv("CINDERVALE_SYSTEM_SETTINGS");
  if (file == nullptr || *file == '\0') return false;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // Splits at the first '=', so "a=b=c" gives name "a" and value "b=c". The first matching line
    // wins, and names here are case-sensitive. A file that cannot be opened yields no lines and
    // ends in false.
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (Trim(line.substr(0, eq)) == name) {
      value = Trim(line.substr(eq + 1));
      return true;
    }
  }
  return false;
}

void Application::SetAddressOpener(AddressOpener opener) {
  State().opener = std::move(opener);
}

void Application::SetTextSharer(TextSharer sharer) {
  State().sharer = std::move(sharer);
}

void Application::Reset() {
  State() = ApplicationState{};
}
