#pragma once

#include <cstdint>
#include <memory>

#include "core/EngineSystem.h"
#include "nav/CrowdSystem.h"
#include "nav/WalkableArea.h"

class Runtime;

// The level's walkable area and its crowd of walkers, as an engine system: path agents join it
// and it walks them once per frame (before the frame's updates see their positions... see
// PathAgent for exactly when). A scene sets the walkable area while it is built; until then, or
// in a scene without one, agents walk on an open plane of the default size.
class NavigationSystem final : public EngineSystem {
 public:
  NavigationSystem();
  explicit NavigationSystem(Runtime& runtime);

  // Replaces the walkable area; every agent of the old one must have left it (scene change).
  void SetArea(const WalkableAreaDef& def, CrowdSettings settings = {});
  [[nodiscard]] CrowdSystem& Crowd();
  [[nodiscard]] const WalkableArea& Area();
  [[nodiscard]] bool HasArea() const { return area_ != nullptr; }

  // Walks every agent by the frame's game time; called by PathAgents' owner stage.
  void Walk(float deltaTime);
  [[nodiscard]] long LastWalkedFrame() const { return lastWalkedFrame_; }
  void MarkWalked(long frame) { lastWalkedFrame_ = frame; }
  // Changes whenever the walkers' velocities may have: at every walk and with a new crowd.
  [[nodiscard]] std::uint64_t CrowdVersion() const { return crowdVersion_; }

  void SceneUnloaded() override;

 private:
  void EnsureArea();
  std::unique_ptr<WalkableArea> area_;
  std::unique_ptr<CrowdSystem> crowd_;
  long lastWalkedFrame_ = -1;
  std::uint64_t crowdVersion_ = 0;
};
