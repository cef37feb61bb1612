// The in-play parts of the interface: the bomb panel, the plant and information buttons, the
// throw-bomb animation, the alert bar and the wanted target's photo.
#include <algorithm>

#include "core/Random.h"
#include "core/SceneObject.h"
#include "crowds/TargetCrowd.h"
#include "level/InLevelController.h"
#include "level/SaveFileError.h"
#include "level/SaveSystem.h"
#include "render/Camera.h"
#include "render/RenderTexture.h"
#include "render/SpriteRenderer.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"
#include "ui/Button.h"
#include "ui/DissolveEffect.h"
#include "ui/Image.h"
#include "ui/InGameUIManager.h"
#include "ui/Joystick.h"
#include "ui/LocalizationStore.h"
#include "ui/RawImage.h"
#include "ui/Slider.h"
#include "ui/TextLabel.h"
#include "ui/UIRect.h"
#include "ui/UISystem.h"
#include "ui/UITweens.h"

using SaveLoadSystem::SaveSystem;

// ---- the bomb panel

void InGameUIManager::OnChooseBombsClicked() {
  StartSequence(BombsChoosingAnimation());
}

// The one button both opens and closes the panel: isBombChoosingPanelOpened picks the branch.
// Opening switches the mask on before the slide, and closing leaves it on until the 0.3 second
// slide out is over.
TimedSequence InGameUIManager::BombsChoosingAnimation() {
  SceneObject* panel = bombsChoosingPanel.Get();
  if (isBombChoosingPanelOpened) {
    isBombChoosingPanelOpened = false;
    if (panel != nullptr) {
      // Out towards minus the screen's width in pixels, or further where that would leave the
      // panel in view (a screen with fewer pixels than the canvas has units).
      const UIRect* rect = panel->Get<UIRect>();
      const float width = rect != nullptr ? rect->Width() : 0.f;
      // With 1280 pixels, a canvas 1920 units wide and a panel of 980, the second value is (1920 +
      // 980) / 2 = 1450, which is more than 1280, so the panel goes to -1450.
      const float out = std::max(UISystem::ScreenSize().x, (CanvasSize().x + width) * 0.5f);
      Tweens::LocalMoveX(panel->GetTransform(), -out, 0.3f);
    }
    co_await Wait(0.3f);
    if (SceneObject* mask = bombsChoosingPanelMask.Get()) mask->SetActive(false);
  } else {
    if (SceneObject* mask = bombsChoosingPanelMask.Get()) mask->SetActive(true);
    if (panel != nullptr) {
      // The start is set afresh at each opening, because closing may have left the panel at
      // another distance.
      panel->GetTransform().SetLocalPosition({-CanvasSize().x, -283.5f});
      Tweens::LocalMoveX(panel->GetTransform(), 145.3f, 0.3f);
    }
    isBombChoosingPanelOpened = true;
  }
}

// Shows the chosen bomb's picture and dims the other slots to 0.3. A negative number changes
// nothing; one past the end of bombImages leaves the chosen picture as it was.
void InGameUIManager::OnChooseBombAnim(int bomb) {
  if (bomb < 0) return;
  const auto index = static_cast<std::size_t>(bomb);
  if (Image* chosen = chosenBombImage.Get(); chosen != nullptr && index < bombImages.size()) {
    chosen->sprite = bombImages[index];
  }
  // For a number past the last slot this is null, so no slot counts as picked and they all fade to
  // 0.3.
  Image* picked = index < bombsUI.size() ? bombsUI[index].Get() : nullptr;
  for (const Ref<Image>& slot : bombsUI) {
    Image* image = slot.Get();
    if (image != nullptr && image != picked) Tweens::Fade(*image, 0.3f, 0.3f);
  }
  if (picked != nullptr) Tweens::Fade(*picked, 1.f, 0.3f);
}

void InGameUIManager::ShowToolCounts() {
  std::optional<std::vector<std::int32_t>> counts;
  try {
    counts = SaveSystem::LoadTool();
  } catch (const SaveFileError& e) {
    // The problem is noted and counts stays empty, so the labels show "?" instead of a number that
    // was not read.
    NoteSaveProblem(e.what());
  }
  const Ref<TextLabel>* labels[] = {&tool0Q, &tool1Q, &tool2Q};
  for (std::size_t i = 0; i < 3; ++i) {
    TextLabel* label = labels[i]->Get();
    if (label == nullptr) continue;
    // A list shorter than three is allowed: counts of {4, 0} give "4", "0" and "?".
    label->SetText(counts && counts->size() > i ? std::to_string((*counts)[i]) : "?");
  }
}

void InGameUIManager::OnToolsChanged() {
  ShowToolCounts();
}

// ---- plant and information buttons

void InGameUIManager::OnEnablePlantButton(bool isEnable) {
  // All four buttons become usable or not at once, but only the two information buttons also slide
  // and scale below.
  for (const Ref<Button>* b : {&plantBombButtonRight, &plantBombButtonLeft, &informationButtonLeft,
                               &informationButtonRight}) {
    if (Button* button = b->Get()) button->interactable = isEnable;
  }
  const float scale = isEnable ? 1.f : 0.f;
  if (Button* right = informationButtonRight.Get()) {
    if (UIRect* rect = right->Object().Get<UIRect>()) {
      Tweens::AnchorPos(*rect, isEnable ? rightButtonShow : rightButtonHide, 0.3f);
    }
    Tweens::Scale(right->GetTransform(), scale, 0.3f);
  }
  if (Button* left = informationButtonLeft.Get()) {
    if (UIRect* rect = left->Object().Get<UIRect>()) {
      Tweens::AnchorPos(*rect, isEnable ? leftButtonShow : leftButtonHide, 0.3f);
    }
    Tweens::Scale(left->GetTransform(), scale, 0.3f);
  }
}

void InGameUIManager::PlaceBomb() {
  if (!OnPlantBomb.Empty()) OnPlantBomb.Raise();
}

void InGameUIManager::ShowInformationPanel() {
  if (!OnShowInformationPanel.Empty()) OnShowInformationPanel.Raise();
}

// Holds the player still for plantLength: the mask goes on and the joystick off now, and the
// scheduled ReenableBombPlantingMask undoes both.
void InGameUIManager::OnPlantBombSuccessful(float plantLength) {
  if (SceneObject* mask = bombPlantingMask.Get()) mask->SetActive(true);
  Schedule(&InGameUIManager::ReenableBombPlantingMask, plantLength);
  if (Joystick* stick = joystick.Get()) stick->interactable = false;
}

// Despite the name, this switches the mask off; what it enables again is the joystick.
void InGameUIManager::ReenableBombPlantingMask() {
  if (SceneObject* mask = bombPlantingMask.Get()) mask->SetActive(false);
  if (Joystick* stick = joystick.Get()) stick->interactable = true;
}

// ---- the throw-bomb animation

void InGameUIManager::OnThrowBombImage(int index, SceneObject* Ihit) {
  if (index < 0 || static_cast<std::size_t>(index) >= bombImages.size() || !throwBombImage) {
    return;
  }
  // The target is passed as a handle, not a pointer, because the routine first uses it 0.8 seconds
  // later and must be able to find it gone by then. Without a target the handle is empty.
  StartSequence(throwBombAnim(bombImages[static_cast<std::size_t>(index)],
                              Ihit != nullptr ? Ihit->Handle() : Ref<SceneObject>()));
}

// The copy grows in 0.3 seconds while it spins for 0.6, and rests until 0.8. It then flies to the
// target in 0.3 seconds, shrinking for 0.5. The fade starts at 1.1 and the copy is destroyed at
// 1.3, just as the shrinking ends.
TimedSequence InGameUIManager::throwBombAnim(Sprite sprite, Ref<SceneObject> Ihit) {
  Runtime& rt = GetRuntime();
  const float w = CanvasSize().x;
  SceneObject& copy = rt.Instantiate(throwBombImage, Vec2{w, 0.f}, 0.f, &Object());
  copy.SetName(copy.Name() + "(Clone)");
  if (Image* image = copy.Get<Image>()) image->sprite = sprite;
  copy.GetTransform().SetLocalScale({0.f, 0.f});
  Ref<SceneObject> handle = copy.Handle();
  Tweens::Scale(copy.GetTransform(), 1.f, 0.3f);
  Tweens::LocalMove(copy.GetTransform(), {0.f, 0.f}, 0.3f);
  // A full turn ends at the angle it began with, so taken the shortest way there would be no spin
  // to see.
  Tweens::LocalRotate(copy.GetTransform(), 360.f, 0.6f, RotateMode::Beyond360);
  co_await Wait(0.8f);

  if (SceneObject* c = handle.Get()) {
    SceneObject* target = Ihit.Get();
    Camera* camera = Camera::Main();
    // Without a target or a main camera the picture doesn't fly anywhere but still shrinks, fades
    // and is destroyed.
    if (target != nullptr && camera != nullptr) {
      Tweens::Move(c->GetTransform(),
                   UISystem::WorldToUI(*camera, target->GetTransform().Position()), 0.3f);
    }
    Tweens::Scale(c->GetTransform(), 0.f, 0.5f);
  }
  co_await Wait(0.3f);
  if (SceneObject* c = handle.Get()) {
    if (Image* image = c->Get<Image>()) Tweens::Fade(*image, 0.f, 0.2f);
  }
  co_await Wait(0.2f);
  if (SceneObject* c = handle.Get()) rt.Destroy(*c);
}

// ---- the alert bar

void InGameUIManager::OnAlertLevelChanged(int level, bool isRaising) {
  // Only the newest change runs: an older routine still in its first 0.3 seconds would otherwise
  // go on to set its outdated level.
  if (activeAlertLevelRoutine.Running()) StopSequence(activeAlertLevelRoutine);
  activeAlertLevelRoutine = StartSequence(ActiveAlertLevel(level, isRaising));
}

// Brings the bar out and enlarges it, waits for that to end, then moves the slider to the new
// level and hands over to IdleAlertLevel, which puts the bar back.
TimedSequence InGameUIManager::ActiveAlertLevel(int level, bool isRaising) {
  Slider* slider = alertLevelSlider.Get();
  UIRect* rect = slider != nullptr ? slider->Object().Get<UIRect>() : nullptr;
  if (rect != nullptr) {
    // Tweens still running on the bar, such as the slide back in IdleAlertLevel, are finished
    // first so that they don't pull against the new ones.
    Tweens::Complete(*rect, false);
    Tweens::AnchorPosY(*rect, -150.f, 0.3f);
    Tweens::SizeDelta(*rect, {220.f, 50.f}, 0.2f);
  }
  if (SceneObject* icon = alertLevelIcon.Get()) Tweens::LocalMoveX(icon->GetTransform(), 0.f, 0.3f);
  if (Image* back = alertLevelSliderBackground.Get()) Tweens::Fade(*back, 0.5f, 0.3f);
  co_await Wait(0.3f);

  // Both pointers are fetched again, since the widgets may have gone during the wait.
  slider = alertLevelSlider.Get();
  rect = slider != nullptr ? slider->Object().Get<UIRect>() : nullptr;
  if (isRaising && rect != nullptr)
    Tweens::ShakeAnchorPos(*rect, 0.4f, 10.f, 10, 90.f, false, true);
  if (slider != nullptr) Tweens::SliderValue(*slider, static_cast<float>(level), 0.5f);
  // The idle time starts over with each change. For changes at 0 and 1 second, the first idle
  // routine starts at 0.3 and is stopped at 1.3, so the bar goes back at 3.3 instead of 2.3.
  if (idleAlertLevelRoutine.Running()) StopSequence(idleAlertLevelRoutine);
  idleAlertLevelRoutine = StartSequence(IdleAlertLevel());
}

// Undoes what ActiveAlertLevel did to the icon, the background and the bar, so a change to the
// resting or active values there needs a matching look here.
TimedSequence InGameUIManager::IdleAlertLevel() {
  co_await Wait(2.f);
  if (SceneObject* icon = alertLevelIcon.Get()) {
    Tweens::LocalMoveX(icon->GetTransform(), 50.f, 0.3f);
  }
  if (Image* back = alertLevelSliderBackground.Get()) Tweens::Fade(*back, 0.f, 0.3f);
  if (Slider* slider = alertLevelSlider.Get()) {
    if (UIRect* rect = slider->Object().Get<UIRect>()) {
      Tweens::AnchorPosY(*rect, -97.f, 0.5f);
      Tweens::SizeDelta(*rect, {120.f, 30.f}, 0.2f);
    }
  }
}

// Moves the slider only: the bar isn't brought out, doesn't shake, and its idle time is not
// restarted.
void InGameUIManager::OnAlertLevelChangedUnimportant(int level) {
  if (Slider* slider = alertLevelSlider.Get()) {
    Tweens::SliderValue(*slider, static_cast<float>(level), 0.5f);
  }
}

// ---- the wanted target's photo

namespace {
// A person inside a building is hidden (its look switched off until it walks out), so the
// target's camera then sees only the doorstep and the red ring: the photo's "Face" shows the
// person's own look over it instead, so the poster always shows who is wanted.
void ShowTheFaceIfHidden(Runtime& rt, DissolveEffect& photo) {
  SceneObject* faceObject = photo.Object().Find("Face");
  Image* face = faceObject != nullptr ? faceObject->Get<Image>() : nullptr;
  if (face == nullptr) return;
  const TargetCrowd* target = rt.FindObjectOfType<TargetCrowd>();
  const SpriteRenderer* look =
      target != nullptr ? target->Object().GetInChildren<SpriteRenderer>() : nullptr;
  // A target without a sprite renderer counts as hidden too. With no target at all this is false,
  // so the face is switched off.
  const bool hidden = target != nullptr && (look == nullptr || !look->Enabled());
  if (hidden) face->sprite = target->currentSkinSprite;
  faceObject->SetActive(hidden);
}
}  // namespace

void InGameUIManager::OnRefreshTargetPhoto() {
  if (isTargetDead) return;
  StartSequence(OnRefreshTargetPhotoRoutine());
}

TimedSequence InGameUIManager::OnRefreshTargetPhotoRoutine() {
  if (DissolveEffect* photo = targetCrowdPicture.Get()) {
    photo->Play();
    // The photo shows what the target's own camera sees.
    if (auto* raw = photo->Object().Get<RawImage>(); raw != nullptr && !raw->renderTexture) {
      // The search runs only while the photo has no texture; if no target or camera is found now,
      // the next refresh tries again.
      if (auto* target = GetRuntime().FindObjectOfType<TargetCrowd>()) {
        if (SceneObject* cam = target->targetCamera.Get()) {
          if (Camera* camera = cam->Get<Camera>()) raw->renderTexture = camera->targetTexture;
        }
      }
    }
  }
  co_await Wait(0.5f);
  if (DissolveEffect* photo = targetCrowdPicture.Get()) {
    // The face is decided after the wait, so it matches the target's state at the moment the photo
    // comes back.
    ShowTheFaceIfHidden(GetRuntime(), *photo);
    photo->SetAmount(0.f);
    // The photo lands like a print thrown on a table: it starts at double size and a random angle,
    // and settles to size 1 and angle 0 in 0.3 seconds.
    Transform& t = photo->GetTransform();
    t.SetLocalScale({2.f, 2.f});
    t.SetLocalRotation(static_cast<float>(Random::Int(-180, 179)));
    Tweens::LocalRotate(t, 0.f, 0.3f, RotateMode::Shortest);
    Tweens::Scale(t, 1.f, 0.3f);
  }
}

void InGameUIManager::OnWatchCountDownRefresh(int time) {
  // The handle is kept so that OnTargetDeath can stop the countdown.
  onWatchCountdownRefreshRoutine = StartSequence(OnWatchCountdownRefreshRoutine(time));
}

// The starting number itself is not written: from 12, the first text is "0:11", after one wait. At
// zero, "0:00" is replaced by the decoding text in the same step, so it is never seen.
TimedSequence InGameUIManager::OnWatchCountdownRefreshRoutine(int time) {
  // "<size=20>Decoding...</size>" in English.
  const std::string decoding = LocalizationStore::Instance().Get("level.decoding");
  if (time <= 0) {
    if (TextLabel* watch = watchCountDown.Get()) watch->SetText(decoding);
    co_return;
  }
  for (;;) {
    co_await Wait(waitFor1Sec);
    // Counted outside the label check, so the time runs on even while there is no label.
    --time;
    TextLabel* watch = watchCountDown.Get();
    if (watch != nullptr)
      watch->SetText(std::string("0:") + (time < 10 && time >= 0 ? "0" : "") +
                     std::to_string(time));
    if (time <= 0) {
      if (watch != nullptr) watch->SetText(decoding);
      co_return;
    }
  }
}

void InGameUIManager::OnTargetDeath() {
  if (SceneObject* icon = targetIcon.Get()) icon->SetActive(false);
  if (SceneObject* pic = eliminatedPic.Get()) pic->SetActive(true);
  isTargetDead = true;
  // Stopped before the label is set, or the next tick would write a time over the death text.
  StopSequence(onWatchCountdownRefreshRoutine);
  if (TextLabel* watch = watchCountDown.Get()) watch->SetLocalizationKey("level.dead");  // "DEAD"
  // The effects belong to the fourth line of the mission book; a shorter book plays none.
  if (missionBookLines.size() >= 4) {
    if (TextLabel* line = missionBookLines[3].Get()) {
      for (DissolveEffect* effect : line->Object().GetAllInChildren<DissolveEffect>(true)) {
        effect->Play();
      }
    }
  }
}
