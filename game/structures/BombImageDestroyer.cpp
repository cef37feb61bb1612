/*
 * Hands the icon's object to the runtime, which destroys it after the given seconds.
 */
#include "structures/BombImageDestroyer.h"

#include "core/Runtime.h"
#include "core/SceneObject.h"

void BombImageDestroyer::DestorySprite(float SecondsToDestory) {
  GetRuntime().Destroy(Object(), SecondsToDestory);
}
