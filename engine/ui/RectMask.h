#pragma once

#include "core/Component.h"

// Clips the drawing and the pointer input of its object's children to its rectangle (its screen
// bounds when rotated). Sliding a mask over a picture that stays put uncovers it.
class RectMask final : public Component {};
