/*
 * Builds the tweens for UI widgets out of one pattern: a getter lambda that reads the widget's
 * current value, a setter lambda that writes the next one, and the widget itself passed as the
 * tween's target. The lambdas hold a raw pointer to the widget, so they must not run after it is
 * gone; passing the widget as target is what ties the tween to its lifetime. Nothing is kept here
 * between calls, and the caller gets the Tween back to configure further.
 */
#include "ui/UITweens.h"

#include "tween/Tweens.h"
#include "ui/DissolveEffect.h"
#include "ui/Graphic.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/TransitionEffect.h"
#include "ui/UIRect.h"

namespace Tweens {

Tween Fade(Graphic& graphic, float alpha, float seconds) {
  Graphic* g = &graphic;
  return To<float>(
      graphic, [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, seconds);
}

// Writes the whole colour on each step, alpha included, so the target's alpha matters even when
// only the hue should change.
Tween ColorTo(Graphic& graphic, Color color, float seconds) {
  Graphic* g = &graphic;
  return To<Color>(
      graphic, [g] { return g->color; }, [g](Color c) { g->color = c; }, color, seconds);
}

Tween FillAmount(Image& image, float amount, float seconds) {
  Image* i = &image;
  return To<float>(
      image, [i] { return i->FillAmount(); }, [i](float f) { i->SetFillAmount(f); }, amount,
      seconds);
}

Tween SliderValue(Slider& slider, float value, float seconds) {
  Slider* s = &slider;
  return To<float>(
      slider, [s] { return s->Value(); }, [s](float v) { s->SetValue(v); }, value, seconds);
}

Tween SizeDelta(UIRect& rect, Vec2 size, float seconds, bool snapping) {
  UIRect* r = &rect;
  return To<Vec2>(
             rect, [r] { return r->sizeDelta; }, [r](Vec2 s) { r->sizeDelta = s; }, size, seconds)
      .SetSnapping(snapping);
}

Tween AnchorPos(UIRect& rect, Vec2 position, float seconds, bool snapping) {
  UIRect* r = &rect;
  return To<Vec2>(
             rect, [r] { return r->AnchoredPosition(); },
             [r](Vec2 p) { r->SetAnchoredPosition(p); }, position, seconds)
      .SetSnapping(snapping);
}

// Sets x alone through SetAnchoredX, so it can run beside an AnchorPosY tween on the same
// rectangle; AnchorPos writes both coordinates at each step and would overwrite either.
Tween AnchorPosX(UIRect& rect, float x, float seconds, bool snapping) {
  UIRect* r = &rect;
  return To<float>(
             rect, [r] { return r->AnchoredPosition().x; }, [r](float v) { r->SetAnchoredX(v); }, x,
             seconds)
      .SetSnapping(snapping);
}

Tween AnchorPosY(UIRect& rect, float y, float seconds, bool snapping) {
  UIRect* r = &rect;
  return To<float>(
             rect, [r] { return r->AnchoredPosition().y; }, [r](float v) { r->SetAnchoredY(v); }, y,
             seconds)
      .SetSnapping(snapping);
}

Tween ShakeAnchorPos(UIRect& rect, float seconds, float strength, int vibrato, float randomness,
                     bool snapping, bool fadeOut) {
  UIRect* r = &rect;
  // The single strength serves both axes: 12 becomes {12, 12}. Shake takes snapping as an
  // argument, unlike the To tweens above, which set it afterwards.
  return Shake(
      rect, [r] { return r->AnchoredPosition(); }, [r](Vec2 p) { r->SetAnchoredPosition(p); },
      seconds, {strength, strength}, vibrato, randomness, snapping, fadeOut);
}

Tween EffectAmount(DissolveEffect& effect, float amount, float seconds) {
  DissolveEffect* e = &effect;
  return To<float>(
      effect, [e] { return e->Amount(); }, [e](float a) { e->SetAmount(a); }, amount, seconds);
}

Tween EffectAmount(TransitionEffect& effect, float amount, float seconds) {
  TransitionEffect* e = &effect;
  return To<float>(
      effect, [e] { return e->Amount(); }, [e](float a) { e->SetAmount(a); }, amount, seconds);
}

}  // namespace Tweens
