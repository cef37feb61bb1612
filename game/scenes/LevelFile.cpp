/*
 * Turns the JSON text of a level into a LevelFile, or throws a DataError that names the file, the
 * place and the problem. A small reader object carries the file name and offers checks that either
 * hand back a converted value or throw, so the parsing code reads as a straight list of fields.
 * Parsing fills one local LevelFile from top to bottom and stops at the first fault, so a caller
 * gets a complete level or none. The order matters: the map size comes before every position, and
 * the attraction weights and buildings come before the checks that use them. Loading from the
 * assets folder only fetches the text and passes it on to the parser.
 */
#include "scenes/LevelFile.h"

#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "assets/Assets.h"
#include "assets/JsonText.h"
#include "common/LevelLayers.h"
#include "level/DataError.h"
#include "level/DataSheetLoader.h"

namespace {

using nlohmann::json;

// Matched exactly, capitals included, so "shop" is refused. The order here is also the order in
// which KindList names them in an error message.
constexpr std::array<std::string_view, 10> kKinds = {
    "Supermarket", "Shop",         "PoliceStation", "Bookshop", "Park",
    "Hospital",    "HighBuilding", "SignalTower",   "Library",  "Factory"};

// Building hit points: bombs take off a few hundred at a time.
constexpr long long kMostBuildingHp = 1'000'000;
// More buildings than this is no level; it also keeps the sum of their weights in 32 bits.
constexpr std::size_t kMostBuildings = 10'000;

// Tested while the value is still a double, because narrowing one outside the float range is
// undefined. 3e38 passes, while 4e38, infinities and NaN do not.
bool FitsFloat(double value) {
  return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

// Larger maps than this are a typing mistake, not a level: the walking grid would not fit a phone.
constexpr float kLargestMapSide = 400.f;

std::string Shown(const json& value) {
  return JsonText::Shown(value);
}

// Names the JSON type as well as the value, so that a text holding digits can be told from a real
// number in the message.
std::string Found(const json& value) {
  return "found " + std::string(value.type_name()) + " " + Shown(value);
}

// Reads one file: every message starts with the file's name and the place in it.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  // Being noreturn lets the checks below fall straight through to their conversions, and lets
  // ReadSpecial end on a call to it without a return. It must go on throwing on every path.
  [[noreturn]] void Fail(const std::string& place, const std::string& what) const {
    throw DataError(file_ + ", " + place + ": " + what);
  }

  // A prefix for the sheet loaders, which get no Reader and so must be told the file name and the
  // section, as in: levels/level1.json, "crowdData".
  [[nodiscard]] std::string Where(const std::string& place) const {
    return file_ + ", \"" + place + "\"";
  }

  // The reference points into `object`, so it lasts only as long as the parsed document does.
  // Check with Object first: find on a value that is no object simply finds nothing, and the
  // message would wrongly speak of a missing key.
  const json& Require(const json& object, const std::string& key, const std::string& place) const {
    const auto it = object.find(key);
    if (it == object.end()) Fail(place, "missing \"" + key + "\"");
    return *it;
  }

  // Guards the optional fields above all: they are looked up by name and skipped when absent, so a
  // misspelt "rotaton" would otherwise be ignored without a word. A new field in the format must
  // be added to the matching key list too, or files that use it are refused.
  void OnlyKeys(const json& object, std::initializer_list<std::string_view> keys,
                const std::string& place) const {
    for (const auto& [key, value] : object.items()) {
      bool known = false;
      for (std::string_view k : keys) known = known || k == key;
      if (!known) {
        std::string list;
        for (std::string_view k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
        Fail(place + "." + key, "not a field here (expected one of: " + list + ")");
      }
    }
  }

  // Hands back the same reference, so the check can wrap a Require call in one expression.
  const json& Object(const json& value, const std::string& place) const {
    if (!value.is_object()) Fail(place, "expected an object, " + Found(value));
    return value;
  }

  const json& Array(const json& value, const std::string& place) const {
    if (!value.is_array()) Fail(place, "expected a list, " + Found(value));
    return value;
  }

  // An empty text counts as a fault just like a wrong type, so an optional text is left out by
  // dropping its key, not by writing "".
  std::string Text(const json& value, const std::string& place) const {
    if (!value.is_string() || value.get<std::string>().empty()) {
      Fail(place, "expected a non-empty text, " + Found(value));
    }
    return value.get<std::string>();
  }

  // A number a float can hold: 1e39 is refused rather than turned into infinity.
  float Number(const json& value, const std::string& place) const {
    // The type test has to come first: asking the library for a double from a text or a list
    // throws its own exception, which carries no place in the file.
    if (!value.is_number() || !FitsFloat(value.get<double>())) {
      Fail(place, "expected a number, " + Found(value));
    }
    return value.get<float>();
  }

  // The comparison is made after narrowing to float, so a tiny value such as 1e-60, which becomes
  // 0 as a float, is refused as well.
  float Positive(const json& value, const std::string& place) const {
    const float v = Number(value, place);
    if (!(v > 0.f)) Fail(place, "expected a number above 0, " + Found(value));
    return v;
  }

  // A whole number from `min` to `max`, compared as the file's own 64-bit value so that nothing
  // is cut to 32 bits on the way (4294967313 is not 17).
  int WholeNumber(const json& value, const std::string& place, long long min, long long max) const {
    // `number` stays 0 when nothing could be read, and 0 might lie inside a caller's range, so
    // `fits` records the failure separately.
    long long number = 0;
    bool fits = false;
    // The unsigned case is tested first because is_number_integer is true for it too. Comparing
    // before the cast stops 18446744073709551615 from turning into -1. This needs a `max` that is
    // not negative. A value stored as a floating-point number, such as 5.0, matches neither branch
    // and is refused.
    if (value.is_number_unsigned()) {
      fits = value.get<unsigned long long>() <= static_cast<unsigned long long>(max);
      if (fits) number = static_cast<long long>(value.get<unsigned long long>());
    } else if (value.is_number_integer()) {
      number = value.get<long long>();
      fits = true;
    }
    if (!fits || number < min || number > max) {
      Fail(place, "expected a whole number from " + std::to_string(min) + " to " +
                      std::to_string(max) + ", " + Found(value));
    }
    // Loses nothing as long as `min` and `max` themselves fit an int; a caller with wider limits
    // would get a cut value here.
    return static_cast<int>(number);
  }

  Vec2 Pair(const json& value, const std::string& place, const char* shape) const {
    // The order of the tests matters: the elements may be indexed only once the value is known to
    // be a list of exactly two. `shape` serves the message alone.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number() ||
        !FitsFloat(value[0].get<double>()) || !FitsFloat(value[1].get<double>())) {
      Fail(place, std::string("expected two numbers ") + shape + ", " + Found(value));
    }
    return {value[0].get<float>(), value[1].get<float>()};
  }

  Vec2 Point(const json& value, const std::string& place, Vec2 mapSize) const {
    const Vec2 p = Pair(value, place, "[x, y]");
    // The edges belong to the map: with a size of 30 by 18 the point [30, 18] is accepted and
    // [30.5, 18] is not.
    if (p.x < 0.f || p.y < 0.f || p.x > mapSize.x || p.y > mapSize.y) {
      Fail(place, "the point " + Shown(value) + " lies outside the map (0..." +
                      Shown(json(mapSize.x)) + ", 0..." + Shown(json(mapSize.y)) + ")");
    }
    return p;
  }

  Vec2 Size(const json& value, const std::string& place) const {
    // Sets no upper limit of its own; where a size must stay on the map, the caller adds
    // InsideMap.
    const Vec2 s = Pair(value, place, "[width, height]");
    if (!(s.x > 0.f) || !(s.y > 0.f)) {
      Fail(place, "expected a width and a height above 0, " + Found(value));
    }
    return s;
  }

  // A rectangle given by its centre and size must lie on the map.
  void InsideMap(Vec2 centre, Vec2 size, Vec2 mapSize, const std::string& place) const {
    // Touching the edge is allowed. A centre at x = 2.5 with width 5 starts at 0 and passes; a
    // centre at x = 2 starts at -0.5 and fails, even though Point accepts that centre.
    const Rect r = Rect::FromCenter(centre, size);
    if (r.x < 0.f || r.y < 0.f || r.x + r.width > mapSize.x || r.y + r.height > mapSize.y) {
      Fail(place, "the footprint reaches past the edge of the map");
    }
  }

 private:
  std::string file_;
};

bool IsKind(const std::string& kind) {
  for (std::string_view k : kKinds) {
    if (k == kind) return true;
  }
  return false;
}

std::string KindList() {
  std::string list;
  for (std::string_view k : kKinds) list += (list.empty() ? "" : ", ") + std::string(k);
  return list;
}

// Writing "none" is not the same as leaving the field out: a Hospital with "none" gets no special
// behaviour, while one without the field gets its kind's own. The value need not match the kind,
// so a Shop may be given "Hospital".
BuildingSpecial ReadSpecial(const Reader& r, const json& value, const std::string& place) {
  const std::string s = r.Text(value, place);
  if (s == "none") return BuildingSpecial::None;
  if (s == "HighBuilding") return BuildingSpecial::HighBuilding;
  if (s == "Hospital") return BuildingSpecial::Hospital;
  r.Fail(place, "expected \"HighBuilding\", \"Hospital\" or \"none\", found \"" + s + "\"");
}

}  // namespace

// Any other text, even one that is no building kind, gives None; Parse has already refused unknown
// kinds by the time it asks.
BuildingSpecial DefaultSpecialOf(const std::string& kind) {
  if (kind == "HighBuilding") return BuildingSpecial::HighBuilding;
  if (kind == "Hospital") return BuildingSpecial::Hospital;
  return BuildingSpecial::None;
}

// LevelPreload runs this on a worker thread while Assets belongs to the game thread, so reads
// through Assets belong in Load and not here.
LevelFile LevelFile::Parse(const std::string& text, const std::string& file) {
  const Reader r(file);
  json root;
  // A syntax error is rethrown as a DataError through Fail, so callers have a single exception
  // type to handle for a bad file and the message keeps its usual form.
  try {
    root = JsonText::Parse(text);
  } catch (const JsonText::Error& e) {
    r.Fail(e.Place(), e.Reason());
  }
  // Must come before OnlyKeys: iterating a list with items() yields its indices as keys, so a file
  // holding a list would be blamed for an unknown field "0".
  r.Object(root, "the top level");
  r.OnlyKeys(root,
             {"name", "levelData", "entityData", "crowdData", "map", "spyStart", "buildings",
              "watchers", "obstacles", "plantations", "decor", "spawnPoints", "tutorial"},
             "level");

  LevelFile level;
  level.file = file;
  level.name = r.Text(r.Require(root, "name", "level"), "name");

  level.levelData = LoadLevelDataSheet(r.Require(root, "levelData", "level"), r.Where("levelData"));
  if (level.levelData.countdownTime <= 0) {
    r.Fail("levelData.countdownTime", "a level needs a time limit above 0 seconds");
  }
  // Without this section the sheet keeps its default-constructed values. It has to be read before
  // the buildings, whose attraction weights are looked up in it.
  if (const auto it = root.find("entityData"); it != root.end()) {
    level.entityData = LoadEntityManagerSheet(*it, r.Where("entityData"));
  }
  level.crowdData = LoadCrowdDataSheet(r.Require(root, "crowdData", "level"), r.Where("crowdData"));
  // Each value travels with its field name so that one check can name the culprit. The braced list
  // needs all the pairs to have the same type, so a field of another number type cannot simply be
  // added.
  for (const auto& [field, value] :
       {std::pair{"normalCrowdFullHP", level.crowdData.normalCrowdFullHP},
        std::pair{"policeFullHP", level.crowdData.policeFullHP},
        std::pair{"ptuFullHP", level.crowdData.ptuFullHP}}) {
    if (value <= 0) {
      r.Fail(std::string("crowdData.") + field, "people need full hit points above 0");
    }
  }

  const json& map = r.Object(r.Require(root, "map", "level"), "map");
  r.OnlyKeys(map, {"width", "height", "ground"}, "map");
  // Read before anything with a position, since Point and InsideMap compare against it.
  level.mapSize = {r.Positive(r.Require(map, "width", "map"), "map.width"),
                   r.Positive(r.Require(map, "height", "map"), "map.height")};
  if (level.mapSize.x > kLargestMapSide || level.mapSize.y > kLargestMapSide) {
    r.Fail("map", "a map side may be at most 400 units");
  }
  // The contains test is needed: on a const json, operator[] with a missing key is undefined, not
  // a null value.
  level.ground = map.contains("ground") ? Sprite(r.Text(map["ground"], "map.ground"))
                                        : Sprite("ground/asphalt");

  const json& buildings = r.Array(r.Require(root, "buildings", "level"), "buildings");
  if (buildings.empty()) r.Fail("buildings", "a level needs at least one building to destroy");
  if (buildings.size() > kMostBuildings) {
    r.Fail("buildings",
           "a level may have at most " + std::to_string(kMostBuildings) + " buildings");
  }
  std::set<std::string> names;
  // Counts buildings whose kind can attract people; it is a count, not a sum of the weights.
  int weighted = 0;
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    const std::string place = "buildings[" + std::to_string(i) + "]";
    const json& b = r.Object(buildings[i], place);
    r.OnlyKeys(b, {"name", "kind", "position", "size", "hp", "special"}, place);
    LevelBuilding building;
    building.name = r.Text(r.Require(b, "name", place), place + ".name");
    // The name becomes one part of a scene path, "Scene/Objectives/<name>/SmokeParticle", where a
    // slash would be taken for another level.
    if (building.name.find('/') != std::string::npos) {
      r.Fail(place + ".name", "a building's name may not hold \"/\"");
    }
    // insert reports false for a name already in the set, so the later of two equal names is the
    // one blamed.
    if (!names.insert(building.name).second) {
      r.Fail(place + ".name", "\"" + building.name + "\" is the name of an earlier building");
    }
    building.kind = r.Text(r.Require(b, "kind", place), place + ".kind");
    if (!IsKind(building.kind)) {
      r.Fail(place + ".kind",
             "expected one of " + KindList() + ", found \"" + building.kind + "\"");
    }
    building.position =
        r.Point(r.Require(b, "position", place), place + ".position", level.mapSize);
    building.size = r.Size(r.Require(b, "size", place), place + ".size");
    // Point has checked only the centre; this checks the whole footprint.
    r.InsideMap(building.position, building.size, level.mapSize, place);
    building.hp = r.WholeNumber(r.Require(b, "hp", place), place + ".hp", 1, kMostBuildingHp);
    building.special = b.contains("special") ? ReadSpecial(r, b["special"], place + ".special")
                                             : DefaultSpecialOf(building.kind);
    // A kind with no value in the sheet counts as 0. One building with a weight above 0 is enough,
    // and the others may have none.
    if (level.entityData.GetBuildingValue(building.kind).value_or(0) > 0) ++weighted;
    level.buildings.push_back(std::move(building));
  }
  // People choose where to walk by the kinds' weights; with none above 0 nobody could move.
  if (weighted == 0) {
    r.Fail("buildings", "no building has a kind with an attraction weight above 0");
  }

  // The optional lists all work this way: a missing key leaves the vector empty, an empty list is
  // accepted, and a key with any other type is an error.
  if (const auto it = root.find("watchers"); it != root.end()) {
    const json& list = r.Array(*it, "watchers");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string place = "watchers[" + std::to_string(i) + "]";
      const json& w = r.Object(list[i], place);
      r.OnlyKeys(w, {"position", "radius"}, place);
      LevelWatcher watcher;
      watcher.position =
          r.Point(r.Require(w, "position", place), place + ".position", level.mapSize);
      watcher.radius = r.Positive(r.Require(w, "radius", place), place + ".radius");
      // Only the radius is limited, not the circle, so a watcher near the edge may see past the
      // map.
      if (watcher.radius > kLargestMapSide) {
        r.Fail(place + ".radius", "a watcher sees at most 400 units far, " + Found(w["radius"]));
      }
      level.watchers.push_back(watcher);
    }
  }

  if (const auto it = root.find("obstacles"); it != root.end()) {
    const json& list = r.Array(*it, "obstacles");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string place = "obstacles[" + std::to_string(i) + "]";
      const json& o = r.Object(list[i], place);
      r.OnlyKeys(o, {"layer", "position", "size", "look"}, place);
      LevelObstacle obstacle;
      const json& layer = r.Require(o, "layer", place);
      // Read whole: a 32-bit read would take 4294967313 for 17.
      if (!layer.is_number_integer() || (layer.get<long long>() != LevelLayers::kWalls &&
                                         layer.get<long long>() != LevelLayers::kTreesAndVans)) {
        r.Fail(place + ".layer", "expected 17 (walls) or 19 (trees and vans), " + Found(layer));
      }
      obstacle.layer = static_cast<int>(layer.get<long long>());
      obstacle.position =
          r.Point(r.Require(o, "position", place), place + ".position", level.mapSize);
      obstacle.size = r.Size(r.Require(o, "size", place), place + ".size");
      r.InsideMap(obstacle.position, obstacle.size, level.mapSize, place);
      // Left empty when the key is absent. The name is not compared with the existing pictures, so
      // a misspelt one gets through here.
      if (o.contains("look")) obstacle.look = r.Text(o["look"], place + ".look");
      level.obstacles.push_back(obstacle);
    }
  }

  if (const auto it = root.find("plantations"); it != root.end()) {
    const json& list = r.Array(*it, "plantations");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string place = "plantations[" + std::to_string(i) + "]";
      const json& p = r.Object(list[i], place);
      r.OnlyKeys(p, {"position", "size"}, place);
      LevelPlantation plantation;
      plantation.position =
          r.Point(r.Require(p, "position", place), place + ".position", level.mapSize);
      plantation.size = r.Size(r.Require(p, "size", place), place + ".size");
      r.InsideMap(plantation.position, plantation.size, level.mapSize, place);
      level.plantations.push_back(plantation);
    }
  }

  if (const auto it = root.find("decor"); it != root.end()) {
    const json& list = r.Array(*it, "decor");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string place = "decor[" + std::to_string(i) + "]";
      const json& d = r.Object(list[i], place);
      r.OnlyKeys(d, {"sprite", "position", "size", "rotation"}, place);
      LevelDecor decor;
      decor.sprite = Sprite(r.Text(r.Require(d, "sprite", place), place + ".sprite"));
      // Unlike buildings, obstacles and plantations, decor has only its centre checked, so a piece
      // of ground may hang over the edge of the map.
      decor.position = r.Point(r.Require(d, "position", place), place + ".position", level.mapSize);
      decor.size = r.Size(r.Require(d, "size", place), place + ".size");
      if (d.contains("rotation")) decor.rotation = r.Number(d["rotation"], place + ".rotation");
      level.decor.push_back(decor);
    }
  }

  const json& spawns = r.Array(r.Require(root, "spawnPoints", "level"), "spawnPoints");
  // The key is required and so is at least one entry, unlike the optional lists above.
  if (spawns.empty()) r.Fail("spawnPoints", "onlookers need at least one point to walk in from");
  for (std::size_t i = 0; i < spawns.size(); ++i) {
    level.spawnPoints.push_back(
        r.Point(spawns[i], "spawnPoints[" + std::to_string(i) + "]", level.mapSize));
  }

  level.spyStart = r.Point(r.Require(root, "spyStart", "level"), "spyStart", level.mapSize);
  // Comes after the buildings because it needs their footprints. The comparisons are strict, so
  // standing on a wall line is allowed: a building at [6, 12] sized [5, 4] spans x from 3.5 to
  // 8.5, so [3.5, 12] passes and [4, 12] fails. Obstacles are not looked at.
  for (const LevelBuilding& b : level.buildings) {
    const Rect f = b.Footprint();
    if (level.spyStart.x > f.x && level.spyStart.x < f.x + f.width && level.spyStart.y > f.y &&
        level.spyStart.y < f.y + f.height) {
      r.Fail("spyStart", "the spy would start inside the building \"" + b.name + "\"");
    }
  }

  if (const auto it = root.find("tutorial"); it != root.end()) {
    const json& list = r.Array(*it, "tutorial");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string place = "tutorial[" + std::to_string(i) + "]";
      LevelTutorialStep step;
      // The short form, a bare text, keeps the step's defaults: no arrow, no mask and a next
      // button. That default button is why it may skip the exit check at the end of the loop.
      if (!list[i].is_object()) {
        step.text = r.Text(list[i], place);
        level.tutorialSteps.push_back(step);
        continue;
      }
      const json& s = list[i];
      r.OnlyKeys(s, {"text", "arrow", "rotation", "mask", "next", "close", "task"}, place);
      step.text = r.Text(r.Require(s, "text", place), place + ".text");
      if (const auto arrow = s.find("arrow"); arrow != s.end()) {
        // The JSON type decides the meaning: a text names a widget, and anything else must be a
        // point on the map. So a step has a widget or a place, not both.
        if (arrow->is_string()) {
          step.arrowWidget = r.Text(*arrow, place + ".arrow");
          bool known = false;
          for (std::string_view name : kTutorialArrowTargets)
            known = known || name == step.arrowWidget;
          if (!known) {
            std::string widgets;
            for (std::string_view name : kTutorialArrowTargets) {
              widgets += (widgets.empty() ? "" : ", ") + std::string(name);
            }
            r.Fail(place + ".arrow", "no widget named \"" + step.arrowWidget +
                                         "\" (expected a place or one of: " + widgets + ")");
          }
        } else {
          step.arrowPlace = r.Point(*arrow, place + ".arrow", level.mapSize);
        }
      }
      if (s.contains("rotation")) step.arrowRotation = r.Number(s["rotation"], place + ".rotation");
      // Pairs each key with a pointer to its field in `step`, so an absent key leaves the default
      // in place: mask and close false, next true. Only real booleans count; 0 and 1 are refused.
      for (auto [key, flag] : {std::pair{"mask", &step.mask}, std::pair{"next", &step.next},
                               std::pair{"close", &step.close}}) {
        if (const auto f = s.find(key); f != s.end()) {
          if (!f->is_boolean()) r.Fail(place + "." + key, "expected true or false, " + Found(*f));
          *flag = f->get<bool>();
        }
      }
      if (const auto task = s.find("task"); task != s.end()) {
        // An empty text is refused here, so a step that is only read must leave the key out.
        step.task = r.Text(*task, place + ".task");
        bool known = false;
        for (std::string_view name : kTutorialTasks) known = known || name == step.task;
        if (!known) {
          std::string tasks;
          for (std::string_view name : kTutorialTasks) {
            tasks += (tasks.empty() ? "" : ", ") + std::string(name);
          }
          r.Fail(place + ".task",
                 "no task named \"" + step.task + "\" (expected one of: " + tasks + ")");
        }
      }
      // A step with a task keeps its next button too: a player without a potion, or one who
      // would rather read on, is never stuck on it.
      if (!step.next && !step.close) {
        // Since next defaults to true, this is reached only when the file sets it to false without
        // setting close to true.
        r.Fail(place, "a step needs a next or a close button, or the player cannot leave it");
      }
      level.tutorialSteps.push_back(step);
    }
  }
  return level;
}

LevelFile LevelFile::Load(const std::string& relativePath) {
  Assets& assets = Assets::Get();
  // Asked separately from the read so that a wrong path and an unreadable file give different
  // messages. LevelPreload repeats both checks with the same wording, so a change here belongs
  // there too.
  if (!assets.Exists(relativePath)) {
    throw DataError(relativePath + ": the level file does not exist in " + assets.Root());
  }
  const std::optional<std::string> text = assets.ReadText(relativePath);
  // ReadText can come back without a value even though the file exists, so the optional must be
  // tested before it is dereferenced below.
  if (!text) throw DataError(relativePath + ": the level file cannot be read");
  return Parse(*text, relativePath);
}
