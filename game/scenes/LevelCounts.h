#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"

class InLevelController;
class HighBuildingSpecial;
class SceneObject;

// What happened in a level, counted from outside the rules: by the events the level raises and
// by watching what appears in the scene (bombs under "Bombs", speech bubbles under
// "SpeechBubbles"), so that none of the rule classes carries a counter for it. The autoplay run
// prints these as its `counts:` line.
struct LevelTally {
  int planted = 0;    // bombs that appeared on buildings
  int found = 0;      // bombs a squad member found
  int defused = 0;    // bombs a squad member defused
  int fled = 0;       // people who fled (each counted once)
  int exclaimed = 0;  // exclamation bubbles
  int onlookers = 0;  // people a blast brought in or drew to look (question bubbles)
  int police = 0;     // police reinforcements
  int ptu = 0;        // bomb squad reinforcements
  int hospital = 0;   // the dead a hospital brought back
  int driveaway = 0;  // people a high building's ruin drove away
  int detected = 0;   // times a watch post saw the spy
  int tools = 0;      // potions used
  // Not on the line, for the tests: how the bombs ended.
  int exploded = 0;           // went off
  int removedUnexploded = 0;  // taken away with their fuse still burning

  [[nodiscard]] std::string Line() const;
};

class LevelCounts final : public Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  [[nodiscard]] const LevelTally& Tally() const { return tally_; }

 private:
  struct WatchedBomb {
    Ref<SceneObject> bomb;
  };

  void OnDetectedBombs(SceneObject* member, int message);
  void OnPopulationChange(int number, int kind);
  void OnWatcherAlert(int level);
  void OnToolsChanged();
  void WatchBombs();
  void WatchBubbles();

  Ref<InLevelController> controller_;
  Ref<SceneObject> bombs_;
  Ref<SceneObject> bubbles_;
  std::vector<Ref<HighBuildingSpecial>> highBuildings_;
  std::set<int> ruinsCounted_;
  std::map<int, WatchedBomb> liveBombs_;
  std::set<int> seenBombs_;
  std::set<int> seenBubbles_;
  std::set<int> fledPeople_;
  int lastKilled_ = 0;
  LevelTally tally_;
};
