#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>

#include "scenes/LevelFile.h"

// A level file read and checked in the background while the loading scene shows its progress:
// the text is read on the game's thread, then parsed and checked on a worker thread. The level
// scene's build takes the result (or reads the file itself when the scene was loaded directly).
class LevelPreload {
 public:
  explicit LevelPreload(std::string file) : file_(std::move(file)) {}

  // Starts over (a new background load of the scene). On a virtual clock (headless runs and
  // tests) each step waits for the worker, so that a run takes the same frames on any machine.
  void Begin(bool waitForWorker = false);
  // One step of the background load; how much of it is done, 0 to 1.
  float Advance();
  // The level, as LevelFile::Load would give it (throws DataError the same way). Waits for the
  // worker when it is still parsing; reads the file now when nothing was prepared.
  LevelFile Take();

  [[nodiscard]] const std::string& File() const { return file_; }

 private:
  std::string file_;
  std::optional<std::string> text_;
  std::string readError_;
  std::future<LevelFile> parsed_;
  bool begun_ = false;
  bool waitForWorker_ = false;
};
