/*
 * Turns the program's arguments into one CommandLine value and holds the help text that describes
 * them. Parse walks the list once from left to right, checks each value as it meets it and stops
 * at the first problem, which it leaves in `error`. Nothing is printed or started here: main looks
 * at `error` before any other field, then acts on the rest. The number and size parsers accept a
 * text only if it is used up to its last character.
 */
#include "CommandLine.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "frontend/FrontEndPages.h"
#include "platform/PhoneShape.h"

namespace {
// --frames and --level are ints.
constexpr int kLargestNumber = std::numeric_limits<int>::max();

// The whole text must be one number: from_chars skips no spaces and takes no plus sign, and it
// stops quietly at the first character that doesn't fit. For "12x" it reports success with `ptr`
// on the x, so only the comparison with `end` rejects it. `out` already holds 12 by then, so
// callers must not use it after false. Empty text and values too large for T fail through `ec`.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc{} && ptr == end;
}

// "1920x1080": both sides whole numbers from 16 to 16384.
bool ParseSize(const std::string& text, int& width, int& height) {
  // Splits at the first x, so "1920x1080x2" leaves "1080x2" for the height and fails there; a
  // missing side is an empty text and fails too.
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
  if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
  // Written only once both sides have passed, so a refused size leaves the caller's pair
  // untouched. WindowSize in main.cpp tests the width alone and relies on the two being set
  // together.
  width = w;
  height = h;
  return true;
}
}  // namespace

// Options may come in any order, and a repeated one overwrites its earlier value: "--frames 5
// --frames 9" runs 9. The defaults of the fields stand for "not given", so a value equal to such a
// default has to be refused below.
CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
  CommandLine cl;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Fetches the argument after the option and moves `i` onto it, so the loop doesn't read it
    // again as an option. `a` was bound before the move and still names the option in later
    // messages. A leading dash is no obstacle, which lets "--frames -5" reach the range check. On
    // null the error is already set, and the caller's break leaves the argument loop.
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        cl.error = a + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    // Reading goes on after --help, so a mistake further along still wins over the help text.
    if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--gallery") {
      cl.gallery = true;
    } else if (a == "--validate-levels") {
      cl.validateLevels = true;
    } else if (a == "--contact-sheet") {
      const std::string* v = value("a file name");
      if (v == nullptr) break;
      cl.contactSheet = *v;
    } else if (a == "--potions") {
      const std::string* v = value("three numbers: healing,time,earthquake");
      if (v == nullptr) break;
      std::vector<int> counts;
      std::size_t start = 0;
      // For "3,2,1" (size 5) `start` goes 0, 2, 4 and then 6, past the end, which is how a fully
      // read list is recognised. The test is <= so that a trailing comma, as in "3,2,1,", gives
      // one more, empty piece that fails to parse.
      while (start <= v->size()) {
        const std::size_t comma = std::min(v->find(',', start), v->size());
        int n = 0;
        if (!ParseNumber(v->substr(start, comma - start), n) || n < 0 || n > 999) break;
        counts.push_back(n);
        start = comma + 1;
      }
      // Three good numbers are not enough: after "3,2,1,x" the count is 3, but `start` is 6 with a
      // size of 7, so the leftover text is caught.
      if (counts.size() != 3 || start <= v->size()) {
        cl.error = "--potions needs three numbers 0 to 999, healing,time,earthquake (as 3,2,1)";
      } else {
        cl.potions = counts;
      }
    } else if (a == "--idle") {
      cl.idle = true;
    } else if (a == "--autoplay") {
      cl.autoplay = true;
    } else if (a == "--frames") {
      const std::string* v = value("a number of frames");
      if (v == nullptr) break;
      // Negative numbers are refused because -1 means the option was absent; 0 is a real request.
      if (!ParseNumber(*v, cl.frames) || cl.frames < 0) {
        cl.error = "--frames needs a whole number from 0 to " + std::to_string(kLargestNumber);
      }
    } else if (a == "--level") {
      const std::string* v = value("a build index");
      if (v == nullptr) break;
      // Only the sign and the range of int are checked here. Whether a scene with that index
      // exists is found out later, when the scenes are registered.
      if (!ParseNumber(*v, cl.level) || cl.level < 0) {
        cl.error = "--level needs a build index from 0 to " + std::to_string(kLargestNumber);
      }
    } else if (a == "--seed") {
      const std::string* v = value("a number");
      if (v == nullptr) break;
      unsigned long long s = 0;
      // With an unsigned type from_chars takes no minus sign, so "-1" is an error and doesn't wrap
      // round to a huge seed.
      if (!ParseNumber(*v, s)) {
        cl.error = "--seed needs a whole number";
      } else {
        cl.seed = s;
      }
    } else if (a == "--data-dir") {
      const std::string* v = value("a folder");
      if (v == nullptr) break;
      cl.dataDir = *v;
    } else if (a == "--ads") {
      const std::string* v = value("normal, offline or instant");
      if (v == nullptr) break;
      // main.cpp treats every mode other than offline and instant as normal, so a misspelt one has
      // to be stopped here.
      if (*v != "normal" && *v != "offline" && *v != "instant") {
        cl.error = "--ads needs normal, offline or instant";
      } else {
        cl.ads = *v;
      }
    } else if (a == "--from-menu") {
      cl.fromMenu = true;
    } else if (a == "--levels") {
      const std::string* v = value("a number of levels");
      if (v == nullptr) break;
      if (!ParseNumber(*v, cl.levels) || cl.levels < 1) cl.error = "--levels needs a number >= 1";
    } else if (a == "--show") {
      const std::string* v = value("a page of the front end");
      if (v == nullptr) break;
      const auto& pages = FrontEndPageNames();
      // The check and the message use the same list, so a page added there is accepted and named
      // without a change here.
      if (std::find(pages.begin(), pages.end(), *v) == pages.end()) {
        cl.error = "--show needs one of:";
        for (const std::string& page : pages) cl.error += " " + page;
      } else {
        cl.show = *v;
      }
    } else if (a == "--autoplay-next") {
      cl.autoplayNext = true;
    } else if (a == "--autoplay-pause") {
      const std::string* v = value("a number of seconds");
      if (v == nullptr) break;
      int seconds = 0;
      // Whole seconds only: "1.5" stops at the point and is refused, though the field is a double.
      if (!ParseNumber(*v, seconds) || seconds < 0) {
        cl.error = "--autoplay-pause needs a whole number of seconds >= 0";
      } else {
        cl.autoplayPause = seconds;
      }
    } else if (a == "--countdown") {
      const std::string* v = value("a number of seconds");
      if (v == nullptr) break;
      int seconds = 0;
      if (!ParseNumber(*v, seconds) || seconds < 1 || seconds > 100000) {
        cl.error = "--countdown needs a whole number of seconds from 1 to 100000";
      } else {
        cl.countdown = seconds;
      }
    } else if (a == "--screenshot") {
      const std::string* v = value("a file name");
      if (v == nullptr) break;
      cl.screenshot = *v;
    } else if (a == "--size") {
      const std::string* v = value("a size WxH such as 1920x1080");
      if (v == nullptr) break;
      if (!ParseSize(*v, cl.width, cl.height)) {
        cl.error = "--size needs a size WxH such as 1920x1080 (16 to 16384 on each side)";
      }
    } else if (a == "--version") {
      cl.version = true;
    } else if (a == "--phone") {
      cl.phone = true;
      const Vec2 size{PhoneShape::kDefaultWidth, PhoneShape::kDefaultHeight};
      std::optional<Vec2> given = size;
      // The size is optional, so the next argument is taken only when it doesn't start with a
      // dash. "--phone --headless" keeps the default size and leaves --headless for the next
      // round.
      if (i + 1 < args.size() && !args[i + 1].starts_with("-")) {
        given = PhoneShape::ParseSize(args[++i]);
        if (!given) cl.error = "--phone needs a landscape size WxH such as 2400x1080";
      }
      // A size that could not be read falls back to the default here, but the error set above
      // still ends the parse.
      cl.phoneWidth = static_cast<int>(given.value_or(size).x);
      cl.phoneHeight = static_cast<int>(given.value_or(size).y);
    } else {
      // Stray words without a dash end up here as well, since no option takes loose arguments.
      cl.error = "unknown option " + a;
    }
    // Stopping at once keeps the first message; a later option could otherwise overwrite it.
    if (!cl.error.empty()) break;
  }
  return cl;
}

std::string CommandLine::Usage(const std::string& levels) {
  return "Usage: cindervale [options]\n"
         "\n"
         "Options:\n"
         "  --help               show this text and exit\n"
         "  --headless           run without a window or sound, on a virtual clock\n"
         "  --frames N           stop after N frames; a window then prints its frame rate\n"
         "                       (from the first frame after loading, and after the first\n"
         "                       second) and each frame's work at the median and p95\n"
         "  --data-dir DIR       keep saves and settings in DIR (default: the per-user data\n"
         "                       folder, or $CINDERVALE_DATA_DIR)\n"
         "  --screenshot FILE    write the frame after the last one to FILE (PNG)\n"
         "  --gallery            open the widget gallery instead of the game\n"
         "  --show PAGE          open a page of the menu (menu, hearts, shop, illustrations,\n"
         "                       bombs, bomb-info, buildings, building-info, settings,\n"
         "                       information, reset) or the loading scene (loading)\n"
         "  --autoplay           let a bot play the level given with --level\n"
         "  --from-menu          with --autoplay: start at the main menu, press its buttons and\n"
         "                       play --levels N levels from the first on, back to the menu\n"
         "  --levels N           how many levels --from-menu plays (default 1)\n"
         "  --level B            start at the scene with build index B\n"
         "  --seed S             seed the random source (same seed, same run)\n"
         "  --idle               autoplay with nobody at the controls\n"
         "  --potions H,T,E      autoplay: the potions the player owns (as bought in the shop)\n"
         "  --phone [WxH]        a phone-shaped window (default 2400x1080) with a notch,\n"
         "                       rounded corners and the safe area the interface keeps to\n"
         "  --size WxH           the window's size (headless: the screenshot's), default\n"
         "                       1280x720\n"
         "  --version            print the game's name and version and exit\n"
         "  --ads MODE           house adverts: normal, offline (loading fails) or instant\n"
         "                       (adverts finish at once)\n"
         "  --autoplay-next      with --autoplay: after the end press next level or retry\n"
         "  --autoplay-pause S   with --autoplay: press pause S seconds into play\n"
         "  --countdown S        with --autoplay: the level's countdown is S seconds\n"
         "                       (--screenshot FILE --frames N pictures frame N of the run)\n"
         "  --validate-levels    check every level file against the rules' reaches and exit\n"
         "  --contact-sheet FILE draw every sprite of the game side by side into FILE (PNG)\n"
         "\n"
         "Build indices for --level (the order of assets/scenes.json):\n"
         "  0 the main menu, 1 the story, 2 the loading scene, 3 and up the levels (3 is\n"
         "  Level1); --autoplay plays one of the levels\n" +
         levels +
         "\n"
         "Keys (a gamepad in brackets; the mouse is a finger):\n"
         "  arrows or W A S D    walk the spy, move between buttons (stick, d-pad)\n"
         "  Tab or Q             in a level, the next choice of the bomb panel: seven\n"
         "                       bombs, then the three potions (Y); on the menu, the\n"
         "                       next button\n"
         "  E or keypad Enter    press the plant button while it is lit (X)\n"
         "  Enter or Space       press the button with the focus ring; skip the story (A)\n"
         "  Escape               back: close the menu's page on top; twice on the bare\n"
         "                       menu quits (B)\n"
         "  F11                  full screen on and off\n"
         "\n"
         "Environment:\n"
         "  CINDERVALE_DATA_DIR     the data folder when --data-dir is not given\n"
         "  CINDERVALE_ASSETS_DIR   the assets folder (default: assets beside the program,\n"
         "                          then ../share/cindervale/assets, then the source\n"
         "                          tree's for a program in its build folder)\n"
         "  CINDERVALE_FONT         a font file to draw text with, before the game's own\n"
         "  CINDERVALE_SETTING_<NAME>, CINDERVALE_SYSTEM_SETTINGS\n"
         "                          a system setting of a phone (firebase.test.lab is\n"
         "                          CINDERVALE_SETTING_FIREBASE_TEST_LAB), or a file of\n"
         "                          name=value lines holding them\n"
         "  SDL_RENDER_DRIVER=software  draw without the graphics card\n";
}
