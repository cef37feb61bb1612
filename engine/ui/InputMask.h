#pragma once

#include "core/Component.h"

// Blocks the pointer over its object's rectangle: while it is shown, nothing drawn under it (in
// canvas order) can be pressed. Shown for a panel that must not be clicked through, during the
// level start, while a bomb is being planted.
class InputMask : public Component {};
