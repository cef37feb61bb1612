#pragma once

#include <functional>
#include <string>

#include "core/Math.h"

class Runtime;
class SceneObject;
class Canvas;
class UIRect;
class Image;
class TextLabel;
class Button;

// Shortcuts for building UI trees in templates and scenes.
namespace ui {
// A root canvas (a root object named `name` with a Canvas and a UIRect).
SceneObject& CreateCanvas(Runtime& runtime, std::string name = "Canvas", int sortingOrder = 0);
// A child object with a UIRect: anchors at the parent's centre, the given position and size.
SceneObject& CreateRect(SceneObject& parent, std::string name, Vec2 anchoredPosition = {},
                        Vec2 size = {100.f, 100.f});
// The same with an Image showing `sprite` (a flat colour when empty).
Image& CreateImage(SceneObject& parent, std::string name, const std::string& sprite,
                   Vec2 anchoredPosition, Vec2 size, Color color = Color::White());
TextLabel& CreateText(SceneObject& parent, std::string name, const std::string& text,
                      Vec2 anchoredPosition, Vec2 size, float fontSize = 36.f);
// An image with a button and, when `label` is not empty, a text child named "Text".
Button& CreateButton(SceneObject& parent, std::string name, const std::string& sprite,
                     const std::string& label, Vec2 anchoredPosition, Vec2 size,
                     std::function<void()> onClick = {});
// The UIRect of an object (nullptr when it has none).
UIRect* RectOf(SceneObject& object);
// Puts an object's UIRect at `at` from the point `anchor` of its parent (both anchors there),
// turning about `pivot`, at `size`; the object must have a UIRect.
UIRect& PlaceAt(SceneObject& object, Vec2 anchor, Vec2 pivot, Vec2 at, Vec2 size);
}  // namespace ui
