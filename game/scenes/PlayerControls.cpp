/*
 * Looks up by object name the parts of a level scene that input acts on and stores them as
 * handles.
 */
#include "scenes/PlayerControls.h"

#include "core/Runtime.h"
#include "level/InLevelController.h"
#include "player/SpyPlayer.h"
#include "ui/InGameUIManager.h"

// A missing object or component leaves its handle as it was, so callers must still check before
// use. Handles that are alive cost no search.
void FindPlayerControls(Runtime& rt, Ref<SpyPlayer>& spy, Ref<InLevelController>& controller,
                        Ref<InGameUIManager>& interface) {
  if (!spy.Alive()) {
    if (SceneObject* o = rt.Find("PlayerSpy")) {
      if (auto* player = o->Get<SpyPlayer>()) spy = player->HandleAs<SpyPlayer>();
    }
  }
  if (!controller.Alive()) {
    if (SceneObject* o = rt.Find("MainController")) {
      if (auto* c = o->Get<InLevelController>()) controller = c->HandleAs<InLevelController>();
    }
  }
  if (!interface.Alive()) {
    if (SceneObject* o = rt.Find("Canvas")) {
      if (auto* ui = o->Get<InGameUIManager>()) interface = ui->HandleAs<InGameUIManager>();
    }
  }
}
