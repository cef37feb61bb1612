#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Runtime;

// One entry of the build order: a scene's name and the function that builds its objects.
// `prepare`, when set, is called once per frame while the scene loads in the background and
// returns how much of its preparation is done (0 to 1); the scene is built when it returns 1.
struct SceneDefinition {
  std::string name;
  std::function<void(Runtime&)> build;
  std::function<std::function<float()>()> prepare;
};

class SceneList {
 public:
  void Add(SceneDefinition definition) { scenes_.push_back(std::move(definition)); }
  [[nodiscard]] int Count() const { return static_cast<int>(scenes_.size()); }
  [[nodiscard]] const SceneDefinition* At(int buildIndex) const {
    return buildIndex >= 0 && buildIndex < Count() ? &scenes_[static_cast<std::size_t>(buildIndex)]
                                                   : nullptr;
  }
  [[nodiscard]] int IndexOf(const std::string& name) const {
    for (int i = 0; i < Count(); ++i) {
      if (scenes_[static_cast<std::size_t>(i)].name == name) return i;
    }
    return -1;
  }

 private:
  std::vector<SceneDefinition> scenes_;
};

// A scene loading in the background. `progress` climbs to 0.9 while the scene prepares and stays
// there until `allowSceneActivation` is set; the scene is then switched in at the end of a frame,
// and `progress` becomes 1 and `isDone` true.
struct AsyncOperation {
  int buildIndex = -1;
  float progress = 0.f;
  bool allowSceneActivation = true;
  bool isDone = false;
};
