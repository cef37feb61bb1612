#pragma once

#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"

class Image;
class TextLabel;

// The card behind a tutorial step's text where no mask darkens the level (a step the player acts
// out): sized to the text the step shows, with a margin, so the words never stand on the busy
// street alone. It follows whichever step text is on, and hides when none is.
class TutoTextBacking : public Component {
 public:
  static constexpr float kMargin = 36.f;

  Ref<Image> card;
  // The step texts that stand on the level without the mask.
  std::vector<Ref<TextLabel>> texts;

  void LateUpdate() override;

 private:
  const TextLabel* following_ = nullptr;
  Vec2 size_{};
};
