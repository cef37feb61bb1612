#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "scenes/LevelCounts.h"

class Runtime;
struct LevelFile;

// `cindervale --headless --autoplay --level B --seed S --data-dir DIR`: the bot plays the level
// at build index B on the virtual clock, as fast as the machine goes, until the level is won or
// lost.
struct AutoplayOptions {
  int level = 3;
  std::uint64_t seed = 1;
  // Frames per second of game time; the game asks for 60.
  int frameRate = 60;
  // A run that has not ended after this much game time is reported as unfinished. Without a
  // value: the level's countdown plus time for every time potion the player owns.
  std::optional<double> maxSeconds;
  std::string sceneList = "scenes.json";
  // A change to the level as read from its file (tests: a short countdown, a strict kill limit,
  // a crowded street).
  std::function<void(LevelFile&)> adjust;
  // Potions (healing, time, earthquake) to put in the data folder before the run, as if the
  // player had bought them in the shop; without a value the folder keeps what it holds.
  std::optional<std::vector<std::int32_t>> potions;
  // Nobody plays: the opening's prompt is tapped (a level waits for that tap) and then the
  // controls are left untouched (it should be lost).
  bool idle = false;
  // After the end the bot presses "next" on the win panel or "retry" on the lose panel.
  bool goesOnAfterTheEnd = false;
  // The bot presses the pause button this many seconds into play (once).
  std::optional<double> pauseAfter;
  // A picture of the run: exactly `frames` frames are played (outcome or not), then the next
  // frame is drawn headless at `width` x `height` into `file` (PNG).
  struct Picture {
    std::string file;
    int frames = 0;
    int width = 1280;
    int height = 720;
  };
  std::optional<Picture> picture;
};

struct AutoplayResult {
  bool finished = false;  // the level was won or lost
  bool won = false;
  int level = -1;
  double seconds = 0.0;  // game time from the level's first frame to the outcome
  int killed = 0;
  int money = 0;
  int bombsPlanted = 0;
  LevelTally counts;  // what happened, for the `counts:` line
  // A tutorial level's steps, and the tasks of those its player went past by doing what they
  // asked (in the order done), for the `tutorial:` line; 0 steps in other levels.
  int tutorialSteps = 0;
  std::vector<std::string> tutorialActed;
  std::string error;  // why the level could not be played; empty when it was
  bool pictureWritten = false;
};

// Plays the level and reports how it went. The engine's random source is seeded with the
// options' seed first, so the same options play the same game.
AutoplayResult PlayAutoplay(const AutoplayOptions& options);

// Fills the result's counters (killed, money, bombs planted, what happened) from the level scene
// the runtime is playing; what the scene does not hold stays as it was.
void ReadLevelState(Runtime& runtime, AutoplayResult& result);

// "result: WIN level=3 time=41.25 killed=2 money=350" (LOSE for a loss, NONE when the level
// never decided)
std::string ResultLine(const AutoplayResult& result);

// "counts: planted=4 found=1 defused=0 fled=6 ..."
std::string CountsLine(const AutoplayResult& result);

// "tutorial: steps=9 acted=walk,openBombs,..." (printed after the counts line in a tutorial level)
std::string TutorialLine(const AutoplayResult& result);

// Plays and prints the result line and the counts line to `out` (or the error to `err`). Returns
// the exit status: 0 when the level was played to a win or a loss, 1 when it could not be played
// or never reached an outcome (the result line then says NONE and `err` says why).
int RunAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err);
