#pragma once

#include <string>
#include <string_view>
#include <utility>

// An image asset named by its path under assets/art without the extension ("bombs/bomb0" is
// assets/art/bombs/bomb0.svg or .png). A plain value: copying it is cheap, comparing it compares
// names, and the asset cache turns it into a texture only when something is drawn, so scenes
// built headless never touch image files. An empty sprite draws nothing.
class Sprite {
 public:
  Sprite() = default;
  Sprite(std::string name) : name_(std::move(name)) {}  // NOLINT: data files hold plain names
  Sprite(const char* name) : name_(name) {}             // NOLINT: as above
  Sprite(std::string_view name) : name_(name) {}        // NOLINT: as above

  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] bool Empty() const { return name_.empty(); }
  explicit operator bool() const { return !name_.empty(); }
  bool operator==(const Sprite&) const = default;

 private:
  std::string name_;
};
