#pragma once

#include <cstdint>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"

class LineRenderer;
class InLevelController;

// A picture over a crowd member for a few seconds: wondering, alarmed, defusing, failed,
// succeeded or happy. Follows its member and gives way to the left of an older bubble.
class IndividualSpeechBubbleController : public Component {
 public:
  Ref<LineRenderer> arrow;
  Ref<SceneObject> target;
  static constexpr Vec3 bubbleOffsetRight{0.6f, 0.8f, 0.f};
  static constexpr Vec3 bubbleOffsetLeft{-0.6f, 0.8f, 0.f};
  Vec3 currentSelectedOffset = bubbleOffsetRight;
  Ref<SceneObject> questionImage;
  Ref<SceneObject> exclaminationImage;
  Ref<SceneObject> defuseImage;
  Ref<SceneObject> happyImage;
  Ref<SceneObject> defuseFailedImage;
  Ref<SceneObject> defuseSuccessImage;
  std::int32_t layerPriority = 0;
  static constexpr Vec3 arrowOffset{1.85f, 0.f, 0.f};
  Ref<InLevelController> inLevelController;
  float timeToDestroySelf = 5.f;

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnDestroy() override;

  void Controlling(SceneObject* target, int message);
};
