#include "structures/PlantationFade.h"

#include "common/LevelLayers.h"
#include "core/SceneObject.h"
#include "physics/Collider2D.h"
#include "render/SpriteRenderer.h"

namespace {
// What stands in the plantation and makes it see-through: the spy.
constexpr int kFadingLayer = LevelLayers::kSpy;
}  // namespace

void PlantationFade::Awake() {
  if (auto* renderer = Object().Get<SpriteRenderer>()) {
    thisSprite = renderer->HandleAs<SpriteRenderer>();
  }
}

// No count of who is inside: the first one to leave brings the normal look back.
void PlantationFade::OnTriggerEnter2D(Collider2D& other) {
  if (other.Object().Layer() != kFadingLayer) return;
  if (SpriteRenderer* renderer = thisSprite.Get()) renderer->sprite = fadedSprite;
}

void PlantationFade::OnTriggerExit2D(Collider2D& other) {
  if (other.Object().Layer() != kFadingLayer) return;
  if (SpriteRenderer* renderer = thisSprite.Get()) renderer->sprite = normalSprite;
}
