#pragma once

#include "core/Component.h"
#include "ui/UIRect.h"

// Clips the drawing and the pointer input of its object's children to its rectangle (its screen
// bounds when rotated). Sliding a mask over a picture that stays put uncovers it.
class RectMask final : public Component {
 public:
  // UI rects keep which of these lie on their objects.
  RectMask() { UIRect::LayoutComponentsChanged(); }
  ~RectMask() override { UIRect::LayoutComponentsChanged(); }
  RectMask(const RectMask&) = delete;
  RectMask& operator=(const RectMask&) = delete;
};
