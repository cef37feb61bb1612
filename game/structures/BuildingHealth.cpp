/*
 * Keeps a building's hit points and shows what happens to it: an HP bar that appears on a hit,
 * icons of planted bombs, a blackened ruin, and people vanishing inside and coming out again.
 * Damage comes in through HPController, which only subtracts and animates; Update notices the
 * death later and runs the crash once. Awake looks up the child objects and level objects the
 * other methods need and keeps them as handles. The trigger methods maintain currentCrowdsInside,
 * and Update prunes that list and the icon list every frame.
 */
#include "structures/BuildingHealth.h"

#include <algorithm>
#include <array>
#include <string>

#include "audio/SoundPlayer.h"
#include "core/SceneObject.h"
#include "crowds/IndividualCrowd.h"
#include "level/InLevelController.h"
#include "physics/Collider2D.h"
#include "render/SpriteRenderer.h"
#include "structures/BombImageDestroyer.h"
#include "structures/CrowdEnterExitAnimation.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"
#include "ui/InGameUIManager.h"
#include "ui/TextLabel.h"
#include "ui/UIRect.h"

namespace {

// Where the planted-bomb icons sit above the building: three slots side by side; a fourth and
// later icon covers the first.
constexpr std::array<float, 3> kBombImageSlotsX{-0.115f, -0.015f, 0.085f};
constexpr float kBombImageY = -0.23f;

// The person a collider belongs to (its collider sits on the person or on one of its children).
IndividualCrowd* CrowdOf(Collider2D& collider) {
  return collider.Object().GetInParent<IndividualCrowd>();
}

// Falls back to the collider's own object when there is no person above it, so the trigger methods
// have a transform to work with either way.
SceneObject& MemberObjectOf(Collider2D& collider) {
  IndividualCrowd* crowd = CrowdOf(collider);
  return crowd != nullptr ? crowd->Object() : collider.Object();
}

}  // namespace

void BuildingHealth::Awake() {
  hpNow = hp;
  SceneObject& self = Object();
  if (SceneObject* bar = self.Find("HPbar")) {
    hpBar = bar->Handle();
    if (SceneObject* filler = bar->Find("HPbarFiller")) hpLeftBar = filler->Handle();
    if (SceneObject* text = bar->Find("HPtext")) {
      if (auto* label = text->Get<TextLabel>()) hpValueDisplayer = label->HandleAs<TextLabel>();
    }
    // Hidden until HPController switches it on.
    bar->SetActive(false);
  }
  if (auto* controller = GetRuntime().FindObjectOfType<InLevelController>()) {
    inLevelController = controller->HandleAs<InLevelController>();
    oneShotPlayer = controller->oneShotPlayer;
  }
  if (SceneObject* panel = GetRuntime().Find("Canvas/DeployingBombs")) {
    if (auto* rect = panel->Get<UIRect>()) bombsDeployingPanel = rect->HandleAs<UIRect>();
  }
}

// Both events are static and reach all subscribed buildings, so each handler has to find out for
// itself whether its own building is meant.
void BuildingHealth::OnEnable() {
  InLevelController::OnSetBombEvent.Subscribe(this, &BuildingHealth::SetBombImage);
  InGameUIManager::OnShowInformationPanel.Subscribe(this,
                                                    &BuildingHealth::InstantiateStructureInfoPanel);
}

// Must drop the same two handlers that OnEnable added, since the static events outlive the
// building.
void BuildingHealth::OnDisable() {
  InLevelController::OnSetBombEvent.Unsubscribe(this, &BuildingHealth::SetBombImage);
  InGameUIManager::OnShowInformationPanel.Unsubscribe(
      this, &BuildingHealth::InstantiateStructureInfoPanel);
}

void BuildingHealth::Update() {
  crowdsInsidePruner_.Prune(currentCrowdsInside);
  ReArrangeBombImages();
  if (TextLabel* label = hpValueDisplayer.Get()) {
    // Never below zero, not even in the frame of an overkill before the death check clamps it,
    // nor when a ruin is shaken again.
    std::string text = std::to_string(std::max(0, hpNow)) + "/" + std::to_string(hp);
    // This runs every frame, so the label is touched only when its text has changed.
    if (label->Text() != text) label->SetText(std::move(text));
  }
  // Both flags are set below, so the crash runs once although hpNow stays at zero on later frames.
  if (hpNow <= 0 && !isDead && !deadonce) {
    // Clamped before the call so that the bar's filler aims for 0: with hp 200 and hpNow -30 it
    // would otherwise aim for a scale of -0.15. The hurt of 0 only shows the bar for 2.5 seconds.
    hpNow = 0;
    HPController(0, 2.5f);
    // HighBuildingSpecial and HospitalSpecial poll this flag to learn that the building is a ruin.
    isDead = true;
    deadonce = true;
    Crash();
    if (InLevelController* controller = inLevelController.Get()) {
      controller->IsAllBuildingsDestroyed();
      if (Object().CompareTag("SignalTower")) {
        const Transform& t = GetTransform();
        const Vec2 p = t.Position();
        controller->StartSequence(controller->acn(Vec3{p.x, p.y, t.Z()}, 10, 6));
      }
    }
  }
}

// Leaves death to Update, so hpNow may be below zero on return. With hp 200 and hpNow 150, a hurt
// of 50 leaves 100 and the filler's x scale moves to 0.5.
void BuildingHealth::HPController(int hurtValue, float waitsecondsTodestroy) {
  hpNow -= hurtValue;
  if (SceneObject* bar = hpBar.Get()) bar->SetActive(true);
  if (SceneObject* filler = hpLeftBar.Get()) {
    // Both values become floats first; an integer division would give 0 for a building that is
    // merely damaged.
    Tweens::ScaleX(filler->GetTransform(), static_cast<float>(hpNow) / static_cast<float>(hp),
                   0.5f);
  }
  // Each call starts a timer of its own and leaves earlier ones running, so several can work on
  // the same bar.
  StartSequence(WaitForHPBarDeactive(waitsecondsTodestroy));
}

TimedSequence BuildingHealth::WaitForHPBarDeactive(float waitsecondsTodestroy) {
  co_await Wait(waitsecondsTodestroy);
  Tween shrink;
  // The handle is resolved again after each wait, as the bar may have been destroyed in the
  // meantime.
  if (SceneObject* bar = hpBar.Get()) shrink = Tweens::ScaleX(bar->GetTransform(), 0.f, 0.3f);
  co_await Wait(0.3f);
  if (SceneObject* bar = hpBar.Get()) {
    // This timer's shrink would end later in this same frame and write over the reset scale, so
    // it stops here; the shrinks of other hits' timers go on.
    shrink.Kill();
    bar->SetActive(false);
    // The shrink has taken the x scale to 0; without this reset the bar would be invisible at the
    // next hit.
    bar->GetTransform().SetLocalScale({0.4f, 0.2f});
  }
}

void BuildingHealth::SetBombImage(int instanceID, Sprite setBombImage, float deployTime) {
  // The instance id picks out the one building the bomb was planted on.
  if (instanceID != Object().InstanceId()) return;
  StartSequence(SetBombImageWait(std::move(setBombImage), deployTime));
}

TimedSequence BuildingHealth::SetBombImageWait(Sprite setBombImage, float deployTime) {
  co_await Wait(1.f);
  if (!bombImage) co_return;
  SceneObject& icon = GetRuntime().Instantiate(bombImage, &Object());
  auto* renderer = icon.Get<SpriteRenderer>();
  if (renderer == nullptr) co_return;
  bombImageSprite.push_back(renderer->HandleAs<SpriteRenderer>());
  // Places the new icon at once instead of leaving it at the template's position until the next
  // Update.
  ReArrangeBombImages();
  // The rearranging also erases dead entries, so the list is checked again before back(), which
  // needs at least one element.
  if (bombImageSprite.empty()) co_return;
  SpriteRenderer* last = bombImageSprite.back().Get();
  if (last == nullptr) co_return;
  last->sprite = std::move(setBombImage);
  if (auto* destroyer = last->Object().Get<BombImageDestroyer>()) {
    // One second has already passed since the event. With a deployTime of 5 the icon appears after
    // 1 second and lives 4 more, so it goes 5 seconds after the event.
    destroyer->DestorySprite(deployTime - 1.f);
  }
}

void BuildingHealth::ReArrangeBombImages() {
  // Icons destroy themselves and leave dead handles here. Erasing those moves the rest up: when
  // the first of three goes, the other two shift from -0.015 and 0.085 to -0.115 and -0.015.
  std::erase_if(bombImageSprite, [](const Ref<SpriteRenderer>& s) { return !s.Alive(); });
  for (std::size_t k = 0; k < bombImageSprite.size(); ++k) {
    SpriteRenderer* icon = bombImageSprite[k].Get();
    if (icon == nullptr) continue;
    const float x = k < kBombImageSlotsX.size() ? kBombImageSlotsX[k] : kBombImageSlotsX[0];
    icon->GetTransform().SetLocalPosition({x, kBombImageY});
  }
}

// The building's own sprite fades to black over half a second, while its light goes out and its
// minimap icon turns black at once.
void BuildingHealth::Crash() {
  if (auto* sprite = Object().Get<SpriteRenderer>()) {
    Tweens::To<Color>(
        *sprite, [sprite] { return sprite->color; }, [sprite](Color c) { sprite->color = c; },
        Color::Black(), 0.5f);
  }
  if (SceneObject* light = Object().Find("Light")) light->SetActive(false);
  if (SoundPlayer* player = oneShotPlayer.Get()) player->PlayOneShot(destroySound);
  if (SceneObject* icon = Object().Find("MinimapIcon")) {
    if (auto* sprite = icon->Get<SpriteRenderer>()) sprite->color = Color::Black();
  }
}

void BuildingHealth::OnTriggerEnter2D(Collider2D& other) {
  if (!other.Object().CompareTag("Crowd")) return;
  IndividualCrowd* crowd = CrowdOf(other);
  SceneObject& member = MemberObjectOf(other);
  const Transform& memberTransform = member.GetTransform();
  if (crowdEnterExitAnim) {
    // The copy starts where the person stands and is sent to the building's position.
    SceneObject& anim = GetRuntime().Instantiate(crowdEnterExitAnim, memberTransform.Position(),
                                                 memberTransform.Rotation());
    if (auto* animation = anim.Get<CrowdEnterExitAnimation>()) {
      animation->CrowdEnter(crowd != nullptr ? crowd->currentSkinSprite : Sprite{},
                            GetTransform().Position());
    }
  }
  // Only the picture is switched off, not the person's object, so that the same person can be
  // shown again on leaving.
  if (auto* visible = member.GetInChildren<SpriteRenderer>()) visible->SetEnabled(false);
  currentCrowdsInside.push_back(other.HandleAs<Collider2D>());
  // Comes last, after the person's skin, position and collider handle have been taken.
  if (crowd != nullptr) crowd->RandomRemove();
}

void BuildingHealth::OnTriggerExit2D(Collider2D& other) {
  if (!other.Object().CompareTag("Crowd")) return;
  IndividualCrowd* crowd = CrowdOf(other);
  SceneObject& member = MemberObjectOf(other);
  const Transform& memberTransform = member.GetTransform();
  // Someone removed while inside (killed, or sent away by the level) sends its leave call as it
  // is destroyed: only the living walk out again.
  const bool leavesAlive = !member.IsDestroying() && (crowd == nullptr || crowd->hp > 0);
  if (crowdEnterExitAnim && leavesAlive) {
    SceneObject& anim = GetRuntime().Instantiate(crowdEnterExitAnim, GetTransform().Position(),
                                                 memberTransform.Rotation());
    if (auto* animation = anim.Get<CrowdEnterExitAnimation>()) {
      animation->CrowdExit(crowd != nullptr ? crowd->currentSkinSprite : Sprite{},
                           memberTransform.Position());
    }
  }
  // Kept as a handle because it is used 0.3 seconds later, when the person may be gone.
  Ref<SpriteRenderer> visible;
  if (auto* renderer = member.GetInChildren<SpriteRenderer>()) {
    visible = renderer->HandleAs<SpriteRenderer>();
  }
  // The delay equals the 0.3 seconds CrowdExit takes to grow, so the real picture appears as its
  // copy is removed.
  if (leavesAlive) StartSequence(ShowAgainLater(visible));
  const Ref<Collider2D> handle = other.HandleAs<Collider2D>();
  auto it = std::find(currentCrowdsInside.begin(), currentCrowdsInside.end(), handle);
  // The entry may already have been pruned in Update, in which case there is nothing to erase.
  if (it != currentCrowdsInside.end()) currentCrowdsInside.erase(it);
}

TimedSequence BuildingHealth::ShowAgainLater(Ref<SpriteRenderer> sprite) {
  co_await Wait(0.3f);
  if (SpriteRenderer* renderer = sprite.Get()) renderer->SetEnabled(true);
}
