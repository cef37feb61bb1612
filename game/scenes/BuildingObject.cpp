#include "scenes/BuildingObject.h"

#include <algorithm>
#include <string>

#include "common/DrawOrder.h"
#include "common/LevelLayers.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "physics/BoxCollider2D.h"
#include "render/ParticleEffect.h"
#include "render/SpriteRenderer.h"
#include "scenes/BuildingRuin.h"
#include "scenes/LevelTemplates.h"
#include "structures/BuildingHealth.h"
#include "structures/HighBuildingSpecial.h"
#include "structures/HospitalSpecial.h"
#include "ui/TextLabel.h"
#include "ui/UIRect.h"
#include "ui/WorldCanvas.h"

namespace {

SpriteRenderer& Picture(SceneObject& o, const Sprite& sprite, Vec2 size, int order) {
  auto& s = o.Add<SpriteRenderer>(sprite);
  s.size = size;
  s.sortingOrder = order;
  return s;
}

// "buildings/shop" + suffix: the kind's own pictures.
Sprite KindSprite(const std::string& kind, const char* suffix) {
  return Sprite(BuildingSprite(kind).Name() + suffix);
}

// "icons/shop": the kind's mark on the minimap.
Sprite MinimapIcon(const std::string& kind) {
  const std::string picture = BuildingSprite(kind).Name();
  return Sprite("icons/" + picture.substr(picture.find('/') + 1));
}

}  // namespace

SceneObject& BuildBuilding(Runtime& rt, SceneObject* parent, const LevelBuilding& b,
                           const LevelTemplates& templates) {
  SceneObject& o = rt.CreateObject(b.name, parent);
  o.SetTag(b.kind);
  o.SetLayer(LevelLayers::kBuildings);
  o.GetTransform().SetPosition(b.position);
  auto& area = o.Add<BoxCollider2D>(b.size);
  area.SetTrigger(true);
  area.SetStatic(true);
  Picture(o, BuildingSprite(b.kind), b.size, DrawOrder::kBuilding);

  // The hit-point bar over the roof. The building shrinks it to nothing and back to its resting
  // scale (0.4, 0.2) each time it hides it, so its pieces are drawn at five times that size.
  SceneObject& bar = rt.CreateObject("HPbar", &o);
  bar.GetTransform().SetLocalPosition({0.f, b.size.y * 0.5f + 0.3f});
  bar.GetTransform().SetLocalScale({0.4f, 0.2f});
  Picture(bar, Sprite("ui/hpbar_back"), {5.f, 1.2f}, DrawOrder::kBuildingBar);
  SceneObject& filler = rt.CreateObject("HPbarFiller", &bar);
  filler.GetTransform().SetLocalPosition({-2.4f, 0.f});
  auto& fill = Picture(filler, Sprite("ui/hpbar_fill"), {4.8f, 0.8f}, DrawOrder::kBuildingBar + 1);
  fill.pivot = {0.f, 0.5f};  // empties towards its left end
  // The "850/1200" label rides above the bar, drawn in the world; its own scale undoes the
  // bar's resting squash so the digits keep their shape.
  SceneObject& text = rt.CreateObject("HPtext", &bar);
  text.GetTransform().SetLocalPosition({0.f, 3.2f});
  text.GetTransform().SetLocalScale({1.25f, 2.5f});
  text.Add<WorldCanvas>().sortingOrder = DrawOrder::kBuildingBar + 2;
  text.Add<UIRect>().SetSize({320.f, 70.f});
  auto& label = text.Add<TextLabel>();
  label.fontSize = 44.f;
  label.SetText(std::to_string(b.hp) + "/" + std::to_string(b.hp));

  // Lit windows in the kind's own layout, faint over the roof.
  SceneObject& light = rt.CreateObject("Light", &o);
  auto& glow = Picture(light, KindSprite(b.kind, "_light"), b.size, DrawOrder::kLight);
  glow.blend = BlendMode::Additive;
  glow.color = {1.f, 1.f, 1.f, 0.28f};

  // The kind's ruin, laid over the darkened building when it falls.
  SceneObject& ruin = rt.CreateObject("Ruin", &o);
  Picture(ruin, KindSprite(b.kind, "_ruin"), b.size, DrawOrder::kRuin);
  ruin.SetActive(false);

  SceneObject& icon = rt.CreateObject("MinimapIcon", &o);
  icon.SetLayer(LevelLayers::kMinimap);
  Picture(icon, MinimapIcon(b.kind), b.size, DrawOrder::kBuilding);

  SceneObject& smokeObject = rt.CreateObject("SmokeParticle", &o);
  auto& smoke = smokeObject.Add<ParticleEffect>();
  smoke.sprite = "particles/smoke";
  smoke.loop = true;
  smoke.playOnAwake = false;
  smoke.rateOverTime = 14.f;
  smoke.shapeRadius = std::min(b.size.x, b.size.y) / 3.f;
  smoke.startLifetime = {1.f, 1.6f};
  smoke.startSpeed = {0.3f, 0.9f};
  smoke.startSize = {0.4f, 0.9f};
  smoke.endSizeFactor = 1.8f;
  smoke.startColor = Color::FromBytes(235, 235, 240, 230);
  smoke.sortingOrder = DrawOrder::kSmoke;

  auto& health = o.Add<BuildingHealth>();
  health.hp = b.hp;
  health.destroySound = "sounds/building_crash";
  health.bombImage = templates.bombIcon;
  health.crowdEnterExitAnim = templates.enterExitAnimation;
  health.structureInfoPanel = templates.structureInfoPanel;
  o.Add<BuildingRuin>().ruin = ruin.Handle();
  if (b.special == BuildingSpecial::HighBuilding) o.Add<HighBuildingSpecial>();
  if (b.special == BuildingSpecial::Hospital) o.Add<HospitalSpecial>();
  return o;
}
