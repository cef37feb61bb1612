#pragma once

#include "assets/Sprite.h"
#include "core/Component.h"
#include "core/Ref.h"

class SpriteRenderer;

// Scenery that turns see-through while the spy (on its own layer) stands in it.
class PlantationFade : public Component {
 public:
  Sprite normalSprite;
  Sprite fadedSprite;
  Ref<SpriteRenderer> thisSprite;

  void Awake() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
};
