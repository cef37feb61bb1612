#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Event.h"
#include "level/SaveFileError.h"

namespace SaveLoadSystem {

// The player's progress in four files of the data folder: coins "/CC", level progress "/LL",
// hearts "/HH" and potion counts "/TT", each one .NET binary serialization stream holding a
// single value. Nothing is cached: every load reads the file and every save replaces it whole,
// through a temporary file, so an interrupted save leaves the previous value readable.
//
// A missing file gives the default (not written back). A damaged file, or an integer file whose
// text is not a 32-bit decimal number, throws SaveFileError; so does a failed write.
//
// Every such problem is also reported here, once per distinct message for the program's run: one
// line in the log, `OnSaveProblem` raised with the message, and `LastProblem()` set, so that a
// caller that can only give up (a potion button) never fails without a word and the in-level
// interface can tell the player (subscribe in OnEnable, or ask `LastProblem()` when shown).
// A damaged file is copied beside itself as "<file>.damaged" before anything can replace it, so
// what was in it stays there to be looked at.
class SaveSystem {
 public:
  // Raised once per distinct problem, with the message that was logged.
  static Event<const std::string&> OnSaveProblem;
  // The latest problem reported, if any.
  [[nodiscard]] static std::optional<std::string> LastProblem();
  // Forgets what was reported (tests; a new data folder).
  static void ForgetProblems();
  // Where a damaged file's contents are kept.
  [[nodiscard]] static std::string DamagedCopyOf(const std::string& path) {
    return path + ".damaged";
  }

  static constexpr std::int32_t kDefaultCoin = 0;
  // A new player: the story has not been seen.
  static constexpr std::int32_t kDefaultLevel = -1;
  static constexpr std::int32_t kDefaultHeart = 10;

  static void SaveCoin(std::int32_t coin);
  [[nodiscard]] static std::int32_t LoadCoin();

  static void SaveLevel(std::int32_t level);
  [[nodiscard]] static std::int32_t LoadLevel();

  static void SaveHeart(std::int32_t heart);
  [[nodiscard]] static std::int32_t LoadHeart();

  // [0] healing, [1] time, [2] earthquake; written at whatever length it has.
  static void SaveTools(std::span<const std::int32_t> tools);
  // Three zeros when there is no file; none when the file holds anything but an integer array.
  [[nodiscard]] static std::optional<std::vector<std::int32_t>> LoadTool();

  // Removes the four files, each only if it exists.
  static void DeleteAll();
};

}  // namespace SaveLoadSystem
