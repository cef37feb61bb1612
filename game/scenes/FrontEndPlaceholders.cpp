#include "scenes/FrontEndPlaceholders.h"

#include "core/Runtime.h"
#include "render/Camera.h"

namespace {

void EmptyBackdrop(Runtime& runtime, Color colour) {
  SceneObject& camera = runtime.CreateObject("MainCamera");
  camera.SetTag("MainCamera");
  camera.GetTransform().SetZ(-10.f);
  camera.Add<Camera>().backgroundColor = colour;
}

}  // namespace

void BuildMainMenuPlaceholder(Runtime& runtime) {
  EmptyBackdrop(runtime, Color::FromBytes(49, 77, 121));
}

void BuildStoryPlaceholder(Runtime& runtime) {
  EmptyBackdrop(runtime, Color::FromBytes(30, 30, 40));
}

void BuildLoadingPlaceholder(Runtime& runtime) {
  EmptyBackdrop(runtime, Color::FromBytes(20, 20, 24));
}
