/*
 * Turns a parsed level file into the objects of a playable scene and wires them to one
 * InLevelController. Control runs through Build: it makes the templates, the controller and the
 * camera, then the ground and the buildings. The buildings' instance ids feed the walkable area
 * the crowd uses. The input, the spy, the parents for things made during play and the interface
 * come after that. The last block hands the controller handles to these objects, along with the
 * templates and data sheets, so it depends on everything made before it.
 */
#include "scenes/LevelSceneBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "audio/SoundPlayer.h"
#include "common/DrawOrder.h"
#include "common/LevelLayers.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "level/PauseOnLeaving.h"
#include "nav/NavigationSystem.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/PhysicsWorld2D.h"
#include "player/RayTest.h"
#include "player/SpyPlayer.h"
#include "player/TouchController.h"
#include "render/AnimationController.h"
#include "render/Animator.h"
#include "render/Camera.h"
#include "render/ParticleEffect.h"
#include "render/SpriteRenderer.h"
#include "scenes/BuildingObject.h"
#include "scenes/CameraBounds.h"
#include "scenes/CityGround.h"
#include "scenes/LevelTemplates.h"
#include "scenes/SoundMix.h"
#include "scenes/StreetConfinement.h"
#include "structures/BuildingHealth.h"
#include "structures/HighBuildingSpecial.h"
#include "structures/HospitalSpecial.h"
#include "structures/PlantationFade.h"
#include "ui/Canvas.h"
#include "ui/LevelInterfaceBuilder.h"
#include "ui/TextLabel.h"
#include "ui/UIRect.h"
#include "ui/WorldCanvas.h"

namespace {

constexpr float kCameraDepth = -10.f;
// The view is 9 units tall: on a phone held sideways two rows of blocks and four or five
// blocks across (docs/city.md has the scale).
constexpr float kCameraHalfHeight = 4.5f;

// Hands back the component, not the object, so the caller can still set its volume before taking a
// handle, as is done for "OneShotPlayer".
SoundPlayer& Player(Runtime& rt, SceneObject& parent, const char* name, const char* clip) {
  SceneObject& o = rt.CreateObject(name, &parent);
  return o.Add<SoundPlayer>(SoundClip(clip));
}

SpriteRenderer& Picture(SceneObject& o, const Sprite& sprite, Vec2 size, int order) {
  auto& s = o.Add<SpriteRenderer>(sprite);
  s.size = size;
  s.sortingOrder = order;
  return s;
}

// Returns the rig, not the camera. The rig stands at the spy's start and the camera is its child,
// so the view opens on the spy and moving the rig moves the camera and the clouds with it.
SceneObject& BuildCamera(Runtime& rt, const LevelFile& level) {
  SceneObject& rig = rt.CreateObject("CameraRig");
  rig.GetTransform().SetPosition(level.spyStart);
  SceneObject& cameraObject = rt.CreateObject("MainCamera", &rig);
  cameraObject.SetTag("MainCamera");
  cameraObject.GetTransform().SetZ(kCameraDepth);
  auto& camera = cameraObject.Add<Camera>();
  camera.orthographicSize = kCameraHalfHeight;
  camera.backgroundColor = Color::FromBytes(60, 66, 78);
  // Objects on the minimap layer, such as the spy's own icon, stay out of the main view.
  camera.cullingMask = LayerMask::Everything().Without(LevelLayers::kMinimap).Value();
  auto& bounds = rig.Add<CameraBounds>();
  bounds.map = level.Map();
  bounds.camera = camera.HandleAs<Camera>();
  // The two full-screen clouds ride on the camera so they cover the view wherever it is.
  const Vec2 screen{kCameraHalfHeight * 2.f * 2.4f, kCameraHalfHeight * 2.f * 1.2f};
  // The size comes to 4.5 * 2 * 2.4 = 21.6 units wide and 4.5 * 2 * 1.2 = 10.8 high. That leaves
  // 0.9 units to spare above and below the 9-unit view, and covers its width up to an aspect ratio
  // of 2.4 to 1.
  for (const char* name : {"ToxicSmoke", "HealingSmoke"}) {
    SceneObject& cloud = rt.CreateObject(name, &cameraObject);
    // The name is wrapped in std::string because comparing two char pointers with == would compare
    // addresses, not text.
    Picture(cloud, Sprite(std::string(name) == "ToxicSmoke" ? "effects/toxic" : "effects/healing"),
            screen, DrawOrder::kScreenEffect);
    cloud.SetActive(false);
  }
  return rig;
}

// Makes the ground, plantations and watch posts. The buildings are left to Build, which needs each
// one's handle and instance id.
void BuildCity(Runtime& rt, SceneObject& scene, const LevelFile& level) {
  CityGround::Build(rt, scene, level);

  SceneObject& plantations = rt.CreateObject("Plantations", &scene);
  for (std::size_t i = 0; i < level.plantations.size(); ++i) {
    const LevelPlantation& p = level.plantations[i];
    SceneObject& o = rt.CreateObject("Plantation" + std::to_string(i), &plantations);
    o.SetLayer(LevelLayers::kPlantations);
    o.GetTransform().SetPosition(p.position);
    auto& area = o.Add<BoxCollider2D>(p.size);
    // A trigger reports what overlaps it without blocking the way, so the spy can walk into a
    // plantation.
    area.SetTrigger(true);
    area.SetStatic(true);
    // One step above the spy's order, so the plantation is drawn over a spy standing in it;
    // PlantationFade below gets the normal and the faded picture.
    Picture(o, Sprite("props/plantation"), p.size, DrawOrder::kSpy + 1);
    auto& fade = o.Add<PlantationFade>();
    fade.normalSprite = "props/plantation";
    fade.fadedSprite = "props/plantation_faded";
  }

  SceneObject& watchers = rt.CreateObject("Watchers", &scene);
  for (std::size_t i = 0; i < level.watchers.size(); ++i) {
    const LevelWatcher& w = level.watchers[i];
    SceneObject& o = rt.CreateObject("Watcher" + std::to_string(i), &watchers);
    o.SetLayer(LevelLayers::kWatchers);
    o.GetTransform().SetPosition(w.position);
    auto& area = o.Add<CircleCollider2D>(w.radius);
    area.SetTrigger(true);
    area.SetStatic(true);
    // The picture is sized by the diameter so that it matches the collider: a radius of 1.5 gives
    // a 3 by 3 picture.
    Picture(o, Sprite("props/watch_area"), {w.radius * 2.f, w.radius * 2.f}, DrawOrder::kWatchArea);
    SceneObject& post = rt.CreateObject("Post", &o);
    Picture(post, Sprite("props/watchpost"), {0.7f, 0.7f}, DrawOrder::kProps);
    o.Add<RayTest>();
  }
}

SceneObject& BuildSpy(Runtime& rt, const LevelFile& level) {
  SceneObject& spy = rt.CreateObject("PlayerSpy");
  spy.SetLayer(LevelLayers::kSpy);
  spy.GetTransform().SetPosition(level.spyStart);
  spy.Add<CircleCollider2D>(0.25f);
  // The picture first: the spy turns and animates its first child.
  SceneObject& picture = rt.CreateObject("Picture", &spy);
  picture.SetLayer(LevelLayers::kSpy);
  Picture(picture, Sprite("people/spy"), {0.6f, 0.6f}, DrawOrder::kSpy);
  picture.Add<Animator>(AnimationController::WalkCycle(
      {Sprite("people/spy")}, {Sprite("people/spy_step"), Sprite("people/spy")}, 6.f));
  SceneObject& icon = rt.CreateObject("MinimapIcon", &spy);
  // The main camera leaves this layer out, so the icon, twice as wide as the spy's picture, does
  // not cover the spy in the street.
  icon.SetLayer(LevelLayers::kMinimap);
  Picture(icon, Sprite("icons/minimap_spy"), {1.2f, 1.2f}, DrawOrder::kSpy);
  spy.Add<StreetConfinement>();
  spy.Add<SpyPlayer>();
  return spy;
}

}  // namespace

// Footprints and ids are paired by index. A building past the end of buildingIds still blocks the
// way but gets owner 0, like a plain obstacle: with three buildings and the ids {7, 9}, the third
// gets 0.
WalkableAreaDef LevelSceneBuilder::WalkableAreaOf(const LevelFile& level,
                                                  const std::vector<std::uint32_t>& buildingIds) {
  WalkableAreaDef def;
  def.map = level.Map();
  for (std::size_t i = 0; i < level.buildings.size(); ++i) {
    def.obstacles.push_back(
        {level.buildings[i].Footprint(), i < buildingIds.size() ? buildingIds[i] : 0u});
  }
  // An obstacle's position is its centre: one at (4, 2) with size (2, 1) blocks x from 3 to 5 and
  // y from 1.5 to 2.5.
  for (const LevelObstacle& ob : level.obstacles) {
    def.obstacles.push_back({Rect::FromCenter(ob.position, ob.size), 0u});
  }
  return def;
}

void LevelSceneBuilder::Build(Runtime& rt, const LevelFile& level,
                              const std::function<void(Runtime&)>& addInput) {
  const LevelTemplates templates = LevelTemplates::Make(level.crowdData, level.entityData);
  // Set before the level's colliders are made, so the layer rules hold from the first one on.
  rt.GetOrAddSystem<PhysicsWorld2D>().SetLayerCollisionMatrix(LevelLayers::CollisionMatrix());

  // The controller first: every other component of the level finds it when it wakes.
  SceneObject& main = rt.CreateObject("MainController");
  // This reference is filled in as the build goes on, and most fields are set in the last block,
  // so the controller must not wake before Build returns.
  auto& controller = main.Add<InLevelController>();
  main.Add<PauseOnLeaving>();
  SceneObject& rig = BuildCamera(rt, level);

  SceneObject& scene = rt.CreateObject("Scene");
  BuildCity(rt, scene, level);
  SceneObject& objectives = rt.CreateObject("Objectives", &scene);
  std::vector<std::uint32_t> buildingIds;
  // The controller's list and buildingIds each grow by one per building, in the file's order.
  // WalkableAreaOf relies on that order to give each footprint its own building's id, so skipping
  // a building here would shift the later ids.
  for (const LevelBuilding& b : level.buildings) {
    SceneObject& building = BuildBuilding(rt, &objectives, b, templates);
    controller.attractiveObjective.push_back(building.Handle());
    buildingIds.push_back(static_cast<std::uint32_t>(building.InstanceId()));
  }

  // The streets people walk: set before anyone joins the crowd. Walkers head for buildings, so
  // their fields are made now rather than in the first seconds of play.
  auto& nav = rt.GetOrAddSystem<NavigationSystem>();
  // The area must be in place before PrepareDestinations, since the walking fields depend on what
  // blocks the way.
  nav.SetArea(WalkableAreaOf(level, buildingIds));
  std::vector<Vec2> destinations;
  for (const LevelBuilding& b : level.buildings) destinations.push_back(b.position);
  nav.Crowd().PrepareDestinations(destinations);

  // An empty std::function tests as false, and calling one would throw std::bad_function_call.
  if (addInput) addInput(rt);
  SceneObject& spy = BuildSpy(rt, level);

  // Before "Crowds": every member that joins looks the death sound up by name, and a search
  // by name goes through the objects in order.
  SceneObject& death = rt.CreateObject("DeathPlayer");
  death.Add<SoundPlayer>(SoundClip("sounds/death")).volume = Mix::kDeath;
  // These four start empty; the controller receives them below as parents for the people, bombs,
  // bars and bubbles it creates from the templates.
  SceneObject& crowds = rt.CreateObject("Crowds");
  SceneObject& bombs = rt.CreateObject("Bombs");
  SceneObject& hpBars = rt.CreateObject("HPBars");
  SceneObject& bubbles = rt.CreateObject("SpeechBubbles");
  rt.CreateObject("TouchController").Add<TouchController>();
  LevelInterfaceBuilder::Build(rt, level, main);

  // Find looks children up by name, and the results here and for the two clouds are used without a
  // null check, so these names must stay the same as in BuildCamera.
  SceneObject* camera = rig.Find("MainCamera");
  controller.mainCam = camera->Handle();
  controller.mainCamParent = rig.Handle();
  controller.playerSpy = spy.Handle();
  controller.crowdsTemplate = templates.civilian;
  // The names differ on the two sides: the controller's equipped crowd is the templates' ptu.
  controller.crowdEquippedTemplate = templates.ptu;
  controller.targetCrowdTemplate = templates.target;
  controller.policeTemplate = templates.police;
  controller.crowdBackground = crowds.Handle();
  controller.bombs = templates.bombs;
  controller.setBombBackground = bombs.Handle();
  controller.crowdsMask = LevelLayers::kCrowdsMask;
  controller.cashPlayer = Player(rt, main, "CashPlayer", "sounds/cash").HandleAs<SoundPlayer>();
  controller.cashErrorPlayer =
      Player(rt, main, "CashErrorPlayer", "sounds/cash_error").HandleAs<SoundPlayer>();
  controller.fusingPlayer = Player(rt, main, "FusingPlayer", "sounds/fuse").HandleAs<SoundPlayer>();
  controller.c4BeepPlayer =
      Player(rt, main, "C4BeepPlayer", "sounds/c4_beep").HandleAs<SoundPlayer>();
  SoundPlayer& oneShot = Player(rt, main, "OneShotPlayer", "");
  oneShot.volume = Mix::kCrash;
  controller.oneShotPlayer = oneShot.HandleAs<SoundPlayer>();
  controller.sirenPlayer = Player(rt, main, "SirenPlayer", "").HandleAs<SoundPlayer>();
  controller.toxicSmoke = camera->Find("ToxicSmoke")->Handle();
  controller.healingSmoke = camera->Find("HealingSmoke")->Handle();
  controller.hpBarParent = hpBars.Handle();
  controller.hpBarTemplate = templates.hpBar;
  controller.speechBubbleParent = bubbles.Handle();
  controller.speechBubbleTemplate = templates.speechBubble;
  controller.levelData = level.levelData;
  // The same sheet went into LevelTemplates::Make for the bombs and the information panel, so the
  // controller and those templates work from the same values.
  controller.entityData = level.entityData;
  // Matched by index with controller.bombs: entry 3 of both uses the picture "bombs/bomb3".
  // Reordering one list without the other would show the wrong bomb.
  controller.bombImages = templates.bombImages;
  controller.bombRadiusVisualiser = templates.rangeFlash;
  controller.randomSpawnPoints = level.spawnPoints;
  controller.policeSounds = {"sounds/police_shout0", "sounds/police_shout1"};
  controller.policeSiren = "sounds/siren";
}
