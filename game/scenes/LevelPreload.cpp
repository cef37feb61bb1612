#include "scenes/LevelPreload.h"

#include <chrono>

#include "assets/Assets.h"
#include "level/DataError.h"

namespace {
// The share of the work that reading the file is counted as; parsing and checking is the rest.
constexpr float kReadShare = 0.3f;
}  // namespace

void LevelPreload::Begin(bool waitForWorker) {
  waitForWorker_ = waitForWorker;
  if (parsed_.valid()) parsed_.wait();
  parsed_ = {};
  text_.reset();
  readError_.clear();
  begun_ = true;
}

float LevelPreload::Advance() {
  if (!begun_) Begin();
  if (!text_ && readError_.empty()) {
    // Assets is the game thread's: the file is read here, one frame of the load.
    Assets& assets = Assets::Get();
    if (!assets.Exists(file_)) {
      readError_ = file_ + ": the level file does not exist in " + assets.Root();
    } else if (auto text = assets.ReadText(file_)) {
      text_ = std::move(*text);
      parsed_ = std::async(std::launch::async,
                           [text = *text_, file = file_] { return LevelFile::Parse(text, file); });
    } else {
      readError_ = file_ + ": the level file cannot be read";
    }
    return kReadShare;
  }
  if (!readError_.empty()) return 1.f;  // the build reports it
  if (parsed_.valid() && waitForWorker_) parsed_.wait();
  if (parsed_.valid() && parsed_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return kReadShare;
  }
  return 1.f;
}

LevelFile LevelPreload::Take() {
  const bool prepared = begun_;
  begun_ = false;
  if (prepared && !readError_.empty()) {
    const std::string error = readError_;
    readError_.clear();
    throw DataError(error);
  }
  if (prepared && parsed_.valid()) {
    std::future<LevelFile> parsed = std::move(parsed_);
    text_.reset();
    return parsed.get();
  }
  return LevelFile::Load(file_);
}
