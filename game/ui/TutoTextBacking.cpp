#include "ui/TutoTextBacking.h"

#include <algorithm>

#include "core/SceneObject.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UIRect.h"

void TutoTextBacking::LateUpdate() {
  Image* image = card.Get();
  if (image == nullptr) return;
  TextLabel* shown = nullptr;
  for (const Ref<TextLabel>& text : texts) {
    TextLabel* label = text.Get();
    if (label != nullptr && label->Object().ActiveInHierarchy()) {
      shown = label;
      break;
    }
  }
  SceneObject& cardObject = image->Object();
  if (shown == nullptr) {
    cardObject.SetActive(false);
    following_ = nullptr;
    return;
  }
  UIRect* textRect = shown->Object().Get<UIRect>();
  UIRect* cardRect = cardObject.Get<UIRect>();
  if (textRect == nullptr || cardRect == nullptr) return;
  // The text types itself out: the card keeps the largest size the step's text has had, so it
  // grows with the words and never shrinks back while the same step shows.
  if (following_ != shown) {
    following_ = shown;
    size_ = {};
  }
  const Vec2 area = textRect->Size();
  const Vec2 needed = shown->PreferredSize(area.x);
  size_ = {std::max(size_.x, std::min(needed.x, area.x)),
           std::max(size_.y, std::min(needed.y, area.y))};
  // The text is centred in its rectangle: the card is centred on the rectangle's middle.
  const Vec2 middle = textRect->AnchoredPosition() + Vec2{(0.5f - textRect->pivot.x) * area.x,
                                                          (0.5f - textRect->pivot.y) * area.y};
  cardRect->Set(textRect->anchorMin, textRect->anchorMax, {0.5f, 0.5f}, middle,
                {size_.x + 2.f * kMargin, size_.y + 2.f * kMargin * 0.6f});
  cardObject.SetActive(size_.y > 0.f);
}
