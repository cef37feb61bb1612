#pragma once

#include "core/Math.h"
#include "tween/Tween.h"

class Transform;

// How a rotation tween turns.
enum class RotateMode {
  // By the shorter way round (at most half a turn): 170 to -170 passes through 180.
  Shortest,
  // From the current angle to the given one as written: 0 to 360 is one full turn, 0 to 720 two.
  Beyond360,
};

// Tweens of a scene object's transform. Their target is the transform's scene object, so
// Tweens::Kill(object) ends them and destroying the object ends them quietly. Single-axis tweens
// write only their axis and leave the other one as it is at each frame, so MoveX and MoveY can run
// together. Rotations are in degrees about the axis out of the screen.
namespace Tweens {

Tween Move(Transform& transform, Vec2 end, float seconds, bool snapping = false);
Tween MoveX(Transform& transform, float end, float seconds, bool snapping = false);
Tween MoveY(Transform& transform, float end, float seconds, bool snapping = false);
Tween LocalMove(Transform& transform, Vec2 end, float seconds, bool snapping = false);
Tween LocalMoveX(Transform& transform, float end, float seconds, bool snapping = false);
Tween LocalMoveY(Transform& transform, float end, float seconds, bool snapping = false);

Tween Rotate(Transform& transform, float endDegrees, float seconds,
             RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Transform& transform, float endDegrees, float seconds,
                  RotateMode mode = RotateMode::Shortest);

// Local scale.
Tween Scale(Transform& transform, Vec2 end, float seconds);
Tween Scale(Transform& transform, float end, float seconds);
Tween ScaleX(Transform& transform, float end, float seconds);
Tween ScaleY(Transform& transform, float end, float seconds);

// Shakes the local position (a camera keeps its depth) and ends where it started; a float
// strength shakes both axes alike. See Tweens::Shake.
Tween ShakePosition(Transform& transform, float seconds, Vec2 strength, int vibrato = 10,
                    float randomness = 90.f, bool snapping = false, bool fadeOut = true);
Tween ShakePosition(Transform& transform, float seconds, float strength, int vibrato = 10,
                    float randomness = 90.f, bool snapping = false, bool fadeOut = true);

}  // namespace Tweens
