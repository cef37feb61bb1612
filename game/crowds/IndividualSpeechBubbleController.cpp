/*
 * Shows one picture in a bubble that follows a member of the crowd until its time is up.
 * Controlling sets the member and the picture and starts the countdown to removal; each physics
 * step then places the bubble at the current offset from the member. When two bubbles touch, the
 * one with the lower priority changes that offset to the left. On destruction the bubble takes its
 * own entry out of the level controller's table.
 */
#include "crowds/IndividualSpeechBubbleController.h"

#include "common/LevelLayers.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "physics/Collider2D.h"
#include "render/LineRenderer.h"

namespace {
Vec2 Flat(Vec3 v) {
  return {v.x, v.y};
}
}  // namespace

void IndividualSpeechBubbleController::Awake() {
  if (auto* controller = GetRuntime().FindObjectOfType<InLevelController>()) {
    inLevelController = controller->HandleAs<InLevelController>();
  }
  currentSelectedOffset = bubbleOffsetRight;
}

// Meant to be called once per bubble: it switches a picture on without switching an earlier one
// off.
void IndividualSpeechBubbleController::Controlling(SceneObject* member, int message) {
  target = member != nullptr ? member->Handle() : Ref<SceneObject>();
  GetTransform().SetLocalPosition(Flat(bubbleOffsetRight));
  Ref<SceneObject> picture;
  switch (message) {
    case 1:
      picture = questionImage;
      break;
    case 2:
      picture = exclaminationImage;
      break;
    case 3:
      picture = defuseImage;
      break;
    case 5:
      picture = defuseFailedImage;
      break;
    case 6:
      picture = defuseSuccessImage;
      break;
    default:  // 4 and every number the table does not know
      picture = happyImage;
      break;
  }
  if (SceneObject* shown = picture.Get()) shown->SetActive(true);
  GetRuntime().Destroy(Object(), timeToDestroySelf);
}

void IndividualSpeechBubbleController::FixedUpdate() {
  SceneObject* member = target.Get();
  // Once the member is gone, the bubble stays where it was until its timed removal.
  if (member == nullptr) return;
  const Vec2 at = member->GetTransform().Position();
  GetTransform().SetPosition(at + Flat(currentSelectedOffset));
}

void IndividualSpeechBubbleController::OnTriggerEnter2D(Collider2D& other) {
  // Only other bubbles make one give way.
  if (other.Object().Layer() != LevelLayers::kBubbles) return;
  auto* bubble = other.Object().GetInParent<IndividualSpeechBubbleController>();
  if (bubble == nullptr || bubble == this) return;
  // Of priorities 1 and 2, the bubble with 1 moves left and the other stays; with equal priorities
  // neither moves. Nothing moves a bubble back to the right afterwards.
  if (layerPriority < bubble->layerPriority) {
    if (LineRenderer* line = arrow.Get()) line->SetPosition(1, Flat(arrowOffset));
    currentSelectedOffset = bubbleOffsetLeft;
  }
}

void IndividualSpeechBubbleController::OnDestroy() {
  SceneObject* member = target.Get();
  InLevelController* controller = inLevelController.Get();
  // The table is keyed by the member's instance id, so the entry can be looked up only while both
  // member and controller exist.
  if (member == nullptr || controller == nullptr) return;
  const auto entry = controller->currentSpeechBubbles.find(member->InstanceId());
  // A replaced bubble leaves the entry of its successor alone.
  if (entry != controller->currentSpeechBubbles.end() && entry->second.Get() == this) {
    controller->RemoveSpeechBubble(member);
  }
}
