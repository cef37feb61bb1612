#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "scenes/Autoplay.h"

// `cindervale --headless --autoplay --from-menu --levels N --seed S --data-dir DIR`: the whole
// game as a player goes through it, on the virtual clock. From the main menu (build index 0) a
// bot presses the real buttons: start, two taps and skip in the story, and in each level the
// autoplay bot plays while the end panel's buttons take it on (next after a win, back to the menu
// after a loss, to try again). After N levels it goes back to the menu, so the data folder holds
// what a player would have: hearts, coins and the level reached.
struct MenuAutoplayOptions {
  int levels = 1;
  std::uint64_t seed = 1;
  int frameRate = 60;
  std::string sceneList = "scenes.json";
  // Game time a level may take before it counts as unfinished, from its first frame to its end
  // panel's button.
  double secondsPerLevel = 600.0;
  // A change to each level as read from its file (tests: a countdown too short to win).
  std::function<void(LevelFile&)> adjust;
};

struct MenuAutoplayRun {
  std::vector<AutoplayResult> results;  // one per level played, in order
  bool backInMenu = false;              // the run ended on the main menu
  std::string error;                    // why the run stopped early; empty when it did not
};

// Plays the run; `onResult` hears each level's result as soon as it is known.
MenuAutoplayRun PlayFromMenu(const MenuAutoplayOptions& options,
                             const std::function<void(const AutoplayResult&)>& onResult = {});

// Plays and prints one result line per level to `out`, errors to `err`. Returns 0 when every
// level was played and the run came back to the menu, 1 otherwise.
int RunMenuAutoplay(const MenuAutoplayOptions& options, std::ostream& out, std::ostream& err);
