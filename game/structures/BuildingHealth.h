#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/Sprite.h"
#include "core/Component.h"
#include "core/DeadRefPruner.h"
#include "core/Ref.h"
#include "core/Runtime.h"

class SoundPlayer;
class SpriteRenderer;
class TextLabel;
class UIRect;
class Collider2D;
class InLevelController;

// A building's hit points, its HP bar, the icons of bombs planted on it, its crash, and the
// people walking into and out of it.
class BuildingHealth : public Component {
 public:
  std::int32_t hp = 0;
  std::int32_t hpNow = 0;
  bool isDead = false;
  Ref<SoundPlayer> oneShotPlayer;
  std::string destroySound;
  Ref<SceneObject> hpBar;
  Ref<SceneObject> hpLeftBar;
  Ref<TextLabel> hpValueDisplayer;
  Template bombImage;
  std::vector<Ref<SpriteRenderer>> bombImageSprite;
  Ref<InLevelController> inLevelController;
  bool deadonce = false;
  Template structureInfoPanel;
  Ref<SceneObject> structureInfoPanelInstance;
  Ref<UIRect> bombsDeployingPanel;
  Template crowdEnterExitAnim;
  std::vector<Ref<Collider2D>> currentCrowdsInside;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

  void HPController(int hurtValue, float waitsecondsTodestroy);
  TimedSequence WaitForHPBarDeactive(float waitsecondsTodestroy);
  void SetBombImage(int instanceID, Sprite setBombImage, float deployTime);
  TimedSequence SetBombImageWait(Sprite setBombImage, float deployTime);
  void ReArrangeBombImages();
  void Crash();
  // The information button: opens this building's panel when the spy stands by it, else closes
  // the panel it has open.
  void InstantiateStructureInfoPanel();

 private:
  TimedSequence ShowAgainLater(Ref<SpriteRenderer> sprite);
  DeadRefPruner crowdsInsidePruner_;
};
