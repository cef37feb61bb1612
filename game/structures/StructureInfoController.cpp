/*
 * Runs a building's information panel: it slides in beside the building, shows its ratings, its
 * hearts and the people inside, and closes when the spy walks away. ControlStructureInfoPanel has
 * to set the target before Start, which reads the building's tag and health through it; Awake only
 * finds the panel's own parts and begins the slide. After that LateUpdate keeps the position and
 * the faces current, and FixedUpdate the remaining hearts. Closing slides the content back and
 * destroys the panel when the slide is over.
 */
#include "structures/StructureInfoController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "crowds/IndividualCrowd.h"
#include "physics/Collider2D.h"
#include "render/Camera.h"
#include "structures/BuildingHealth.h"
#include "tween/Tweens.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/TextLabel.h"
#include "ui/UIRect.h"
#include "ui/UISystem.h"
#include "ui/UITweens.h"

namespace {
// A null object or a missing component gives an empty handle, so the result of a Find can be
// passed in unchecked.
template <class T>
Ref<T> ComponentRef(SceneObject* o) {
  if (o == nullptr) return {};
  T* c = o->Get<T>();
  return c != nullptr ? c->template HandleAs<T>() : Ref<T>{};
}

// Children beyond the array's size are ignored, and slots without a child stay empty, which is why
// the users check each handle.
template <std::size_t N>
void FillImages(SceneObject* parent, std::array<Ref<Image>, N>& images) {
  if (parent == nullptr) return;
  for (std::size_t i = 0; i < N && i < parent->ChildCount(); ++i) {
    images[i] = ComponentRef<Image>(parent->Child(i));
  }
}
}  // namespace

// True only for a point in the left half and at no more than 60% of the height. On a 1000 by 500
// screen (400, 200) gives true, while (600, 200) and (400, 350) give false.
bool StructureInfoController::IsUpPlacement(Vec2 screenPoint, Vec2 screen) {
  return !(screenPoint.y > 0.6f * screen.y || screenPoint.x > 0.5f * screen.x);
}

// The cast drops the fraction, so a partly earned heart does not count.
std::int32_t StructureInfoController::HeartsFor(std::int32_t displayHp) {
  return static_cast<std::int32_t>(static_cast<float>(displayHp) / kFullRowHp * kFullRowHearts);
}

// The same point is the start of the slide in and the end of the slide out.
Vec2 StructureInfoController::AnimOrigin() const {
  const Vec3& o = isUp ? panelAnimOriginUp : panelAnimOriginDown;
  return {o.x, o.y};
}

void StructureInfoController::Awake() {
  SceneObject& self = Object();
  if (SceneObject* content = self.Find("StructureInfo")) {
    panelChildren = ComponentRef<UIRect>(content);
  }
  if (SceneObject* spy = GetRuntime().Find("PlayerSpy")) player = spy->Handle();
  if (SceneObject* first = self.Child(0)) {
    infoTitle = ComponentRef<TextLabel>(first->Find("Title"));
    healthBar = ComponentRef<Slider>(first->Find("HealthBar"));
    currentHealthBar = ComponentRef<Slider>(first->Find("CurrentHealth"));
    if (SceneObject* p = first->Find("Population")) populationParent = p->Handle();
    if (SceneObject* c = first->Find("Camouflage")) camouflageParent = c->Handle();
    if (SceneObject* m = first->Find("Magnet")) attractiveParent = m->Handle();
  }

  // Decided once, from the place where the panel was opened, so the panel does not flip sides
  // while it follows the building. AnimOrigin depends on it, so it has to be set before the slide
  // is prepared.
  isUp = IsUpPlacement(GetTransform().Position(), UISystem::ScreenSize());
  if (UIRect* content = panelChildren.Get()) {
    // The content grows away from the building: up and right, or down and left.
    content->pivot = isUp ? Vec2{0.f, 0.f} : Vec2{1.f, 1.f};
    content->SetAnchoredPosition(AnimOrigin());
    Tweens::AnchorPos(*content, {0.f, 0.f}, kSlideSeconds);
  }
  FillImages(camouflageParent.Get(), camouflageIcons);
  FillImages(attractiveParent.Get(), attractiveIcons);
  FillImages(populationParent.Get(), population);
}

void StructureInfoController::Start() {
  SceneObject* building = target.Get();
  if (building == nullptr) return;
  targetStructure = ComponentRef<BuildingHealth>(building);
  FillKindRows();
}

// A tag that names no kind stops at the first missing value: what is not reached keeps the
// template's look, and the row of hearts stays empty.
void StructureInfoController::FillKindRows() {
  // Read without a check because Start calls this only after finding the target alive.
  const std::string& kind = target.Get()->Tag();
  // The tag forms three keys: for Supermarket they are SupermarketDetect, Supermarket and
  // SupermarketHP.
  const auto detect = entityManager.GetBuildingValue(kind + "Detect");
  if (!detect) return;
  // Fades the icons from the value's index to the end of the row: a value of 2 leaves icons 0 and
  // 1 as they are. A negative value fades none, and one of kIcons or more also leaves the row
  // whole.
  for (int i = *detect; i >= 0 && i < kIcons; ++i) {
    if (Image* icon = camouflageIcons[static_cast<std::size_t>(i)].Get()) {
      icon->sprite = assetsManager.camouflageIconFaded;
    }
  }
  const auto attraction = entityManager.GetBuildingValue(kind);
  if (!attraction) return;
  for (int i = *attraction; i >= 0 && i < kIcons; ++i) {
    if (Image* icon = attractiveIcons[static_cast<std::size_t>(i)].Get()) {
      icon->sprite = assetsManager.attractIconFaded;
    }
  }
  // The kind as its tag writes it (Supermarket), in Chinese its name.
  if (TextLabel* title = infoTitle.Get()) title->SetLocalizationKey("infopanel.kind." + kind);
  const auto displayHp = entityManager.GetBuildingValue(kind + "HP");
  if (!displayHp) return;
  // FixedUpdate scales the current hearts by this number.
  maxHearts = HeartsFor(*displayHp);
  if (Slider* bar = healthBar.Get()) bar->SetValue(static_cast<float>(maxHearts));
}

// At this world scale the fixed offsets can put a panel beside a building at the screen's edge
// partly out of sight; it is moved in just enough to be read whole.
Vec2 StructureInfoController::KeptOnScreen(Vec2 point) {
  UIRect* content = panelChildren.Get();
  const Canvas* canvas = Object().GetInParent<Canvas>();
  if (content == nullptr || canvas == nullptr) return point;
  // Only the size is taken from the corners. Their position is still moving during the slide, so
  // the resting place is worked out from the point instead.
  const auto corners = content->WorldCorners();
  const Vec2 size{corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  const Rect area = canvas->LayoutArea();
  // The content at rest: up and right of the point, or down and left.
  const Vec2 low = isUp ? point : point - size;
  Vec2 shift{};
  // The first term pushes right when the content starts left of the area, the second pulls left
  // when it ends beyond it. In an area from 0 to 800, content 200 wide starting at 700 ends at 900
  // and is shifted by -100.
  shift.x = std::max(0.f, area.x - low.x) - std::max(0.f, low.x + size.x - (area.x + area.width));
  shift.y = std::max(0.f, area.y - low.y) - std::max(0.f, low.y + size.y - (area.y + area.height));
  return point + shift;
}

void StructureInfoController::LateUpdate() {
  const long frame = GetRuntime().GetTime().frameCount;
  SceneObject* building = target.Get();
  const SceneObject* spy = player.Get();
  // The distance is measured only on every sixth frame; until the panel is gone this can ask for
  // the closing more than once.
  if (frame % 6 == 0 && building != nullptr && spy != nullptr &&
      Vec2::Distance(building->GetTransform().Position(), spy->GetTransform().Position()) >
          kWalkAwayDistance) {
    CloseStructureInfoPanel();
  }
  if (building != nullptr) {
    if (const Camera* camera = Camera::Main()) {
      const Vec3& offset = isUp ? panelOffsetUp : panelOffsetDown;
      const Vec2 at = building->GetTransform().Position() + Vec2{offset.x, offset.y};
      // Repeated every frame, so the panel stays with the building when the view moves.
      GetTransform().SetPosition(KeptOnScreen(UISystem::WorldToUI(*camera, at)));
    }
  }
  if (frame % 5 == 0) {
    const BuildingHealth* health = targetStructure.Get();
    for (std::size_t k = 0; k < population.size(); ++k) {
      Image* face = population[k].Get();
      if (face == nullptr) continue;
      IndividualCrowd* person = nullptr;
      // Face k shows entry k of the building's list. With two people inside, the first two faces
      // carry their skins and the others the faded picture; people beyond the last face are not
      // shown.
      if (health != nullptr && k < health->currentCrowdsInside.size()) {
        if (Collider2D* c = health->currentCrowdsInside[k].Get()) {
          person = c->Object().GetInParent<IndividualCrowd>();
        }
      }
      face->sprite =
          person != nullptr ? person->currentSkinSprite : Sprite(assetsManager.crowdFaded);
    }
  }
}

void StructureInfoController::FixedUpdate() {
  if (GetRuntime().GetTime().frameCount % 5 != 0) return;
  const BuildingHealth* health = targetStructure.Get();
  Slider* row = currentHealthBar.Get();
  if (health == nullptr || row == nullptr) return;
  // A ruin has its whole row of current hearts hidden rather than set to 0.
  if (health->hpNow <= 0) {
    row->Object().SetActive(false);
    return;
  }
  // The share of hit points left times the full hearts: 70 of 200 with 4 hearts gives 1.4, shown
  // as 1 after the truncation. The check on hp avoids a division by zero.
  const float left = health->hp > 0
                         ? static_cast<float>(health->hpNow) / static_cast<float>(health->hp) *
                               static_cast<float>(maxHearts)
                         : 0.f;
  row->SetValue(std::trunc(left));
}

void StructureInfoController::ControlStructureInfoPanel(SceneObject& newTarget) {
  target = newTarget.Handle();
}

void StructureInfoController::CloseStructureInfoPanel() {
  PanelAnim();
  // Both the information button and LateUpdate can call this again during the slide; the removal
  // already scheduled then keeps its time.
  if (!IsScheduled(&StructureInfoController::DestroyThis)) {
    Schedule(&StructureInfoController::DestroyThis, kSlideSeconds);
  }
}

void StructureInfoController::PanelAnim() {
  if (UIRect* content = panelChildren.Get()) {
    Tweens::AnchorPos(*content, AnimOrigin(), kSlideSeconds);
  }
}

void StructureInfoController::DestroyThis() {
  // A repeated close restarts the slide, which can then still be running here, so it is stopped
  // before its target goes away.
  if (UIRect* content = panelChildren.Get()) Tweens::Kill(*content);
  if (!Object().IsDestroying()) GetRuntime().Destroy(Object());
}
