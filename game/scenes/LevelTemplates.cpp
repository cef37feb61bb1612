#include "scenes/LevelTemplates.h"

#include <array>
#include <cctype>
#include <cmath>
#include <memory>
#include <random>

#include "audio/SoundPlayer.h"
#include "common/DrawOrder.h"
#include "common/LevelLayers.h"
#include "core/SceneObject.h"
#include "crowds/IndividualCrowd.h"
#include "crowds/IndividualSpeechBubbleController.h"
#include "crowds/PTUSpecialCrowd.h"
#include "crowds/PoliceSpecialCrowd.h"
#include "crowds/TargetCrowd.h"
#include "nav/PathAgent.h"
#include "physics/CircleCollider2D.h"
#include "render/AnimationController.h"
#include "render/Animator.h"
#include "render/Camera.h"
#include "render/LineRenderer.h"
#include "render/ParticleEffect.h"
#include "render/RenderTexture.h"
#include "render/SpriteRenderer.h"
#include "scenes/SoundMix.h"
#include "structures/BombExploding.h"
#include "structures/BombImageDestroyer.h"
#include "structures/CrowdEnterExitAnimation.h"
#include "structures/StructureInfoPanel.h"

namespace {

constexpr Vec2 kPersonSize{0.7f, 0.7f};
constexpr float kPersonRadius = 0.2f;  // above the walkable area's clearance: people touch doors
constexpr float kWalkingSpeed = 1.5f;
// The looks a civilian or the wanted person may wear.
constexpr int kCivilianLooks = 3;

// Each person carries just the look it wears, as its only skin child: hidden looks would sit in
// memory between the parts the frame loops read of every person, and a crowd of thousands walks
// measurably slower for them (bench/README.md, level frame). The look is chosen when the person
// is made, by the templates' own generator, so it takes no draw from the game's random sequence
// and a level looks the same each time it is played.
class LookPicker {
 public:
  int Next() { return static_cast<int>(rng_() % kCivilianLooks); }

 private:
  std::mt19937 rng_{0x5eed};
};

// One walking look per picture, shared by every person who wears it.
std::shared_ptr<const AnimationController> WalkOf(const std::string& picture) {
  return AnimationController::WalkCycle({Sprite(picture)},
                                        {Sprite(picture + "_step"), Sprite(picture)}, 6.f);
}

SceneObject& Look(Runtime& rt, SceneObject& parent, const std::string& name,
                  const std::string& picture,
                  const std::shared_ptr<const AnimationController>& walk) {
  SceneObject& look = rt.CreateObject(name, &parent);
  look.SetLayer(LevelLayers::kCrowds);
  auto& sprite = look.Add<SpriteRenderer>(Sprite(picture));
  sprite.size = kPersonSize;
  sprite.sortingOrder = DrawOrder::kCrowd;
  look.Add<Animator>(walk);
  return look;
}

// The puff shown where a person dies; hidden until then.
SceneObject& DeathEffect(Runtime& rt, SceneObject& parent) {
  SceneObject& effect = rt.CreateObject("DeathEffect", &parent);
  auto& particles = effect.Add<ParticleEffect>();
  particles.sprite = "particles/smoke";
  particles.duration = 0.5f;
  particles.rateOverTime = 0.f;
  particles.bursts = {{0.f, 8, 1, 0.1f}};
  particles.startLifetime = {0.3f, 0.5f};
  particles.startSpeed = {0.4f, 1.2f};
  particles.startSize = {0.2f, 0.35f};
  particles.startColor = Color::FromBytes(220, 220, 230);
  particles.sortingOrder = DrawOrder::kEffect;
  effect.SetActive(false);
  return effect;
}

// The parts every person has: a tag, a collider on the crowd layer and a path agent.
SceneObject& PersonRoot(Runtime& rt, const std::string& name) {
  SceneObject& root = rt.CreateObject(name);
  root.SetTag("Crowd");
  root.SetLayer(LevelLayers::kCrowds);
  root.Add<CircleCollider2D>(kPersonRadius);
  root.Add<PathAgent>(kWalkingSpeed, kPersonRadius);
  return root;
}

// What closes every person: the hidden death effect as the last child, then the member's own
// component of its kind, which finds its children when it wakes.
template <class Kind>
Kind& FinishPerson(Runtime& rt, SceneObject& root, const CrowdDataSheet& data) {
  SceneObject& death = DeathEffect(rt, root);
  auto& crowd = root.Add<Kind>();
  crowd.crowdData = data;
  crowd.deathEffect = death.Handle();
  return crowd;
}

struct Looks {
  std::array<std::shared_ptr<const AnimationController>, kCivilianLooks> civilian;
  std::shared_ptr<const AnimationController> police;
  std::shared_ptr<const AnimationController> ptu;
};

// The one skin child of a civilian or the wanted person.
void CivilianLook(Runtime& rt, SceneObject& root, const Looks& looks, LookPicker& picker) {
  const int look = picker.Next();
  Look(rt, root, "Look", "people/civilian" + std::to_string(look),
       looks.civilian[static_cast<std::size_t>(look)]);
}

Template CivilianTemplate(CrowdDataSheet data, std::shared_ptr<const Looks> looks,
                          std::shared_ptr<LookPicker> picker) {
  return [data, looks, picker](Runtime& rt) -> SceneObject& {
    SceneObject& root = PersonRoot(rt, "Civilian");
    CivilianLook(rt, root, *looks, *picker);
    FinishPerson<IndividualCrowd>(rt, root, data);
    return root;
  };
}

Template PoliceTemplate(CrowdDataSheet data, std::shared_ptr<const Looks> looks) {
  return [data, looks](Runtime& rt) -> SceneObject& {
    SceneObject& root = PersonRoot(rt, "Police");
    Look(rt, root, "Look", "people/police", looks->police);
    SceneObject& light = rt.CreateObject("SearchLight", &root);
    auto& beam = light.Add<SpriteRenderer>(Sprite("people/searchlight"));
    beam.size = {1.6f, 0.8f};
    beam.pivot = {0.f, 0.5f};
    beam.blend = BlendMode::Additive;
    beam.sortingOrder = DrawOrder::kCrowd - 1;
    FinishPerson<PoliceSpecialCrowd>(rt, root, data);
    return root;
  };
}

Template PTUTemplate(CrowdDataSheet data, std::shared_ptr<const Looks> looks) {
  return [data, looks](Runtime& rt) -> SceneObject& {
    SceneObject& root = PersonRoot(rt, "PTU");
    Look(rt, root, "Look", "people/ptu", looks->ptu);
    FinishPerson<PTUSpecialCrowd>(rt, root, data);
    return root;
  };
}

Template TargetTemplate(CrowdDataSheet data, std::shared_ptr<const Looks> looks,
                        std::shared_ptr<LookPicker> picker) {
  return [data, looks, picker](Runtime& rt) -> SceneObject& {
    SceneObject& root = PersonRoot(rt, "Target");
    CivilianLook(rt, root, *looks, *picker);
    // The wanted poster's photo: a close camera drawing into a small picture of its own, so
    // switching it on never draws over the screen. It leaves out the roofs (people start the
    // level inside the buildings, and walk in and out of them): the photo always shows the
    // person, from the first picture on (taken while the level opens, before the poster shows).
    SceneObject& cameraObject = rt.CreateObject("TargetCamera", &root);
    cameraObject.GetTransform().SetZ(-10.f);
    auto& camera = cameraObject.Add<Camera>();
    camera.orthographicSize = 0.6f;
    camera.targetTexture = std::make_shared<RenderTexture>(128, 128);
    camera.cullingMask = LayerMask::Everything()
                             .Without(LevelLayers::kMinimap)
                             .Without(LevelLayers::kBuildings)
                             .Value();
    cameraObject.SetActive(false);
    // A red ring under the wanted person, seen only on the poster's close-up.
    SceneObject& mark = rt.CreateObject("WantedMark", &root);
    auto& ring = mark.Add<SpriteRenderer>(Sprite("props/watch_area"));
    ring.size = {0.8f, 0.8f};
    ring.color = Color::FromBytes(255, 80, 80, 200);
    ring.sortingOrder = DrawOrder::kCrowd - 1;
    auto& crowd = FinishPerson<TargetCrowd>(rt, root, data);
    crowd.targetCamera = cameraObject.Handle();
    return root;
  };
}

Template BurstEffect(std::string name, Sprite sprite, int count, Color colour, FloatRange speed,
                     FloatRange size, Vec2 gravity, float lifetime) {
  return [=](Runtime& rt) -> SceneObject& {
    SceneObject& root = rt.CreateObject(name);
    auto& particles = root.Add<ParticleEffect>();
    particles.sprite = sprite;
    particles.duration = lifetime;
    particles.rateOverTime = 0.f;
    particles.bursts = {{0.f, count, 1, 0.1f}};
    particles.startLifetime = {lifetime * 0.6f, lifetime};
    particles.startSpeed = speed;
    particles.startSize = size;
    particles.startColor = colour;
    particles.gravity = gravity;
    particles.drag = 1.5f;
    particles.endSizeFactor = 1.6f;
    particles.sortingOrder = DrawOrder::kEffect;
    return root;
  };
}

Template RangeFlashTemplate() {
  return [](Runtime& rt) -> SceneObject& {
    SceneObject& root = rt.CreateObject("RangeFlash");
    auto& particles = root.Add<ParticleEffect>();
    particles.duration = 0.6f;
    particles.rateOverTime = 0.f;
    particles.bursts = {{0.f, 1, 1, 0.1f}};
    particles.startLifetime = 0.6f;
    particles.startSpeed = 0.f;
    particles.startColor = Color::FromBytes(255, 90, 60, 110);
    particles.endSizeFactor = 1.15f;
    particles.sortingOrder = DrawOrder::kEffect - 1;
    return root;
  };
}

Template BombTemplate(int index, BombType type, const EntityManagerSheet& sheet,
                      const LevelTemplates& effects) {
  const Template normal = effects.explosion;
  const Template firework = effects.firework;
  const Template dirty = effects.dirtyBombCloud;
  const Template flash = effects.rangeFlash;
  return [=](Runtime& rt) -> SceneObject& {
    SceneObject& root = rt.CreateObject("Bomb");
    root.SetLayer(LevelLayers::kBombs);
    auto& collider = root.Add<CircleCollider2D>(0.3f);
    collider.SetStatic(true);
    auto& sprite = root.Add<SpriteRenderer>(Sprite("bombs/bomb" + std::to_string(index)));
    sprite.size = {0.75f, 0.75f};
    sprite.sortingOrder = DrawOrder::kBomb;
    SceneObject& audio = rt.CreateObject("AudioEffect", &root);
    auto& player = audio.Add<SoundPlayer>();
    player.volume = Mix::kExplosion;
    auto& bomb = root.Add<BombExploding>();
    bomb.bombType = type;
    bomb.entityManager = sheet;
    bomb.crowdsMask = LevelLayers::kCrowdsMask;
    bomb.buildingsMask = LevelLayers::kBuildingsMask;
    bomb.explodingParticleNormal = normal;
    bomb.fireworkParticle = firework;
    bomb.dirtyBombParticle = dirty;
    bomb.audioEffectPlayer = player.HandleAs<SoundPlayer>();
    bomb.explosion0 = "sounds/explosion0";
    bomb.explosion1 = "sounds/explosion1";
    bomb.explosion2 = "sounds/explosion2";
    bomb.fireworkExplosion = "sounds/firework";
    bomb.specialExplosion = "sounds/special_explosion";
    bomb.bombRadiusVisualiser = flash;
    return root;
  };
}

Template HPBarTemplate() {
  return [](Runtime& rt) -> SceneObject& {
    // The person moves the filled part by (share - 1) / 25 as it empties, so the bar is 0.08 units
    // wide in its own space; the scale makes it half a unit in the world.
    SceneObject& root = rt.CreateObject("HPBar");
    root.GetTransform().SetLocalScale({6.25f, 6.25f});
    auto& back = root.Add<SpriteRenderer>(Sprite("ui/hpbar_back"));
    back.size = {0.088f, 0.02f};
    back.sortingOrder = DrawOrder::kBar;
    SceneObject& fill = rt.CreateObject("Fill", &root);
    auto& bar = fill.Add<SpriteRenderer>(Sprite("ui/hpbar_fill"));
    bar.size = {0.08f, 0.013f};
    bar.sortingOrder = DrawOrder::kBar + 1;
    return root;
  };
}

// The tail's frame (see SpeechBubbleTemplate): it maps the rules' fixed far end (1.85, 0) onto
// (0.55, -0.75), the speaker's head as seen from a bubble on its left.
constexpr float kTailTurn = -53.74f;   // degrees: the direction of (0.55, -0.75)
constexpr float kTailScale = 0.5026f;  // |(0.55, -0.75)| / 1.85
// A point of the bubble's own space in the tail's.
Vec2 TailPoint(Vec2 inBubble) {
  const float a = -kTailTurn * 3.14159265f / 180.f;
  const Vec2 turned{inBubble.x * std::cos(a) - inBubble.y * std::sin(a),
                    inBubble.x * std::sin(a) + inBubble.y * std::cos(a)};
  return turned * (1.f / kTailScale);
}

Template SpeechBubbleTemplate() {
  return [](Runtime& rt) -> SceneObject& {
    SceneObject& root = rt.CreateObject("SpeechBubble");
    root.SetLayer(LevelLayers::kBubbles);
    auto& area = root.Add<CircleCollider2D>(0.35f);
    area.SetTrigger(true);
    auto& bubble = root.Add<SpriteRenderer>(Sprite("bubbles/bubble"));
    bubble.size = {0.7f, 0.58f};
    bubble.sortingOrder = DrawOrder::kBubble;
    // The tail runs from the bubble's lower edge to the speaker's head. The bubble sits above
    // and to the right of its speaker; when it gives way to the left, the rules move the tail's
    // far end to a fixed point, (1.85, 0) in the tail's own space. The tail's turn and scale are
    // chosen so that this point is the speaker's head seen from the left-hand place, and its
    // points so that they are the lower edge and the head seen from the right-hand place.
    SceneObject& arrowObject = rt.CreateObject("Arrow", &root);
    arrowObject.GetTransform().SetLocalRotation(kTailTurn);
    arrowObject.GetTransform().SetLocalScale({kTailScale, kTailScale});
    auto& arrow = arrowObject.Add<LineRenderer>();
    arrow.useWorldSpace = false;
    arrow.points = {TailPoint({0.f, -0.25f}), TailPoint({-0.55f, -0.75f})};
    arrow.width = 0.05f;
    arrow.color = Color::FromBytes(43, 34, 51);
    arrow.sortingOrder = DrawOrder::kBubble - 1;

    auto& controller = root.Add<IndividualSpeechBubbleController>();
    controller.arrow = arrow.HandleAs<LineRenderer>();
    auto picture = [&](const char* name, const char* sprite) {
      SceneObject& o = rt.CreateObject(name, &root);
      auto& s = o.Add<SpriteRenderer>(Sprite(sprite));
      s.size = {0.4f, 0.4f};
      s.sortingOrder = DrawOrder::kBubble + 1;
      o.GetTransform().SetLocalPosition({0.f, 0.03f});
      o.SetActive(false);
      return o.Handle();
    };
    controller.questionImage = picture("Question", "bubbles/question");
    controller.exclaminationImage = picture("Exclamation", "bubbles/exclamation");
    controller.defuseImage = picture("Defuse", "bubbles/defuse");
    controller.happyImage = picture("Happy", "bubbles/happy");
    controller.defuseFailedImage = picture("DefuseFailed", "bubbles/defuse_failed");
    controller.defuseSuccessImage = picture("DefuseSuccess", "bubbles/defuse_success");
    return root;
  };
}

Template BombIconTemplate() {
  return [](Runtime& rt) -> SceneObject& {
    SceneObject& root = rt.CreateObject("BombIcon");
    auto& sprite = root.Add<SpriteRenderer>();
    sprite.size = {0.45f, 0.45f};
    sprite.sortingOrder = DrawOrder::kBar;
    root.Add<BombImageDestroyer>();
    return root;
  };
}

Template EnterExitTemplate() {
  return [](Runtime& rt) -> SceneObject& {
    SceneObject& root = rt.CreateObject("EnterExit");
    auto& sprite = root.Add<SpriteRenderer>();
    // The animation scales the copy to (2, 2): the same size as the person it copies.
    sprite.size = kPersonSize * 0.5f;
    sprite.sortingOrder = DrawOrder::kCrowd;
    root.Add<CrowdEnterExitAnimation>();
    return root;
  };
}

}  // namespace

Sprite BuildingSprite(const std::string& kind) {
  std::string lower;
  for (char c : kind) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Sprite("buildings/" + lower);
}

LevelTemplates LevelTemplates::Make(const CrowdDataSheet& crowdData,
                                    const EntityManagerSheet& entityData) {
  auto looks = std::make_shared<Looks>();
  for (int i = 0; i < kCivilianLooks; ++i) {
    looks->civilian[static_cast<std::size_t>(i)] = WalkOf("people/civilian" + std::to_string(i));
  }
  looks->police = WalkOf("people/police");
  looks->ptu = WalkOf("people/ptu");

  LevelTemplates t;
  auto picker = std::make_shared<LookPicker>();
  t.civilian = CivilianTemplate(crowdData, looks, picker);
  t.police = PoliceTemplate(crowdData, looks);
  t.ptu = PTUTemplate(crowdData, looks);
  t.target = TargetTemplate(crowdData, looks, picker);
  t.hpBar = HPBarTemplate();
  t.speechBubble = SpeechBubbleTemplate();
  t.bombIcon = BombIconTemplate();
  t.enterExitAnimation = EnterExitTemplate();
  t.rangeFlash = RangeFlashTemplate();
  t.explosion = BurstEffect("Explosion", "particles/spark", 36, Color::FromBytes(255, 170, 60),
                            {2.f, 5.f}, {0.25f, 0.5f}, {}, 0.7f);
  t.firework = BurstEffect("Firework", "particles/spark", 70, Color::FromBytes(255, 120, 220),
                           {3.f, 6.f}, {0.15f, 0.3f}, {0.f, -4.f}, 1.f);
  t.dirtyBombCloud =
      BurstEffect("DirtyCloud", "particles/smoke", 24, Color::FromBytes(140, 220, 80, 220),
                  {0.5f, 2.f}, {0.6f, 1.2f}, {}, 1.f);
  // Each bomb runs the sequence of its own type; the last template, planted only by a button the
  // panel does not have, carries the small free bomb's.
  constexpr std::array<BombType, 8> kTypes = {BombType::Bomb0, BombType::Bomb1, BombType::Bomb2,
                                              BombType::Bomb3, BombType::Bomb4, BombType::Bomb5,
                                              BombType::Bomb6, BombType::Bomb4};
  for (int i = 0; i < 8; ++i) {
    t.bombs.push_back(BombTemplate(i, kTypes[static_cast<std::size_t>(i)], entityData, t));
    t.bombImages.emplace_back("bombs/bomb" + std::to_string(i));
  }
  t.structureInfoPanel = StructureInfoPanelTemplate(entityData);
  return t;
}
