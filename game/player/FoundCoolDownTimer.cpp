/*
 * Creates an object that outlives scene changes, whose one scheduled call clears the shared
 * `RayTest::isFound` and then destroys the object carrying it.
 */
#include "player/FoundCoolDownTimer.h"

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "player/RayTest.h"

void FoundCoolDownTimer::StartCoolDown(Runtime& runtime, float seconds) {
  SceneObject& holder = runtime.CreateObject("FoundCoolDownTimer");
  runtime.DontDestroyOnLoad(holder);
  holder.Add<FoundCoolDownTimer>().Schedule(&FoundCoolDownTimer::FoundCoolDown, seconds);
}

void FoundCoolDownTimer::FoundCoolDown() {
  RayTest::isFound = false;
  GetRuntime().Destroy(Object());
}
