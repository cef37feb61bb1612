/*
 * Owns the walkable area and the crowd that walks it, building a default 100 x 100 area the first
 * time either is asked for and dropping both when the scene unloads.
 */
#include "nav/NavigationSystem.h"

NavigationSystem::NavigationSystem() : EngineSystem(SystemPlace::Navigation) {}
NavigationSystem::NavigationSystem(Runtime& /*runtime*/) : NavigationSystem() {}

void NavigationSystem::SetArea(const WalkableAreaDef& def, CrowdSettings settings) {
  // The crowd is built from the area, so the old one is destroyed before the area it was given.
  crowd_.reset();
  area_ = std::make_unique<WalkableArea>(def);
  crowd_ = std::make_unique<CrowdSystem>(*area_, settings);
  ++crowdVersion_;
}

void NavigationSystem::EnsureArea() {
  if (area_) return;
  WalkableAreaDef def;
  def.map = Rect{-50.f, -50.f, 100.f, 100.f};
  SetArea(def);
}

CrowdSystem& NavigationSystem::Crowd() {
  EnsureArea();
  return *crowd_;
}

const WalkableArea& NavigationSystem::Area() {
  EnsureArea();
  return *area_;
}

void NavigationSystem::Walk(float deltaTime) {
  if (crowd_) crowd_->Step(deltaTime);
  ++crowdVersion_;
}

void NavigationSystem::SceneUnloaded() {
  // Agents of the old scene are gone; the next scene sets its own area.
  crowd_.reset();
  area_.reset();
  ++crowdVersion_;
}
