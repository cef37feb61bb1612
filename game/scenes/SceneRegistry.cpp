/*
 * Ties the entries of the scene list to the functions that build them, in list order, so that
 * position becomes build index. The first RegisterScenes loads the list with keyboard input and
 * turns a DataError into a return value; the second does the registering. Level files are not read
 * at this point: closures keep the path and load it when the scene is prepared or built.
 */
#include "scenes/SceneRegistry.h"

#include "core/Log.h"
#include "core/Runtime.h"
#include "frontend/FrontEndScenes.h"
#include "level/DataError.h"
#include "scenes/ErrorScreen.h"
#include "scenes/KeyboardPlayInput.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelPreload.h"
#include "scenes/LevelSceneBuilder.h"
#include "scenes/SceneListFile.h"
#include "ui/Gallery.h"

namespace {

void AddKeyboard(Runtime& runtime, const LevelFile& /*level*/) {
  runtime.CreateObject("KeyboardPlay").Add<KeyboardPlayInput>();
}

}  // namespace

bool RegisterScenes(Runtime& runtime, std::string* problem) {
  // Runs before the list is read, so the saved language is applied on the failing path too.
  ApplySavedLanguage();
  try {
    // The list is loaded in full before the call, so a broken one adds no scenes.
    RegisterScenes(runtime, SceneListFile::Load(), LevelSceneHooks{AddKeyboard, {}});
    return true;
  } catch (const DataError& e) {
    Log::Error(e.what());
    if (problem != nullptr) *problem = e.what();
    return false;
  }
}

void RegisterScenes(Runtime& runtime, const SceneListFile& list, const LevelSceneHooks& hooks) {
  for (std::size_t i = 0; i < list.scenes.size(); ++i) {
    const SceneListEntry& entry = list.scenes[i];
    SceneDefinition scene;
    scene.name = entry.name;
    if (i == 0) {
      scene.build = BuildMainMenuScene;
    } else if (i == 1) {
      scene.build = BuildStoryScene;
    } else if (i == 2) {
      scene.build = BuildLoadingScene;
    } else {
      // Loaded through the loading scene, the file is read and checked in the background.
      auto preload = std::make_shared<LevelPreload>(entry.levelFile);
      // prepare and build share one LevelPreload, so build takes what prepare began.
      scene.prepare = [preload] {
        preload->Begin(Runtime::HasCurrent() && Runtime::Current().GetVirtualClock() != nullptr);
        return std::function<float()>([preload] { return preload->Advance(); });
      };
      // hooks is copied, because this runs long after RegisterScenes has returned.
      scene.build = [preload, hooks](Runtime& rt) {
        // The whole file is read and checked before the first object is made.
        LevelFile level;
        try {
          level = preload->Take();
          // Inside the try block, so a DataError from the change also leads to the error screen.
          if (hooks.adjust) hooks.adjust(level);
        } catch (const DataError& e) {
          // Nothing of the level is built; the player reads why and can go back.
          Log::Error(e.what());
          ErrorScreen::Show(rt, e.what());
          return;
        }
        // The callback refers to the local level, so it is valid only until this build function
        // returns.
        LevelSceneBuilder::Build(rt, level, [&](Runtime& r) {
          if (hooks.addInput) hooks.addInput(r, level);
        });
      };
    }
    runtime.Scenes().Add(std::move(scene));
  }
}

void RegisterGallery(Runtime& runtime) {
  RegisterGalleryScene(runtime);
}
