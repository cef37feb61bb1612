#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Scene.h"

class Runtime;

// The build order and the scene change asked for: loading at once (at the end of the frame) or
// in the background (prepared over frames, switched in when ready and allowed). The runtime
// calls EndOfFrame at the end of each frame; the switch itself unloads every object that is not
// kept across scenes and builds the new scene.
class SceneLoader {
 public:
  SceneList& Scenes() { return scenes_; }
  [[nodiscard]] const SceneList& Scenes() const { return scenes_; }

  void Load(int buildIndex);
  void Load(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadAsync(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadAsync(const std::string& name);
  [[nodiscard]] int ActiveIndex() const { return active_; }
  [[nodiscard]] std::string ActiveName() const;

  // Advances a background load; then switches scenes in `runtime` when a change is due.
  void EndOfFrame(Runtime& runtime);

 private:
  void AdvancePendingLoad();
  void Switch(Runtime& runtime);

  SceneList scenes_;
  int active_ = -1;
  int requested_ = -1;
  std::shared_ptr<AsyncOperation> pendingLoad_;
  std::function<float()> pendingPrepare_;
};
