/*
 * Builds the front end's widgets by taking plain ones from the ui factory and then setting their
 * colours, borders, outlines and raycast flags. The builders stack: IconButton goes through
 * MakeButton and Picture, and MakeButton through Text and Outlined, so a change to a lower one
 * shows in the upper ones too. Each builder returns the new component, which the caller can go on
 * adjusting.
 */
#include "frontend/FrontEndLook.h"

#include "audio/SoundPlayer.h"
#include "core/Runtime.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UIFactory.h"
#include "ui/UIRect.h"

namespace frontend {

TextLabel& Text(SceneObject& parent, const std::string& name, const std::string& key, Vec2 at,
                Vec2 size, float fontSize, Color color, const std::vector<std::string>& arguments) {
  TextLabel& label = ui::CreateText(parent, name, "", at, size, fontSize);
  label.color = color;
  // The label is created empty and gets its words through the key, so the text follows the
  // localization store instead of being fixed here.
  label.SetLocalizationKey(key, arguments);
  return label;
}

TextLabel& Plain(SceneObject& parent, const std::string& name, const std::string& text, Vec2 at,
                 Vec2 size, float fontSize, Color color) {
  TextLabel& label = ui::CreateText(parent, name, text, at, size, fontSize);
  label.color = color;
  return label;
}

void Outlined(TextLabel& label, float width) {
  label.color = Color::White();
  label.outlineWidth = width;
  label.outlineColor = kInk;
}

Button& MakeButton(SceneObject& parent, const std::string& name, const std::string& key, Vec2 at,
                   Vec2 size, Color face, std::function<void()> onClick, float fontSize) {
  Runtime* runtime = &parent.GetRuntime();
  Button& button = ui::CreateButton(parent, name, kButtonSprite, "", at, size,
                                    [runtime, click = std::move(onClick)] {
                                      // The sound comes before the action, which may leave the
                                      // page. An empty onClick gives a button that only clicks.
                                      PlayClick(*runtime);
                                      if (click) click();
                                    });
  Image* image = button.Object().Get<Image>();
  image->color = face;
  image->border = {30.f, 30.f, 30.f, 30.f};
  if (!key.empty()) {
    // A fontSize of 0 derives the size from the button's height: a button 100 high gets letters of
    // 42.
    TextLabel& text = Text(button.Object(), "Text", key, {0.f, 4.f}, size - Vec2{24.f, 12.f},
                           fontSize > 0.f ? fontSize : size.y * 0.42f);
    Outlined(text);
  }
  return button;
}

Button& IconButton(SceneObject& parent, const std::string& name, const std::string& sprite, Vec2 at,
                   float size, Color face, std::function<void()> onClick) {
  // The empty key keeps MakeButton from adding a caption, which leaves the face free for the icon.
  // The icon takes 62% of the side, 62 on a button of 100.
  Button& button = MakeButton(parent, name, "", at, {size, size}, face, std::move(onClick));
  Image& icon = Picture(button.Object(), "Icon", sprite, {0.f, 3.f}, {size * 0.62f, size * 0.62f});
  icon.raycastTarget = false;
  return button;
}

Image& Card(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, Color tint) {
  Image& card = ui::CreateImage(parent, name, kPanelSprite, at, size, tint);
  card.type = ImageType::Sliced;
  card.border = {28.f, 28.f, 28.f, 28.f};
  return card;
}

Image& Picture(SceneObject& parent, const std::string& name, const std::string& sprite, Vec2 at,
               Vec2 size) {
  Image& image = ui::CreateImage(parent, name, sprite, at, size);
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

Image& Backdrop(SceneObject& parent, const std::string& name, const std::string& sprite,
                Color color) {
  Image& image = ui::CreateImage(parent, name, sprite, {}, {2560.f, 1440.f}, color);
  // Scenery must not take presses meant for the widgets on the page.
  image.raycastTarget = false;
  // Under a phone's notch and corners too, when it lies directly on the canvas.
  ui::RectOf(image.Object())->extendIntoInsets = true;
  return image;
}

Image& FullScreen(SceneObject& parent, const std::string& name, Color color) {
  // The 100 by 100 is only a starting size; Stretch on the next line fits the rectangle to its
  // parent. Unlike Backdrop, this leaves raycastTarget as the factory set it.
  Image& image = ui::CreateImage(parent, name, "", {}, {100.f, 100.f}, color);
  ui::RectOf(image.Object())->Stretch();
  // Under a phone's notch and corners too, when it lies directly on the canvas.
  ui::RectOf(image.Object())->extendIntoInsets = true;
  return image;
}

void PlayClick(Runtime& runtime) {
  // A scene without the sound object, or one without a player on it, stays silent and the button
  // still works.
  if (SceneObject* sound = runtime.Find("UISound")) {
    if (auto* player = sound->Get<SoundPlayer>()) player->PlayOneShot("sounds/button_click");
  }
}

}  // namespace frontend
