#include "ui/TutorialBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "crowds/PTUSpecialCrowd.h"
#include "render/Camera.h"
#include "scenes/LevelFile.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/InputMask.h"
#include "ui/LevelInterfaceButtons.h"
#include "ui/TextLabel.h"
#include "ui/TextType.h"
#include "ui/TutoTextBacking.h"
#include "ui/Tutorial.h"
#include "ui/TutorialTasks.h"
#include "ui/UIFactory.h"
#include "ui/UIRect.h"
#include "ui/UISystem.h"

namespace {

constexpr Color kInk = Color::FromBytes(0x2b, 0x22, 0x33);
constexpr Color kShade = Color::FromBytes(0x14, 0x10, 0x1c, 0x8c);
// The card under a step's text where no shade darkens the level.
constexpr Color kCardShade = Color::FromBytes(0x2b, 0x22, 0x33, 0xc8);
constexpr int kTutorialLayer = 30;    // over the bomb panel and the end panels' shades
constexpr float kGap = 12.f;          // between the arrow's tip and the widget, canvas units
constexpr float kEdgeMargin = 150.f;  // an arrow's tip keeps this far inside the screen

// Where a step's arrow points: its tip at the edge of a widget that faces the arrow, or at a
// place in the street, followed every frame (the camera follows the spy; the interface swaps the
// button groups for left-handed players).
class TutoArrowPoint : public Component {
 public:
  std::function<SceneObject*()> widget;
  std::optional<Vec2> place;
  // Someone in the street the arrow follows (the squad step's member of the bomb squad).
  std::function<SceneObject*()> walker;
  float rotation = 0.f;

  void LateUpdate() override { Follow(); }
  void Start() override { Follow(); }

  void Follow() {
    // The arrow's direction: down, turned by its rotation.
    const float r = rotation * math::kPi / 180.f;
    const Vec2 dir{std::sin(r), -std::cos(r)};
    Canvas* canvas = Object().GetInParent<Canvas>();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.f;
    std::optional<Vec2> world = place;
    if (walker) {
      if (const SceneObject* who = walker()) world = who->GetTransform().Position();
    }
    if (world) {
      if (const Camera* camera = Camera::Main()) {
        const Vec2 onScreen = UISystem::WorldToUI(*camera, *world);
        const Vec2 tip = onScreen - dir * (kGap * 2.f * scale);
        // A place off the screen: the arrow waits at the screen's edge on the way to it, turned
        // towards it.
        const Vec2 screen = UISystem::ScreenSize();
        const float margin = kEdgeMargin * scale;
        const Vec2 at{std::clamp(tip.x, margin, std::max(margin, screen.x - margin)),
                      std::clamp(tip.y, margin, std::max(margin, screen.y - margin))};
        float turned = rotation;
        const Vec2 towards = onScreen - at;
        if ((at.x != tip.x || at.y != tip.y) && towards.Length() > 1.f) {
          turned = std::atan2(towards.x, -towards.y) * 180.f / math::kPi;
        }
        GetTransform().SetPosition(at);
        // The point's own rotation is the turn beyond the step's (the tutorial adds the two).
        GetTransform().SetLocalRotation(turned - rotation);
      }
      return;
    }
    SceneObject* target = widget ? widget() : nullptr;
    UIRect* rect = target != nullptr ? target->Get<UIRect>() : nullptr;
    if (rect == nullptr) return;
    const auto corners = rect->WorldCorners();
    const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    const Vec2 half = (corners[2] - corners[0]) * 0.5f;
    const float reach = std::abs(dir.x) * half.x + std::abs(dir.y) * half.y + kGap * scale;
    GetTransform().SetPosition(centre - dir * reach);
  }
};

// The first member of the bomb squad still on its feet.
std::function<SceneObject*()> SquadFinder(Runtime& rt) {
  return [&rt]() -> SceneObject* {
    for (PTUSpecialCrowd* member : rt.FindObjectsOfType<PTUSpecialCrowd>()) {
      if (member->hp > 0) return &member->Object();
    }
    return nullptr;
  };
}

std::function<SceneObject*()> WidgetFinder(Runtime& rt, const std::string& name) {
  if (name == "bombs" || name == "plant" || name == "information" || name == "pause" ||
      name == "item0") {
    return [&rt, name]() -> SceneObject* {
      Button* button = LevelInterfaceButtons::Find(rt, name);
      return button != nullptr ? &button->Object() : nullptr;
    };
  }
  const char* path = name == "joystick"
                         ? "Canvas/DeployingBombs/JoystickStrip/JoystickArea/Background"
                     : name == "alert"     ? "Canvas/DeployingBombs/Alert/AlertSlider"
                     : name == "countdown" ? "Canvas/DeployingBombs/CountDownPanel"
                     : name == "wanted"    ? "Canvas/DeployingBombs/Wanted"
                     : name == "minimap"   ? "Canvas/DeployingBombs/Minimap"
                     : name == "money"     ? "Canvas/DeployingBombs/Counters/Balance"
                     : name == "killed"    ? "Canvas/DeployingBombs/Counters/Killed"
                     : name == "ptu"       ? "Canvas/DeployingBombs/Counters/PTU"
                     : name == "bombPanel" ? "Canvas/BombsChoosingPanel"
                                           : "";
  return
      [&rt, p = std::string(path)]() -> SceneObject* { return p.empty() ? nullptr : rt.Find(p); };
}

}  // namespace

void TutorialBuilder::Build(Runtime& rt, SceneObject& canvas, const LevelFile& level) {
  if (level.tutorialSteps.empty()) return;
  SceneObject& root = ui::CreateRect(canvas, "Tutorial");
  ui::RectOf(root)->Stretch();
  root.Add<Canvas>().sortingOrder = kTutorialLayer;

  Image& mask = ui::CreateImage(root, "TutoMask", "", {}, {}, kShade);
  ui::RectOf(mask.Object())->Stretch();
  mask.Object().Add<InputMask>();
  mask.Object().SetActive(false);

  // The points first, so they have followed their widgets before the tutorial reads them.
  SceneObject& points = ui::CreateRect(root, "TutoArrowPoints");
  ui::RectOf(points)->Stretch();
  std::vector<Ref<SceneObject>> pointOf(level.tutorialSteps.size());
  for (std::size_t i = 0; i < level.tutorialSteps.size(); ++i) {
    const LevelTutorialStep& step = level.tutorialSteps[i];
    if (!step.HasArrow()) continue;
    SceneObject& point =
        ui::CreateRect(points, "TutoArrowPoint" + std::to_string(i), {}, {0.f, 0.f});
    auto& follow = point.Add<TutoArrowPoint>();
    follow.rotation = step.arrowRotation;
    follow.place = step.arrowPlace;
    if (step.arrowWidget == "squad") {
      follow.walker = SquadFinder(rt);
    } else if (!step.arrowWidget.empty()) {
      follow.widget = WidgetFinder(rt, step.arrowWidget);
    }
    pointOf[i] = point.Handle();
  }

  SceneObject& texts = ui::CreateRect(root, "TutoTexts");
  ui::RectOf(texts)->Stretch();
  auto& tutorial = root.Add<Tutorial>();
  auto& tasks = root.Add<TutorialTasks>();
  // First under the texts, so that it is drawn behind them.
  Image& card =
      ui::CreateImage(texts, "TutoTextCard", "ui/widgets/panel", {}, {980.f, 200.f}, kCardShade);
  card.type = ImageType::Sliced;
  card.border = {28.f, 28.f, 28.f, 28.f};
  card.raycastTarget = false;
  card.Object().SetActive(false);
  auto& backing = root.Add<TutoTextBacking>();
  backing.card = card.HandleAs<Image>();
  for (std::size_t i = 0; i < level.tutorialSteps.size(); ++i) {
    const LevelTutorialStep& step = level.tutorialSteps[i];
    const bool acted = !step.task.empty();
    tasks.tasks.push_back(TutorialTasks::FromName(step.task));
    tasks.places.push_back(step.arrowPlace);
    TextLabel& text =
        ui::CreateText(texts, "TutoText" + std::to_string(i), "", {}, {1100.f, 300.f}, 50.f);
    // A step read over the mask has its text in the middle; the text of a step the player acts
    // out stands low in the middle, between the joystick and the buttons, clear of the spy (the
    // middle of the screen) and of the bomb panel.
    if (acted) {
      ui::PlaceAt(text.Object(), {0.5f, 0.f}, {0.5f, 0.f}, TutorialTasks::kActedTextAt,
                  TutorialTasks::kActedTextSize);
      text.fontSize = 44.f;
    } else {
      ui::PlaceAt(text.Object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 60.f}, {1100.f, 300.f});
    }
    text.SetLocalizationKey(step.text);
    text.color = Color::White();
    text.outlineWidth = 3.f;
    text.outlineColor = kInk;
    text.wordWrap = true;
    text.alignment = TextAlignment::Center;
    text.raycastTarget = false;
    text.Object().Add<TextType>().m_characterInterval = 0.03f;
    text.Object().SetActive(false);
    if (!step.mask) backing.texts.push_back(text.HandleAs<TextLabel>());
    TutoObject o;
    o.tutoText = text.HandleAs<TextLabel>();
    o.allowArrow = step.HasArrow();
    o.allowTutoMask = step.mask;
    o.allowNextButton = step.next;
    o.allowCloseButton = step.close;
    o.arrowPoint = pointOf[i];
    o.arrowRotation = step.arrowRotation;
    tutorial.tutoObjects.push_back(o);
  }

  const Ref<Tutorial> handle = tutorial.HandleAs<Tutorial>();
  Button& next = ui::CreateButton(root, "TutoNextButton", "ui/widgets/button", "", {},
                                  {300.f, 110.f}, [handle] {
                                    if (Tutorial* t = handle.Get()) t->NextClicked();
                                  });
  ui::PlaceAt(next.Object(), {0.5f, 0.5f}, {0.5f, 0.5f}, TutorialTasks::kReadNextAt,
              TutorialTasks::kReadNextSize);
  next.Object().Get<Image>()->color = Color::FromBytes(0x5c, 0xc8, 0x5a);
  TextLabel& nextWord = ui::CreateText(next.Object(), "Text", "", {}, {280.f, 100.f}, 48.f);
  nextWord.SetLocalizationKey("common.next");
  nextWord.raycastTarget = false;
  next.Object().SetActive(false);

  Button& close = ui::CreateButton(root, "TutoCloseButton", "ui/widgets/button", "", {},
                                   {110.f, 110.f}, [handle] {
                                     if (Tutorial* t = handle.Get()) t->CloseClicked();
                                   });
  ui::PlaceAt(close.Object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {600.f, 230.f}, {110.f, 110.f});
  close.Object().Get<Image>()->color = Color::FromBytes(0xe8, 0x41, 0x3c);
  Image& cross = ui::CreateImage(close.Object(), "Icon", "hud/close", {}, {70.f, 70.f});
  cross.raycastTarget = false;
  close.Object().SetActive(false);

  // The arrow: its object is the tip, the picture stands above it, so turning turns about the tip.
  SceneObject& arrow = ui::CreateRect(root, "TutoArrow", {}, {0.f, 0.f});
  Image& picture = ui::CreateImage(arrow, "Picture", "tutorial/arrow", {0.f, 70.f}, {105.f, 140.f});
  picture.raycastTarget = false;
  arrow.SetActive(false);

  tutorial.tutoMask = mask.Object().Handle();
  tutorial.tutoNextButton = next.Object().Handle();
  tutorial.tutoCloseButton = close.Object().Handle();
  tutorial.tutoArrow = arrow.Handle();
}
