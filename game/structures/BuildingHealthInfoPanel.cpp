// BuildingHealth: opening and closing the building's information panel.
#include "core/SceneObject.h"
#include "physics/Collider2D.h"
#include "player/SpyPlayer.h"
#include "render/Camera.h"
#include "structures/BuildingHealth.h"
#include "structures/StructureInfoController.h"
#include "ui/UIRect.h"
#include "ui/UISystem.h"

// One press opens the panel of the building next to the spy, or closes it when it is open, and
// closes every other building's open panel; with no building next to the spy nothing opens.
void BuildingHealth::InstantiateStructureInfoPanel() {
  SceneObject* open = structureInfoPanelInstance.Get();
  const Collider2D* nearby = SpyPlayer::nearbyStructure();
  if (nearby != nullptr && &nearby->Object() == &Object() && open == nullptr) {
    UIRect* parent = bombsDeployingPanel.Get();
    const Camera* camera = Camera::Main();
    if (!structureInfoPanel || parent == nullptr || camera == nullptr) return;
    const Vec2 at = UISystem::WorldToUI(*camera, GetTransform().Position());
    SceneObject& panel = GetRuntime().Instantiate(structureInfoPanel, at, 0.f, &parent->Object());
    structureInfoPanelInstance = panel.Handle();
    if (auto* controller = panel.Get<StructureInfoController>()) {
      controller->ControlStructureInfoPanel(Object());
    }
  } else if (open != nullptr) {
    if (auto* controller = open->Get<StructureInfoController>()) {
      controller->CloseStructureInfoPanel();
    }
  }
}
