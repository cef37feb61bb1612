#include <gtest/gtest.h>

#include <vector>

#include "core/DeadRefPruner.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"

namespace {

struct Marker : Component {};

TEST(DeadRefPruner, DropsEveryHandleThatWentDeadHoweverItWent) {
  Runtime rt;
  std::vector<Ref<SceneObject>> objects;
  std::vector<Ref<Marker>> markers;
  DeadRefPruner objectPruner, markerPruner;
  for (int i = 0; i < 4; ++i) {
    SceneObject& o = rt.CreateObject("Member");
    objects.push_back(o.Handle());
    markers.push_back(o.Add<Marker>().HandleAs<Marker>());
  }
  objectPruner.Prune(objects);
  markerPruner.Prune(markers);
  ASSERT_EQ(objects.size(), 4u);

  // A component destroyed on its own, its object left alone.
  rt.Destroy(*markers[1].Get());
  // A whole object, and with it its component.
  rt.Destroy(*objects[2].Get());
  rt.Step();
  objectPruner.Prune(objects);
  markerPruner.Prune(markers);
  EXPECT_EQ(objects.size(), 3u);
  EXPECT_EQ(markers.size(), 2u);

  // Nothing ended since: the lists stay as they are.
  objectPruner.Prune(objects);
  EXPECT_EQ(objects.size(), 3u);

  // A handle that was already dead when it joined the list still goes.
  SceneObject& gone = rt.CreateObject("Gone");
  const Ref<SceneObject> goneRef = gone.Handle();
  rt.Destroy(gone);
  rt.Step();
  objectPruner.Prune(objects);
  objects.push_back(goneRef);
  objectPruner.Prune(objects);
  EXPECT_EQ(objects.size(), 3u);
  for (const auto& r : objects) EXPECT_TRUE(r.Alive());
}

}  // namespace
