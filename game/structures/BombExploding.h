#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Component.h"
#include "core/Event.h"
#include "core/Ref.h"
#include "core/Runtime.h"
#include "level/BombData.h"
#include "level/EntityManagerSheet.h"
#include "physics/LayerMask.h"
#include "structures/BombType.h"

class InLevelController;
class SoundPlayer;

// A planted bomb: fuses for its type's time, then hurts every building and person in range,
// brings onlookers, shakes the camera and removes itself — unless a bomb-squad member defuses
// it first (destroying the bomb ends its sequence for good).
class BombExploding : public Component {
 public:
  static inline Event<int, SceneObject*> OnThrowBombImage;

  LayerMask crowdsMask;
  Ref<SceneObject> mainCam;
  LayerMask buildingsMask;
  Ref<InLevelController> inLevelController;
  Template explodingParticleNormal;
  Template fireworkParticle;
  Template dirtyBombParticle;
  Ref<SoundPlayer> audioEffectPlayer;
  std::string explosion0;
  std::string explosion1;
  std::string explosion2;
  std::string fireworkExplosion;
  std::string specialExplosion;
  Ref<SceneObject> Ihit;
  Template bombRadiusVisualiser;
  BombType bombType = BombType::Bomb0;
  EntityManagerSheet entityManager;
  std::int32_t defuseFrom = 0;

  void Awake() override;

  void Launch(SceneObject* target);
  TimedSequence Bomb0();
  TimedSequence Bomb1();
  TimedSequence Bomb2();
  TimedSequence Bomb3();
  TimedSequence Bomb4();
  TimedSequence Bomb5();
  TimedSequence Bomb6();
  void BombExplode(const BombData& bombData);
  void BombExplodingParticleNormal(const std::string& clip, const Template& effect);
  TimedSequence BombExplodingParticleFirework();
  TimedSequence ShakePositionReset(float shakeDuration);

  // The bomb index read back from the object's name as a 16-bit integer ("Bomb3" gives 3); none
  // when the name holds no such number.
  [[nodiscard]] std::optional<std::int16_t> IndexFromName() const;
};
