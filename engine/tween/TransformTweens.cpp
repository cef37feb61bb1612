/*
 * Builds tweens for a Transform's position, rotation and scale. Each function pairs a getter with
 * a setter and passes them to To or Shake along with the transform; the start value is not read
 * here but through the getter later. The lambdas capture a plain pointer, which does not keep the
 * Transform alive. The single-axis functions write a whole Vec2 and fill in the other axis from
 * its current value.
 */
#include "tween/TransformTweens.h"

#include <cmath>

#include "core/Transform.h"
#include "tween/Tweens.h"

namespace Tweens {
namespace {

// Passes false on as well, so the caller's argument settles the flag either way.
Tween Snapped(Tween tween, bool snapping) {
  return tween.SetSnapping(snapping);
}

// Outside Shortest the angle runs as a plain number, so 350 to 10 turns back through 340 degrees.
// Shortest replaces the end with the nearest equal angle: remainder(10 - 350, 360) is 20, so the
// tween runs from 350 to 370.
Tween Turn(Transform& transform, float endDegrees, float seconds, RotateMode mode, bool local) {
  Transform* t = &transform;
  Tween tween = local ? To<float>(
                            transform, [t] { return t->LocalRotation(); },
                            [t](float d) { t->SetLocalRotation(d); }, endDegrees, seconds)
                      : To<float>(
                            transform, [t] { return t->Rotation(); },
                            [t](float d) { t->SetRotation(d); }, endDegrees, seconds);
  if (mode == RotateMode::Shortest) {
    // The cast is unchecked: both To calls above must go on making a ValueTween<float>.
    auto core = std::static_pointer_cast<tween_detail::ValueTween<float>>(tween.Core());
    // The end depends on the start, which is known only once the tween starts, so it is given as a
    // function.
    core->endFromStart = [endDegrees](const float& start) {
      return start + std::remainder(endDegrees - start, 360.f);
    };
  }
  return tween;
}

}  // namespace

Tween Move(Transform& transform, Vec2 end, float seconds, bool snapping) {
  Transform* t = &transform;
  return Snapped(To<Vec2>(
                     transform, [t] { return t->Position(); }, [t](Vec2 p) { t->SetPosition(p); },
                     end, seconds),
                 snapping);
}

Tween MoveX(Transform& transform, float end, float seconds, bool snapping) {
  Transform* t = &transform;
  return Snapped(To<float>(
                     transform, [t] { return t->Position().x; },
                     [t](float x) {
                       // y is read at each write, not captured once, so a MoveY running on the
                       // same transform keeps its effect.
                       t->SetPosition({x, t->Position().y});
                     },
                     end, seconds),
                 snapping);
}

Tween MoveY(Transform& transform, float end, float seconds, bool snapping) {
  Transform* t = &transform;
  return Snapped(To<float>(
                     transform, [t] { return t->Position().y; },
                     [t](float y) {
                       t->SetPosition({t->Position().x, y});
                     },
                     end, seconds),
                 snapping);
}

// The end is a LocalPosition, so it is not interchangeable with the end given to Move.
Tween LocalMove(Transform& transform, Vec2 end, float seconds, bool snapping) {
  Transform* t = &transform;
  return Snapped(To<Vec2>(
                     transform, [t] { return t->LocalPosition(); },
                     [t](Vec2 p) { t->SetLocalPosition(p); }, end, seconds),
                 snapping);
}

Tween LocalMoveX(Transform& transform, float end, float seconds, bool snapping) {
  Transform* t = &transform;
  return Snapped(To<float>(
                     transform, [t] { return t->LocalPosition().x; },
                     [t](float x) {
                       t->SetLocalPosition({x, t->LocalPosition().y});
                     },
                     end, seconds),
                 snapping);
}

Tween LocalMoveY(Transform& transform, float end, float seconds, bool snapping) {
  Transform* t = &transform;
  return Snapped(To<float>(
                     transform, [t] { return t->LocalPosition().y; },
                     [t](float y) {
                       t->SetLocalPosition({t->LocalPosition().x, y});
                     },
                     end, seconds),
                 snapping);
}

Tween Rotate(Transform& transform, float endDegrees, float seconds, RotateMode mode) {
  return Turn(transform, endDegrees, seconds, mode, false);
}

// Shortest measures from LocalRotation here, so its way round can differ from that of Rotate.
Tween LocalRotate(Transform& transform, float endDegrees, float seconds, RotateMode mode) {
  return Turn(transform, endDegrees, seconds, mode, true);
}

// Takes no snapping: rounding to whole numbers would turn a scale from 1 to 2 into a single jump.
Tween Scale(Transform& transform, Vec2 end, float seconds) {
  Transform* t = &transform;
  return To<Vec2>(
      transform, [t] { return t->LocalScale(); }, [t](Vec2 s) { t->SetLocalScale(s); }, end,
      seconds);
}

// Both axes get the same end, so a scale of (1, 2) tweened to 3 ends at (3, 3) and loses its
// proportions.
Tween Scale(Transform& transform, float end, float seconds) {
  return Scale(transform, Vec2{end, end}, seconds);
}

Tween ScaleX(Transform& transform, float end, float seconds) {
  Transform* t = &transform;
  return To<float>(
      transform, [t] { return t->LocalScale().x; },
      [t](float x) {
        // As with the moves, the other axis is read afresh, so ScaleX and ScaleY can run together.
        t->SetLocalScale({x, t->LocalScale().y});
      },
      end, seconds);
}

Tween ScaleY(Transform& transform, float end, float seconds) {
  Transform* t = &transform;
  return To<float>(
      transform, [t] { return t->LocalScale().y; },
      [t](float y) {
        t->SetLocalScale({t->LocalScale().x, y});
      },
      end, seconds);
}

// Shakes LocalPosition, so the strength is in local units. A shake writes its start plus an
// offset, not a change to the current value, so a tween moving the same position meanwhile is
// overwritten.
Tween ShakePosition(Transform& transform, float seconds, Vec2 strength, int vibrato,
                    float randomness, bool snapping, bool fadeOut) {
  Transform* t = &transform;
  return Shake(
      transform, [t] { return t->LocalPosition(); }, [t](Vec2 p) { t->SetLocalPosition(p); },
      seconds, strength, vibrato, randomness, snapping, fadeOut);
}

// One strength for both axes; the explicit Vec2 selects the overload above.
Tween ShakePosition(Transform& transform, float seconds, float strength, int vibrato,
                    float randomness, bool snapping, bool fadeOut) {
  return ShakePosition(transform, seconds, Vec2{strength, strength}, vibrato, randomness, snapping,
                       fadeOut);
}

}  // namespace Tweens
