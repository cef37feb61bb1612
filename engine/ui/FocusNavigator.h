#pragma once

#include <vector>

#include "core/Component.h"
#include "core/Ref.h"

class Button;
class SceneObject;

// A panel whose buttons the keyboard and the gamepad reach: while it is shown, the arrow keys
// (and the stick) move the focus to the nearest button in their direction, Tab steps through
// the buttons in order, and Enter (a gamepad's A) presses the focused one. When several panels
// are shown, the one with the highest `priority` (then the latest shown) has the focus.
class FocusScope : public Component {
 public:
  int priority = 0;
  // Focused first when the panel is shown (else its first usable button).
  Ref<Button> firstSelected;
  // Where its buttons are, when not under the scope's own object (a panel that slides in and
  // out of view while a mask shown only while it is open carries the scope).
  Ref<SceneObject> buttonsRoot;

  void OnEnable() override;
  void OnDisable() override;

  // The panel that has the keyboard now, or nullptr.
  [[nodiscard]] static FocusScope* Active();
  // Its usable buttons, in tree order.
  [[nodiscard]] std::vector<Button*> Buttons() const;

 private:
  long shownOrder_ = 0;
};

// Moves the focus within the active FocusScope and draws a ring around the focused button (a
// shape, not only a colour). One per scene; it lives on an object of its own.
class FocusNavigator : public Component {
 public:
  // The ring's picture (sliced); a frame around the button, `margin` canvas units outside it.
  const char* ringSprite = "ui/widgets/focus_ring";
  float margin = 14.f;

  void Awake() override;
  void Update() override;

  [[nodiscard]] Button* Focused() const;
  void Focus(Button* button);

 private:
  void MoveFocus(const std::vector<Button*>& buttons, int dx, int dy);
  void PlaceRing();
  void EnsureRing();

  Ref<FocusScope> scope_;
  Ref<Button> focused_;
  Ref<SceneObject> ring_;
  bool stickHeld_ = false;
};
