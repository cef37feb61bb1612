/*
 * Builds targets from engine objects through weak references, so a target never keeps its object
 * alive.
 */
#include "tween/TweenTarget.h"

#include "core/Component.h"
#include "core/SceneObject.h"
#include "core/Transform.h"

TweenTarget::TweenTarget(SceneObject& object) : weak_(object.weak_from_this()), set_(true) {}

TweenTarget::TweenTarget(Transform& transform) : TweenTarget(transform.Object()) {}

TweenTarget::TweenTarget(Component& component) : weak_(component.weak_from_this()), set_(true) {}
