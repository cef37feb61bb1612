#pragma once

#include <array>
#include <cstdint>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "level/AssetsManagerSheet.h"
#include "level/EntityManagerSheet.h"

class BuildingHealth;
class Image;
class Slider;
class TextLabel;
class UIRect;

// The small panel beside a building that the information button opens: the building's kind, its
// health in hearts, how easily a bomb on it is noticed and how strongly it draws people (five
// icons each), and the faces of up to 18 people inside. It follows the building on screen, keeps
// its rows current and slides out and removes itself when the spy walks away.
class StructureInfoController : public Component {
 public:
  // A display hit-point total of this much fills the whole row of hearts.
  static constexpr float kFullRowHp = 2150.f;
  static constexpr float kFullRowHearts = 35.f;
  static constexpr int kFaces = 18;
  static constexpr int kIcons = 5;
  static constexpr float kSlideSeconds = 0.3f;
  static constexpr float kWalkAwayDistance = 2.f;

  Ref<SceneObject> target;
  Ref<SceneObject> player;
  Vec3 panelOffsetUp{3.f, 1.5f, 0.f};
  Vec3 panelOffsetDown{-3.f, -2.f, 0.f};
  Vec3 panelAnimOriginUp{-400.f, -250.f, 0.f};
  Vec3 panelAnimOriginDown{400.f, 250.f, 0.f};
  Ref<UIRect> panelChildren;
  Ref<TextLabel> infoTitle;
  Ref<Slider> healthBar;
  Ref<Slider> currentHealthBar;
  Ref<SceneObject> populationParent;
  std::array<Ref<Image>, kFaces> population{};
  Ref<SceneObject> camouflageParent;
  std::array<Ref<Image>, kIcons> camouflageIcons{};
  Ref<SceneObject> attractiveParent;
  std::array<Ref<Image>, kIcons> attractiveIcons{};
  bool isUp = true;
  AssetsManagerSheet assetsManager;
  EntityManagerSheet entityManager;
  Ref<BuildingHealth> targetStructure;
  std::int32_t maxHearts = 0;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void FixedUpdate() override;

  void ControlStructureInfoPanel(SceneObject& newTarget);
  // Slides the content out and destroys the panel once it is out of sight.
  void CloseStructureInfoPanel();
  void DestroyThis();
  // Slides the content out without destroying the panel.
  void PanelAnim();

  // The placement for a panel opened at `screenPoint` (UI world position, y up) on a screen of
  // `screen` pixels: down and left in the right half or the top 40 %, else up and right.
  [[nodiscard]] static bool IsUpPlacement(Vec2 screenPoint, Vec2 screen);
  // Hearts shown for a kind's display hit points.
  [[nodiscard]] static std::int32_t HeartsFor(std::int32_t displayHp);

 private:
  [[nodiscard]] Vec2 AnimOrigin() const;
  [[nodiscard]] Vec2 KeptOnScreen(Vec2 point);
  void FillKindRows();
};
