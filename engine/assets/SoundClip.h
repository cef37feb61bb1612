#pragma once

#include <string>
#include <string_view>
#include <utility>

// A sound asset named by its path under assets/ without the extension ("sounds/explosion0" is
// assets/sounds/explosion0.wav or .ogg). A plain value like Sprite: the asset cache loads the
// sound the first time it is played.
class SoundClip {
 public:
  SoundClip() = default;
  SoundClip(std::string name) : name_(std::move(name)) {}  // NOLINT: data files hold plain names
  SoundClip(const char* name) : name_(name) {}             // NOLINT: as above
  SoundClip(std::string_view name) : name_(name) {}        // NOLINT: as above

  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] bool Empty() const { return name_.empty(); }
  explicit operator bool() const { return !name_.empty(); }
  bool operator==(const SoundClip&) const = default;

 private:
  std::string name_;
};
