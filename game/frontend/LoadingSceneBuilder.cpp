#include "core/Runtime.h"
#include "frontend/FrontEndLook.h"
#include "frontend/FrontEndScenes.h"
#include "frontend/LoadScene.h"
#include "render/Camera.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UIFactory.h"
#include "ui/UIRect.h"

using namespace frontend;

// A night-blue screen with the bomb in the middle, filling from its base as the next scene
// loads, and a line of text under it.
void BuildLoadingScene(Runtime& runtime) {
  SceneObject& camera = runtime.CreateObject("MainCamera");
  camera.SetTag("MainCamera");
  camera.GetTransform().SetZ(-10.f);
  camera.Add<Camera>().backgroundColor = Color::FromBytes(0x1f, 0x1b, 0x3a);

  SceneObject& canvas = ui::CreateCanvas(runtime);
  Backdrop(canvas, "Backdrop", "frontend/loading_backdrop");
  SceneObject& panel = ui::CreateRect(canvas, "Panel", {0.f, 40.f}, {600.f, 700.f});
  SceneObject& frame = ui::CreateRect(panel, "Bombimage", {0.f, 40.f}, {440.f, 440.f});
  Picture(frame, "Empty", "frontend/loading_bomb_empty", {}, {440.f, 440.f});
  Image& fill = Picture(frame, "Image", "frontend/loading_bomb_full", {}, {440.f, 440.f});
  fill.type = ImageType::Filled;
  fill.fillMethod = FillMethod::Vertical;
  fill.fillOrigin = FillOrigin::Bottom;
  fill.SetFillAmount(0.f);
  TextLabel& loading = Text(panel, "Loading", "common.loading", {0.f, -260.f}, {900.f, 90.f}, 64.f);
  Outlined(loading, 5.f);
  canvas.Add<LoadScene>();
}
