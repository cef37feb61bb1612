#pragma once

#include "core/Math.h"
#include "tween/Tween.h"

class Graphic;
class Image;
class Slider;
class UIRect;
class DissolveEffect;
class TransitionEffect;

// Tweens of UI widgets, over the tween engine's generic Tweens::To. Each tween's target is the
// widget component itself, so Tweens::Complete(rect) / Tweens::Kill(image) reach exactly the
// tweens of that widget (the slider's rectangle and the slider's value are different targets),
// and a destroyed widget ends its tweens quietly. Default ease unless the caller sets one.
namespace Tweens {

// Alpha and colour of an image, raw image or text label.
Tween Fade(Graphic& graphic, float alpha, float seconds);
Tween ColorTo(Graphic& graphic, Color color, float seconds);
Tween FillAmount(Image& image, float amount, float seconds);
// The slider's value (listeners hear every step, as when the value is set).
Tween SliderValue(Slider& slider, float value, float seconds);
// The rectangle's size delta (its size when both anchors are equal).
Tween SizeDelta(UIRect& rect, Vec2 size, float seconds, bool snapping = false);
Tween AnchorPos(UIRect& rect, Vec2 position, float seconds, bool snapping = false);
Tween AnchorPosX(UIRect& rect, float x, float seconds, bool snapping = false);
Tween AnchorPosY(UIRect& rect, float y, float seconds, bool snapping = false);
// Shakes the anchored position and ends where it started (see Tweens::Shake).
Tween ShakeAnchorPos(UIRect& rect, float seconds, float strength, int vibrato = 10,
                     float randomness = 90.f, bool snapping = false, bool fadeOut = true);
// The amount of a dissolve (0 whole, 1 gone) or transition effect (0 hidden, 1 shown).
Tween EffectAmount(DissolveEffect& effect, float amount, float seconds);
Tween EffectAmount(TransitionEffect& effect, float amount, float seconds);

}  // namespace Tweens
