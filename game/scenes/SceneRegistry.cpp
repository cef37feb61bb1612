#include "scenes/SceneRegistry.h"

#include "core/Runtime.h"

// The scenes are added here as they are assembled; until then the game starts on an empty world.
void RegisterScenes(Runtime& /*runtime*/) {}

void RegisterGallery(Runtime& /*runtime*/) {}
