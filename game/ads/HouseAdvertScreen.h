#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "platform/HouseAdService.h"

class TextLabel;
class Button;

// The full-screen house advert: the game's own potions and the cities of the levels to come,
// a countdown and a close button (Escape or the back key close it too). It is drawn above every
// scene and survives a scene change (an interstitial is shown as a level is left), and the
// game's time stands still under it, as a phone pauses a game behind an advert.
class HouseAdvertScreen : public Component {
 public:
  // Lets the house ad service put this screen up (done by the adverts' components).
  static void Attach(HouseAdService& service);

  Ref<TextLabel> countdown;
  Ref<TextLabel> closeLabel;
  Ref<Button> closeButton;
  float timeScaleBefore = 1.f;

  void Update() override;
  void OnDestroy() override;
};
