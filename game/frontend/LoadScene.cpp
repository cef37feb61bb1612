#include "frontend/LoadScene.h"

#include <string>

#include "core/Log.h"
#include "core/Runtime.h"
#include "level/LoadLevelManager.h"
#include "ui/Image.h"

void LoadScene::Start() {
  if (SceneObject* picture = GetRuntime().Find(kBombImagePath)) {
    if (Image* image = picture->Get<Image>()) bombImage = image->HandleAs<Image>();
  }
  int target = LoadLevelManager::targetLevel();
  if (target < 0) target = 0;  // nothing asked for yet: the main menu
  if (GetRuntime().Scenes().At(target) == nullptr) {
    // Waiting here for ever would leave the player on a loading picture: go home instead.
    Log::Error("the loading scene was asked for build index " + std::to_string(target) +
               ", which does not exist; loading the main menu");
    target = 0;
  }
  ao = GetRuntime().LoadSceneAsync(target);
}

void LoadScene::Update() {
  if (!ao) return;
  ao->allowSceneActivation = false;
  if (ao->isDone) return;
  Image* image = bombImage.Get();
  if (ao->progress >= 0.9f) {
    if (image != nullptr) image->SetFillAmount(0.5f);
    ao->allowSceneActivation = true;
  } else if (image != nullptr) {
    image->SetFillAmount(ao->progress * 0.5f);
  }
}
