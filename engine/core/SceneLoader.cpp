/*
 * Reduces scene requests to one pending build index, which EndOfFrame carries out. A direct load
 * sets the index at once, while a background load sets it only when its preparation is complete
 * and activation is allowed. Both then pass through the same switch, and a later request before
 * that point replaces the earlier index.
 */
#include "core/SceneLoader.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Runtime.h"

void SceneLoader::Load(int buildIndex) {
  if (scenes_.At(buildIndex) == nullptr) {
    Log::Error("no scene with build index " + std::to_string(buildIndex));
    return;
  }
  requested_ = buildIndex;
}

void SceneLoader::Load(const std::string& name) {
  const int index = scenes_.IndexOf(name);
  if (index < 0) {
    Log::Error("no scene named \"" + name + "\"");
    return;
  }
  requested_ = index;
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  op->buildIndex = buildIndex;
  const SceneDefinition* def = scenes_.At(buildIndex);
  if (def == nullptr) {
    Log::Error("no scene with build index " + std::to_string(buildIndex));
    return op;
  }
  pendingLoad_ = op;
  // `prepare` runs once, here, to make the function polled at each later end of frame; without it
  // the scene counts as fully prepared.
  pendingPrepare_ = def->prepare ? def->prepare() : std::function<float()>{};
  return op;
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadAsync(const std::string& name) {
  const int index = scenes_.IndexOf(name);
  if (index < 0) {
    Log::Error("no scene named \"" + name + "\"");
    return std::make_shared<AsyncOperation>();
  }
  return LoadAsync(index);
}

std::string SceneLoader::ActiveName() const {
  const SceneDefinition* def = scenes_.At(active_);
  return def != nullptr ? def->name : std::string{};
}

void SceneLoader::EndOfFrame(Runtime& runtime) {
  AdvancePendingLoad();
  if (requested_ >= 0) Switch(runtime);
}

void SceneLoader::AdvancePendingLoad() {
  // An index already requested goes first, and the background load waits unpolled.
  if (!pendingLoad_ || requested_ >= 0) return;
  float prepared = 1.f;
  if (pendingPrepare_) prepared = std::clamp(pendingPrepare_(), 0.f, 1.f);
  // Half prepared gives 0.9 * 0.5 = 0.45.
  pendingLoad_->progress = 0.9f * prepared;
  if (prepared >= 1.f && pendingLoad_->allowSceneActivation) {
    requested_ = pendingLoad_->buildIndex;
  }
}

void SceneLoader::Switch(Runtime& runtime) {
  const int index = requested_;
  // Cleared before the build, so a load requested by the scene's own build function is kept for
  // the next EndOfFrame.
  requested_ = -1;
  const SceneDefinition* def = scenes_.At(index);
  if (def == nullptr) return;
  std::shared_ptr<AsyncOperation> op;
  // A direct load of the same index also completes the background operation.
  if (pendingLoad_ && pendingLoad_->buildIndex == index) {
    op = pendingLoad_;
    pendingLoad_.reset();
    pendingPrepare_ = nullptr;
  }
  runtime.UnloadScene();
  active_ = index;
  runtime.BuildScene(*def);
  if (op) {
    op->progress = 1.f;
    op->isDone = true;
  }
}
