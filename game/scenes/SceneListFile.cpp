/*
 * Reads the scene list and checks it strictly, so that code using the result can rely on its order
 * and fields. Load fetches the text and hands it to Parse, which checks the top level, then the
 * entries in order, then the length. The first problem throws a DataError through Fail, so a
 * partly filled list is not returned.
 */
#include "scenes/SceneListFile.h"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "assets/Assets.h"
#include "assets/JsonText.h"
#include "level/DataError.h"

namespace {

using nlohmann::json;

// The game moves between these by build index (the menu, the story and the loading screen keep
// 0, 1 and the loading scene's name in their code), so they must stand where it expects them.
constexpr std::array<const char*, 3> kFrontEnd = {"MainMenu", "Story", "LoadingScene"};

// Being noreturn, it lets the code after a failed check count on that check having passed. A
// message reads like "scenes.json, scenes[3].level: expected ...".
[[noreturn]] void Fail(const std::string& file, const std::string& place, const std::string& what) {
  throw DataError(file + ", " + place + ": " + what);
}

std::string Shown(const json& value) {
  return JsonText::Shown(value);
}

}  // namespace

SceneListFile SceneListFile::Parse(const std::string& text, const std::string& file) {
  json root;
  try {
    root = JsonText::Parse(text);
  } catch (const JsonText::Error& e) {
    Fail(file, e.Place(), e.Reason());
  }
  // contains comes before the index operator, which on a non-const object would insert a null for
  // a missing key.
  if (!root.is_object() || !root.contains("scenes") || !root["scenes"].is_array()) {
    Fail(file, "the top level", "expected an object with a list \"scenes\"");
  }
  for (const auto& [key, value] : root.items()) {
    if (key != "scenes") Fail(file, key, "not a field here (expected: scenes)");
  }
  const json& list = root["scenes"];
  SceneListFile out;
  std::set<std::string> names;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string place = "scenes[" + std::to_string(i) + "]";
    const json& entry = list[i];
    if (!entry.is_object()) Fail(file, place, "expected an object, found " + Shown(entry));
    // Unknown fields are refused before the required ones are looked for, so a misspelt "levle" is
    // reported under its own name and not as a missing level.
    for (const auto& [key, value] : entry.items()) {
      if (key != "name" && key != "level") {
        Fail(file, place + "." + key, "not a field here (expected: name, level)");
      }
    }
    if (!entry.contains("name") || !entry["name"].is_string() ||
        entry["name"].get<std::string>().empty()) {
      Fail(file, place + ".name", "expected the scene's name as a non-empty text");
    }
    SceneListEntry scene;
    scene.name = entry["name"].get<std::string>();
    // insert reports false when the name is already in the set.
    if (!names.insert(scene.name).second) {
      Fail(file, place + ".name", "\"" + scene.name + "\" is the name of an earlier scene");
    }
    // Position decides the kind of entry: indices 0 to 2 need a fixed name and no level, and from
    // 3 on a level file is required.
    if (i < kFrontEnd.size()) {
      if (scene.name != kFrontEnd[i]) {
        Fail(file, place + ".name",
             "build index " + std::to_string(i) + " must be \"" + kFrontEnd[i] + "\", found \"" +
                 scene.name + "\"");
      }
      if (entry.contains("level")) Fail(file, place + ".level", "only levels have a level file");
    } else {
      if (!entry.contains("level") || !entry["level"].is_string() ||
          entry["level"].get<std::string>().empty()) {
        Fail(file, place + ".level", "expected the level's file, e.g. \"levels/level1.json\"");
      }
      scene.levelFile = entry["level"].get<std::string>();
    }
    out.scenes.push_back(std::move(scene));
  }
  // Catches a list that is right as far as it goes: "MainMenu" and "Story" alone pass the loop and
  // fail here, as does an empty list.
  if (out.scenes.size() < kFrontEnd.size()) {
    Fail(file, "scenes", "expected at least the main menu, the story and the loading scene");
  }
  return out;
}

SceneListFile SceneListFile::Load(const std::string& relativePath) {
  Assets& assets = Assets::Get();
  if (!assets.Exists(relativePath)) {
    throw DataError(relativePath + ": the scene list does not exist in " + assets.Root());
  }
  // A file that exists can still fail to read, which gets its own message.
  const std::optional<std::string> text = assets.ReadText(relativePath);
  if (!text) throw DataError(relativePath + ": the scene list cannot be read");
  return Parse(*text, relativePath);
}
