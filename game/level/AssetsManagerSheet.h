#pragma once

#include <vector>

#include "level/SpriteRef.h"

// Sprites shown by the building information panel (and a few kept for the art set).
struct AssetsManagerSheet {
  std::vector<SpriteRef> crowdSkins;
  SpriteRef policeSkin;
  SpriteRef ptuSkin;
  SpriteRef crowdFaded;
  SpriteRef camouflageIcon;
  SpriteRef camouflageIconFaded;
  SpriteRef attractIcon;
  SpriteRef attractIconFaded;

  friend bool operator==(const AssetsManagerSheet&, const AssetsManagerSheet&) = default;
};
