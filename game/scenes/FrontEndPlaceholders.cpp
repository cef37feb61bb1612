/*
 * Three builders fill their scenes with a tagged camera and a plain background colour; the main
 * menu adds a canvas with two texts and a button. Click and confirm key both end in
 * StartFirstLevel, so the check on the build index holds for either.
 */
#include "scenes/FrontEndPlaceholders.h"

#include "core/Runtime.h"
#include "platform/Input.h"
#include "render/Camera.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UIFactory.h"

namespace {

void EmptyBackdrop(Runtime& runtime, Color colour) {
  SceneObject& camera = runtime.CreateObject("MainCamera");
  camera.SetTag("MainCamera");
  camera.GetTransform().SetZ(-10.f);
  camera.Add<Camera>().backgroundColor = colour;
}

}  // namespace

// Until the front end exists, the first screen says so and lets a developer start the first
// level (build index 3) with a click, Enter or Space; it keeps no hearts, coins or progress.
class DevelopmentLevelStart : public Component {
 public:
  void Update() override {
    if (Input::Get().Pressed(Key::Confirm)) StartFirstLevel();
  }
  void StartFirstLevel() {
    // Index 3 exists only when at least four scenes are listed; with fewer, the request is dropped
    // and the menu stays.
    if (GetRuntime().Scenes().Count() > kFirstLevel) GetRuntime().LoadScene(kFirstLevel);
  }

 private:
  static constexpr int kFirstLevel = 3;
};

void BuildMainMenuPlaceholder(Runtime& runtime) {
  EmptyBackdrop(runtime, Color::FromBytes(49, 77, 121));
  SceneObject& canvas = ui::CreateCanvas(runtime);
  // The component sits on the canvas that also carries the button, because the click handler below
  // holds a reference to it. Removing the component while the button remains would leave that
  // reference dangling.
  auto& start = canvas.Add<DevelopmentLevelStart>();
  ui::CreateText(canvas, "Title", "Cindervale", {0.f, 220.f}, {1400.f, 200.f}, 140.f).color =
      Color::White();
  ui::CreateText(canvas, "Note",
                 "The main menu comes later. Move with WASD or the arrow keys, Tab chooses a "
                 "bomb, E plants it.",
                 {0.f, 40.f}, {1500.f, 120.f}, 40.f)
      .color = Color::White();
  Button& play =
      ui::CreateButton(canvas, "PlayFirstLevel", "ui/widgets/button", "Play the first level",
                       {0.f, -160.f}, {640.f, 140.f}, [&start] { start.StartFirstLevel(); });
  if (auto* face = play.Object().Get<Image>()) face->color = Color::FromBytes(88, 196, 96);
}

void BuildStoryPlaceholder(Runtime& runtime) {
  EmptyBackdrop(runtime, Color::FromBytes(30, 30, 40));
}

void BuildLoadingPlaceholder(Runtime& runtime) {
  EmptyBackdrop(runtime, Color::FromBytes(20, 20, 24));
}
