/*
 * Draws the scene once to note which pictures it needs, rasterises those together and draws again;
 * without a device it returns 0 and records nothing.
 */
#include "render/FirstPicture.h"

#include <memory>
#include <vector>

#include "assets/Assets.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "render/Camera.h"
#include "render/RenderSystem.h"

std::size_t PrepareFirstPicture(Runtime& runtime, RenderSystem& render) {
  if (render.Device() == nullptr) return 0;
  Assets& assets = Assets::Get();
  // Comes before both the frame and the extra cameras, so that each is noted.
  assets.BeginRecording();
  render.Draw();
  for (const std::shared_ptr<SceneObject>& root : runtime.Roots()) {
    for (Camera* camera : root->GetAllInChildren<Camera>(true)) {
      if (camera->targetTexture != nullptr && !camera->IsActiveAndEnabled()) {
        render.RenderCamera(*camera);
      }
    }
  }
  const std::size_t made = assets.RasteriseRecorded();
  render.Draw();
  return made;
}
