/*
 * Show builds a camera and a canvas with a card on it, holding the title, the message and one or
 * two buttons. It needs only the runtime and the text, and takes its colours from constants, so it
 * does not depend on the level that failed. Each call also raises the count that ShownCount
 * returns.
 */
#include "scenes/ErrorScreen.h"

#include "core/Runtime.h"
#include "platform/Application.h"
#include "render/Camera.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UIFactory.h"

namespace {

std::size_t g_shown = 0;

constexpr int kMainMenu = 0;

// The message is a file's name and place plus what was wrong; a very long one is cut so that
// the buttons stay on screen.
std::string Readable(const std::string& message) {
  // Measured in bytes, dots included: a message of 700 keeps its first 597 and gains three, while
  // one of exactly 600 is left whole.
  constexpr std::size_t kLongest = 600;
  return message.size() > kLongest ? message.substr(0, kLongest - 3) + "..." : message;
}

Button& AddButton(SceneObject& panel, std::string name, const std::string& label, Vec2 at,
                  Color colour, std::function<void()> onClick) {
  Button& button = ui::CreateButton(panel, std::move(name), "ui/widgets/button", label, at,
                                    {560.f, 130.f}, std::move(onClick));
  // The face and the label are looked up on the finished button; if either is absent, the button
  // keeps its default look and still works.
  if (auto* face = button.Object().Get<Image>()) face->color = colour;
  if (SceneObject* text = button.Object().Find("Text")) {
    if (auto* labelText = text->Get<TextLabel>()) labelText->fontSize = 46.f;
  }
  return button;
}

}  // namespace

void ErrorScreen::Show(Runtime& runtime, const std::string& message) {
  // Counted before anything is built, so a failure further down still leaves its mark.
  ++g_shown;
  SceneObject& camera = runtime.CreateObject("MainCamera");
  camera.SetTag("MainCamera");
  camera.GetTransform().SetZ(-10.f);
  camera.Add<Camera>().backgroundColor = Color::FromBytes(36, 40, 56);

  // A flat card with an outline and a coloured band for the title, in the game's flat style.
  SceneObject& canvas = ui::CreateCanvas(runtime, "ErrorCanvas");
  // Larger than the panel by 12 each way around the same centre, which leaves a rim of 6 on every
  // side.
  ui::CreateImage(canvas, "Outline", "", {0.f, 0.f}, {1512.f, 812.f}, Color::FromBytes(22, 24, 34));
  Image& panel = ui::CreateImage(canvas, "Panel", "", {0.f, 0.f}, {1500.f, 800.f},
                                 Color::FromBytes(250, 244, 228));
  SceneObject& box = panel.Object();
  ui::CreateImage(box, "Band", "", {0.f, 320.f}, {1500.f, 160.f}, Color::FromBytes(222, 98, 82));

  TextLabel& title = ui::CreateText(box, "Title", "This part of the game cannot start",
                                    {0.f, 320.f}, {1400.f, 140.f}, 64.f);
  title.color = Color::White();
  title.richText = false;

  TextLabel& detail =
      ui::CreateText(box, "Message", Readable(message), {0.f, 40.f}, {1340.f, 360.f}, 38.f);
  detail.color = Color::FromBytes(40, 40, 48);
  detail.richText = false;

  // The count is tested first because At must not be asked for an index that is not there, as with
  // an empty scene list. The name is tested too, since index 0 may hold some other scene.
  const bool hasMenu =
      runtime.Scenes().Count() > kMainMenu && runtime.Scenes().At(kMainMenu)->name == "MainMenu";
  if (hasMenu) {
    // The handler keeps a reference to the runtime, which must outlive the button.
    AddButton(box, "BackToMenu", "Back to the menu", {-310.f, -260.f},
              Color::FromBytes(88, 196, 96), [&runtime] { runtime.LoadScene(kMainMenu); });
    AddButton(box, "Quit", "Quit", {310.f, -260.f}, Color::FromBytes(222, 98, 82),
              [] { Application::Quit(); });
  } else {
    AddButton(box, "Quit", "Quit", {0.f, -260.f}, Color::FromBytes(222, 98, 82),
              [] { Application::Quit(); });
  }
}

std::size_t ErrorScreen::ShownCount() {
  return g_shown;
}
