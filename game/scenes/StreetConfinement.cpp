#include "scenes/StreetConfinement.h"

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "nav/NavigationSystem.h"

void StreetConfinement::Update() {
  auto* nav = GetRuntime().GetSystem<NavigationSystem>();
  if (nav == nullptr || !nav->HasArea()) return;
  const WalkableArea& area = nav->Area();
  Transform& t = GetTransform();
  const Vec2 p = t.Position();
  if (area.IsWalkable(p)) return;
  Vec2 back = area.Confine(p);
  // A long step (a hitch, a teleport) may land past the edge Confine looks at.
  if (!area.IsWalkable(back)) back = area.NearestWalkable(p);
  t.SetPosition(back);
}
