/*
 * Keeps one button focused inside the active scope and lets the keys and the stick act on it.
 * Scopes join a shared list when enabled and leave it when disabled. Each frame the navigator
 * picks the active one, moves the focus if the scope or its usable buttons changed, then reads
 * input and places the ring. The button list is collected afresh each time, so a button that
 * becomes unusable drops out without having to report it.
 */
#include "ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "platform/Input.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/UIRect.h"

namespace {

std::vector<FocusScope*>& Scopes() {
  static std::vector<FocusScope*> scopes;
  return scopes;
}
long g_shown = 0;

Vec2 CentreOf(Button& button) {
  if (UIRect* rect = button.Object().Get<UIRect>()) {
    const auto corners = rect->WorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
  }
  return button.GetTransform().Position();
}

}  // namespace

void FocusScope::OnEnable() {
  // Enabling a scope again gives it a new, higher number, so a panel that is reopened wins over
  // others of equal priority.
  shownOrder_ = ++g_shown;
  Scopes().push_back(this);
}

void FocusScope::OnDisable() {
  std::erase(Scopes(), this);
}

FocusScope* FocusScope::Active() {
  FocusScope* best = nullptr;
  for (FocusScope* s : Scopes()) {
    // A scope with no usable button is passed over, so the focus falls to another panel. It also
    // means an active scope has at least one button, which the `buttons.front()` calls in the
    // navigator rely on.
    if (s->Buttons().empty()) continue;
    if (best == nullptr || s->priority > best->priority ||
        (s->priority == best->priority && s->shownOrder_ > best->shownOrder_)) {
      best = s;
    }
  }
  return best;
}

std::vector<Button*> FocusScope::Buttons() const {
  std::vector<Button*> out;
  const SceneObject* root = buttonsRoot.Get() != nullptr ? buttonsRoot.Get() : &Object();
  for (Button* b : root->GetAllInChildren<Button>()) {
    if (b->IsInteractable()) out.push_back(b);
  }
  return out;
}

void FocusNavigator::Awake() {
  EnsureRing();
}

void FocusNavigator::EnsureRing() {
  if (ring_.Alive()) return;
  // The ring rides on the focused button, so it goes when that button's panel goes.
  SceneObject& ring = GetRuntime().CreateObject("FocusRing", &Object());
  ring.Add<UIRect>();
  Image& image = ring.Add<Image>();
  image.sprite = ringSprite;
  image.type = ImageType::Sliced;
  image.border = {24.f, 24.f, 24.f, 24.f};
  // The ring lies over the button, so it must not catch the pointer meant for it.
  image.raycastTarget = false;
  ring.SetActive(false);
  ring_ = ring.Handle();
}

Button* FocusNavigator::Focused() const {
  Button* b = focused_.Get();
  return b != nullptr && b->IsInteractable() ? b : nullptr;
}

void FocusNavigator::Focus(Button* button) {
  focused_ = button != nullptr ? button->HandleAs<Button>() : Ref<Button>();
}

void FocusNavigator::MoveFocus(const std::vector<Button*>& buttons, int dx, int dy) {
  Button* from = Focused();
  if (from == nullptr) {
    Focus(buttons.front());
    return;
  }
  const Vec2 origin = CentreOf(*from);
  const Vec2 want{static_cast<float>(dx), static_cast<float>(dy)};
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : buttons) {
    if (b == from) continue;
    const Vec2 d = CentreOf(*b) - origin;
    const float along = d.x * want.x + d.y * want.y;
    // Drops buttons that are behind, level with or no more than one unit ahead of the current one
    // in the wanted direction.
    if (along <= 1.f) continue;
    const float across = std::abs(d.x * want.y - d.y * want.x);
    // Sideways distance counts double. Pressing right, a button at (100, 40) scores 100 + 80 = 180
    // and loses to one at (150, 0), which scores 150.
    const float score = along + 2.f * across;  // prefer buttons straight ahead
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  if (best != nullptr) Focus(best);
}

void FocusNavigator::Update() {
  FocusScope* scope = FocusScope::Active();
  bool justShown = false;
  if (scope != scope_.Get()) {
    scope_ = scope != nullptr ? scope->HandleAs<FocusScope>() : Ref<FocusScope>();
    Button* first = scope != nullptr ? scope->firstSelected.Get() : nullptr;
    // Clearing the focus when there is no usable first choice lets the check below pick the
    // scope's first button.
    Focus(first != nullptr && first->IsInteractable() ? first : nullptr);
    justShown = true;
  }
  if (scope == nullptr) {
    focused_ = {};
    PlaceRing();
    return;
  }
  const std::vector<Button*> buttons = scope->Buttons();
  if (Focused() == nullptr ||
      std::find(buttons.begin(), buttons.end(), Focused()) == buttons.end()) {
    Focus(buttons.front());
  }
  // The key that brought the panel up does nothing more on it.
  if (justShown) {
    PlaceRing();
    return;
  }
  const Input& input = Input::Get();
  if (input.Pressed(Key::CycleChoice)) {
    auto at = std::find(buttons.begin(), buttons.end(), Focused());
    Focus(at == buttons.end() || std::next(at) == buttons.end() ? buttons.front() : *std::next(at));
  }
  // Opposite keys pressed in the same frame cancel out to 0.
  int dx = input.Pressed(Key::Right) - input.Pressed(Key::Left);
  int dy = input.Pressed(Key::Up) - input.Pressed(Key::Down);
  // The stick moves the focus once per push.
  const Vec2 stick = input.gamepadStick;
  if (stick.Length() > 0.6f) {
    // Keys win over the stick. The push is marked as held either way, so it does not move the
    // focus a frame later.
    if (!stickHeld_ && dx == 0 && dy == 0) {
      if (std::abs(stick.x) > std::abs(stick.y)) {
        dx = stick.x > 0.f ? 1 : -1;
      } else {
        dy = stick.y > 0.f ? 1 : -1;
      }
    }
    stickHeld_ = true;
  } else {
    stickHeld_ = false;
  }
  if (dx != 0 || dy != 0) MoveFocus(buttons, dx, dy);
  PlaceRing();
  // Confirm comes after the move, so a direction and Confirm pressed in one frame click the newly
  // focused button.
  if (input.Pressed(Key::Confirm)) {
    if (Button* b = Focused()) b->Click();
  }
}

void FocusNavigator::PlaceRing() {
  Button* b = Focused();
  if (b != nullptr) EnsureRing();
  SceneObject* ring = ring_.Get();
  if (ring == nullptr) return;
  if (b == nullptr) {
    if (ring->ActiveSelf()) ring->SetActive(false);
    return;
  }
  if (ring->Parent() != &b->Object()) ring->SetParent(&b->Object(), false);
  ring->SetAsLastSibling();
  ring->GetTransform().SetLocalScale({1.f, 1.f});
  // The negative inset pushes the ring's edges outwards, past the button's own.
  ring->Get<UIRect>()->Stretch(-margin);
  if (!ring->ActiveSelf()) ring->SetActive(true);
}
