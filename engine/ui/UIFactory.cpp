/*
 * Builds common UI objects by stacking helpers: CreateRect makes the child object and its
 * rectangle, CreateImage and CreateText add a graphic to it, and CreateButton adds a Button to an
 * image. The graphic helpers return the component, not the object, so callers reach the object
 * through Object().
 */
#include "ui/UIFactory.h"

#include "core/Runtime.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UIRect.h"

SceneObject& ui::CreateCanvas(Runtime& runtime, std::string name, int sortingOrder) {
  SceneObject& object = runtime.CreateObject(std::move(name));
  object.Add<UIRect>();
  object.Add<Canvas>().sortingOrder = sortingOrder;
  return object;
}

SceneObject& ui::CreateRect(SceneObject& parent, std::string name, Vec2 anchoredPosition,
                            Vec2 size) {
  SceneObject& object = parent.GetRuntime().CreateObject(std::move(name), &parent);
  UIRect& rect = object.Add<UIRect>();
  rect.sizeDelta = size;
  rect.SetAnchoredPosition(anchoredPosition);
  return object;
}

Image& ui::CreateImage(SceneObject& parent, std::string name, const std::string& sprite,
                       Vec2 anchoredPosition, Vec2 size, Color color) {
  SceneObject& object = CreateRect(parent, std::move(name), anchoredPosition, size);
  Image& image = object.Add<Image>();
  image.sprite = sprite;
  image.color = color;
  return image;
}

TextLabel& ui::CreateText(SceneObject& parent, std::string name, const std::string& text,
                          Vec2 anchoredPosition, Vec2 size, float fontSize) {
  SceneObject& object = CreateRect(parent, std::move(name), anchoredPosition, size);
  TextLabel& label = object.Add<TextLabel>();
  label.SetText(text);
  label.fontSize = fontSize;
  // CreateButton lays such a label over its image, so the label is kept from being a raycast
  // target.
  label.raycastTarget = false;
  return label;
}

Button& ui::CreateButton(SceneObject& parent, std::string name, const std::string& sprite,
                         const std::string& label, Vec2 anchoredPosition, Vec2 size,
                         std::function<void()> onClick) {
  Image& image = CreateImage(parent, std::move(name), sprite, anchoredPosition, size);
  image.type = ImageType::Sliced;
  // The button sits on the same object as its image, not on a child.
  Button& button = image.Object().Add<Button>();
  button.onClick = std::move(onClick);
  if (!label.empty()) {
    // The font follows the button's height: 100 units high gives size 45.
    TextLabel& text = CreateText(image.Object(), "Text", label, {}, size, size.y * 0.45f);
    ui::RectOf(text.Object())->Stretch();
  }
  return button;
}

UIRect* ui::RectOf(SceneObject& object) {
  return object.Get<UIRect>();
}

UIRect& ui::PlaceAt(SceneObject& object, Vec2 anchor, Vec2 pivot, Vec2 at, Vec2 size) {
  UIRect& r = *RectOf(object);
  // Both anchors meet in one point, so the size does not depend on the parent's size. The position
  // is set last, after the anchors, pivot and size.
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = pivot;
  r.SetSize(size);
  r.SetAnchoredPosition(at);
  return r;
}
