/*
 * Measures a level's layout against the reaches in the header and reports what falls short as
 * plain text. Check builds the walkable area, then a navigation field from the spy's start, and
 * tests the spawn points and buildings against both. The area and the start have to hold first, so
 * a fault in either ends the check early. ValidateAll runs Check on the levels of the scene list,
 * adds the faults of MissingTexts and prints the outcome. An empty fault list means a pass.
 */
#include "scenes/LevelValidator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

#include "assets/Assets.h"
#include "level/DataError.h"
#include "nav/NavigationField.h"
#include "nav/WalkableArea.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelSceneBuilder.h"
#include "scenes/SceneListFile.h"

namespace {

// Rounding is for the messages alone; comparisons use the full value. A distance of 2.004 is a
// fault against 2.00 although both print as 2.00.
std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
  return text;
}

std::string PointText(Vec2 p) {
  return "(" + Number(p.x) + ", " + Number(p.y) + ")";
}

// A finite distance from the field's origin counts as connected; infinity or NaN counts as cut
// off.
bool Reached(const NavigationField& field, Vec2 p) {
  return std::isfinite(field.Distance(p));
}

// One side of a footprint: its middle, the way out, and the two ends, each as a walker standing
// beside it would be.
struct Side {
  const char* name;
  Vec2 middle;
  Vec2 ends[2];
};

// The offset pushes a side straight out and does not lengthen it. For a 2 x 1 building at (0, 0)
// with offset 0.3, the south side has its middle at (0, -0.8) and its ends at (-1, -0.8) and (1,
// -0.8).
std::array<Side, 4> SidesOf(const LevelBuilding& b, float offset) {
  const Vec2 c = b.position;
  const Vec2 h = b.size * 0.5f;
  const float out = offset;
  return {{
      {"south",
       {c.x, c.y - h.y - out},
       {{c.x - h.x, c.y - h.y - out}, {c.x + h.x, c.y - h.y - out}}},
      {"north",
       {c.x, c.y + h.y + out},
       {{c.x - h.x, c.y + h.y + out}, {c.x + h.x, c.y + h.y + out}}},
      {"west",
       {c.x - h.x - out, c.y},
       {{c.x - h.x - out, c.y - h.y}, {c.x - h.x - out, c.y + h.y}}},
      {"east",
       {c.x + h.x + out, c.y},
       {{c.x + h.x + out, c.y - h.y}, {c.x + h.x + out, c.y + h.y}}},
  }};
}

void CheckBuilding(const LevelBuilding& b, const WalkableArea& area, const NavigationField& field,
                   std::vector<std::string>& faults) {
  using namespace LevelValidator;
  const std::string who = "building \"" + b.name + "\" (" + b.kind + " at " +
                          PointText(b.position) + ", " + Number(b.size.x) + " x " +
                          Number(b.size.y) + ")";
  int reachableSides = 0;
  bool spyCanPlant = false;
  for (const Side& side : SidesOf(b, kWalkerOffset)) {
    // Flee: the far ends of the side, where a walker is farthest from the centre.
    for (Vec2 end : side.ends) {
      const float d = Vec2::Distance(end, b.position);
      // This is tested even for sides nobody can walk to. A 3 x 2 building passes on its south
      // side, where an end is hypot(1.5, 1.3) = 1.98 away, and fails on its west side at
      // hypot(1.8, 1) = 2.06.
      if (d > kFleeRange) {
        faults.push_back(who + ": a walker beside its " + side.name + " side at " + PointText(end) +
                         " is " + Number(d) + " from the centre, beyond the " + Number(kFleeRange) +
                         " that people flee a planting from");
        // Both ends lie equally far from the centre, so a second message would repeat the first.
        break;
      }
    }
    // The middle alone decides: a side blocked there does not count as reachable even when its
    // ends are free.
    const bool standable = area.IsWalkable(side.middle) && Reached(field, side.middle);
    if (!standable) continue;
    ++reachableSides;
    // The squad: a member at the middle of the side searches around itself.
    const float toBomb = Vec2::Distance(side.middle, b.position);
    // The limit is 1.5 + 0.3 = 1.8 and the walker stands half the size plus 0.3 from the centre,
    // so a building more than 3 across in this direction fails.
    if (toBomb > kSquadSearch + kBombRadius) {
      faults.push_back(who + ": a bomb squad member at its " + side.name + " side is " +
                       Number(toBomb) + " from a bomb on it, beyond its search of " +
                       Number(kSquadSearch) + " and the bomb's " + Number(kBombRadius));
    }
  }
  // The spy stands a little farther out than a walker (its collider is larger); from the middle
  // of some side its search must reach the footprint.
  for (const Side& side : SidesOf(b, kSpyOffset)) {
    // Unlike the walker test above, a blocked middle does not rule the side out: the spy is moved
    // to the nearest walkable point, which may still lie in a pocket cut off from the start.
    const Vec2 stand = area.NearestWalkable(side.middle);
    if (!Reached(field, stand)) continue;
    const Rect f = b.Footprint();
    // Gap between the point and the footprint along one axis, zero while the point is within its
    // extent. For a footprint from x = 0 to 2 and a spy at 2.35, the gap is 0.35.
    const float dx = std::max({f.x - stand.x, 0.f, stand.x - (f.x + f.width)});
    const float dy = std::max({f.y - stand.y, 0.f, stand.y - (f.y + f.height)});
    spyCanPlant = spyCanPlant || std::hypot(dx, dy) < kSpySearch;
  }
  // Comes first and excludes the spy fault. It can hold even when spyCanPlant is true, because
  // that test moves blocked points to walkable ground.
  if (reachableSides == 0) {
    faults.push_back(who + ": no side of it can be walked to from the spy's start");
  } else if (!spyCanPlant) {
    faults.push_back(who + ": the spy cannot stand within " + Number(kSpySearch) + " of it");
  }
}

// The level's name and mission in every language the game speaks: "levels.<file>.name" and
// "levels.<file>.mission" in assets/strings/<language>.json.
std::vector<std::string> MissingTexts(const std::string& levelFile) {
  std::vector<std::string> faults;
  // "levels/level3.json" is "level3".
  const std::size_t slash = levelFile.find_last_of('/');
  std::string stem = levelFile.substr(slash == std::string::npos ? 0 : slash + 1);
  // A name without a dot stays whole, since substr accepts npos as a length.
  stem = stem.substr(0, stem.find_last_of('.'));
  for (const char* language : {"en", "zh"}) {
    const std::string table = std::string("strings/") + language + ".json";
    const std::optional<std::string> text = Assets::Get().ReadText(table);
    nlohmann::json strings;
    // Parsing without exceptions turns bad JSON into a discarded value, and an unreadable file
    // leaves null. Neither is an object, so both keys are then reported for that language.
    if (text) strings = nlohmann::json::parse(*text, nullptr, false);
    for (const char* part : {"name", "mission"}) {
      // The dotted key is looked up as one flat member name, not as a path through nested objects.
      const std::string key = "levels." + stem + "." + part;
      const auto it = strings.is_object() ? strings.find(key) : strings.end();
      // The order matters: the iterator is compared only for an object and dereferenced only when
      // the key was found.
      if (!strings.is_object() || it == strings.end() || !it->is_string() ||
          it->get<std::string>().empty()) {
        faults.push_back("no \"" + key + "\" in " + table);
      }
    }
  }
  return faults;
}

}  // namespace

std::vector<std::string> LevelValidator::Check(const LevelFile& level) {
  std::vector<std::string> faults;
  std::vector<std::uint32_t> ids;
  for (std::size_t i = 0; i < level.buildings.size(); ++i) {
    // No scene is built here, so the buildings get ids from their place in the list, counting from
    // 1.
    ids.push_back(static_cast<std::uint32_t>(i + 1));
  }
  // Held by pointer so that it can be made inside the try block and used after it.
  std::unique_ptr<WalkableArea> area;
  try {
    area = std::make_unique<WalkableArea>(LevelSceneBuilder::WalkableAreaOf(level, ids));
  } catch (const std::invalid_argument& e) {
    faults.push_back(std::string("the walkable area cannot be built: ") + e.what());
    return faults;
  }
  // The field starts from this point, so no reachability result would mean anything if it were off
  // the area.
  if (!area->IsWalkable(level.spyStart)) {
    faults.push_back("the spy's start " + PointText(level.spyStart) +
                     " is not on the walkable area");
    return faults;
  }
  const NavigationField field = NavigationField::Build(*area, level.spyStart);
  for (std::size_t i = 0; i < level.spawnPoints.size(); ++i) {
    const Vec2 p = level.spawnPoints[i];
    const std::string who = "spawn point " + std::to_string(i) + " " + PointText(p);
    if (!area->IsWalkable(p)) {
      faults.push_back(who + " is not on the walkable area");
    } else if (!Reached(field, p)) {
      faults.push_back(who + " cannot be walked to from the spy's start");
    }
  }
  for (const LevelBuilding& b : level.buildings) CheckBuilding(b, *area, field, faults);
  return faults;
}

int LevelValidator::ValidateAll(std::ostream& out) {
  SceneListFile list;
  try {
    list = SceneListFile::Load();
  } catch (const DataError& e) {
    out << "FAIL " << e.what() << "\n";
    return 1;
  }
  int failed = 0;
  int levels = 0;
  for (std::size_t index = 0; index < list.scenes.size(); ++index) {
    const SceneListEntry& entry = list.scenes[index];
    // Front-end scenes have no level file and are left out of the totals.
    if (entry.levelFile.empty()) continue;
    ++levels;
    const std::string head = entry.levelFile + " (build index " + std::to_string(index) + ")";
    // Caught per level, so one unreadable file counts as a failure and the rest are still checked.
    try {
      const LevelFile level = LevelFile::Load(entry.levelFile);
      std::vector<std::string> faults = Check(level);
      for (std::string& missing : MissingTexts(entry.levelFile))
        faults.push_back(std::move(missing));
      if (faults.empty()) {
        out << "ok   " << head << ": " << level.name << ", " << level.buildings.size()
            << " buildings\n";
        continue;
      }
      ++failed;
      out << "FAIL " << head << ":\n";
      for (const std::string& fault : faults) out << "     " << fault << "\n";
    } catch (const DataError& e) {
      ++failed;
      out << "FAIL " << head << ": " << e.what() << "\n";
    }
  }
  out << levels - failed << " of " << levels << " levels pass\n";
  // A list without levels prints "0 of 0" and returns 0, because nothing failed.
  return failed == 0 ? 0 : 1;
}
