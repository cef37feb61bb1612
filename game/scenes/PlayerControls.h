#pragma once

#include "core/Ref.h"

class Runtime;
class SpyPlayer;
class InLevelController;
class InGameUIManager;

// The three things a player's input reaches in a level scene: the spy (joystick), the level
// controller (the choice buttons) and the interface (the plant button). Fills in whichever of
// the handles is not alive, by the scene's object names.
void FindPlayerControls(Runtime& runtime, Ref<SpyPlayer>& spy, Ref<InLevelController>& controller,
                        Ref<InGameUIManager>& interface);
