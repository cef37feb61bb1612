#pragma once

#include <string>
#include <string_view>

// An image asset named by its path under assets/art without the extension ("bombs/bomb0" is
// assets/art/bombs/bomb0.svg or .png). A plain value: copying it is cheap, comparing it compares
// names, and the asset cache turns it into a texture only when something is drawn, so scenes
// built headless never touch image files. An empty sprite draws nothing.
//
// Each name is kept once for the whole program (names are the game's asset names, a few
// hundred): a sprite is a pointer to it, so copying one allocates nothing and comparing two
// reads no text (thousands of sprites are compared every frame). `&Name()` is the same for every
// sprite of one name.
class Sprite {
 public:
  Sprite() = default;
  Sprite(std::string_view name) : name_(Intern(name)) {}  // NOLINT: data files hold plain names
  Sprite(const std::string& name) : Sprite(std::string_view(name)) {}  // NOLINT: as above
  Sprite(const char* name) : Sprite(std::string_view(name)) {}         // NOLINT: as above

  [[nodiscard]] const std::string& Name() const { return name_ != nullptr ? *name_ : NoName(); }
  [[nodiscard]] bool Empty() const { return name_ == nullptr; }
  explicit operator bool() const { return name_ != nullptr; }
  bool operator==(const Sprite& other) const { return name_ == other.name_; }

 private:
  // The program's one copy of `name` (nullptr for an empty one); any thread.
  static const std::string* Intern(std::string_view name);
  static const std::string& NoName();

  const std::string* name_ = nullptr;
};
