#include "assets/Sprite.h"

#include <functional>
#include <mutex>
#include <unordered_set>

namespace {
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const {
    return std::hash<std::string_view>{}(name);
  }
};

struct Names {
  std::mutex lock;
  // Nodes never move: their addresses are the sprites.
  std::unordered_set<std::string, NameHash, std::equal_to<>> kept;
};

Names& TheNames() {
  // Never destroyed: sprites held by objects that outlive it (statics) keep their names.
  static Names* names = new Names;
  return *names;
}
}  // namespace

const std::string* Sprite::Intern(std::string_view name) {
  if (name.empty()) return nullptr;
  Names& names = TheNames();
  const std::lock_guard<std::mutex> hold(names.lock);
  if (const auto found = names.kept.find(name); found != names.kept.end()) return &*found;
  return &*names.kept.emplace(name).first;
}

const std::string& Sprite::NoName() {
  static const std::string none;
  return none;
}
