/*
 * Builds the building panel's object tree in code and wraps it as a template, so each run of the
 * template makes a fresh panel. A zero-sized root carries the controller, and one content child
 * holds the card, title, rows and faces, so everything visible can slide as one piece while the
 * root stays put. The two local helpers lay out the heart and icon rows. The controller is handed
 * data and sprite names here but no widget references, so the object names are part of what the
 * panel promises.
 */
#include "structures/StructureInfoPanel.h"

#include <string>

#include "core/SceneObject.h"
#include "structures/StructureInfoController.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/TextLabel.h"
#include "ui/UIFactory.h"
#include "ui/UIRect.h"

namespace {

constexpr Color kInk = Color::FromBytes(0x2b, 0x22, 0x33);
constexpr Color kCream = Color::FromBytes(0xff, 0xf4, 0xdc);
constexpr Vec2 kContentSize{560.f, 330.f};
// 35 hearts of 15 units make 525, and the left margin of 24 brings the row to 549 of the card's
// 560, so a larger heart would run over the edge.
constexpr float kHeart = 15.f;  // 35 hearts fill the row

// A row of hearts as a slider whose filled part is a tiled image: `value` hearts of 35 show.
Slider& HeartRow(SceneObject& parent, const char* name, const char* sprite, float y) {
  SceneObject& row = ui::CreateRect(parent, name);
  ui::PlaceAt(row, {0.f, 1.f}, {0.f, 1.f}, {24.f, y},
              {kHeart * StructureInfoController::kFullRowHearts, kHeart});
  SceneObject& area = ui::CreateRect(row, "FillArea");
  ui::RectOf(area)->Stretch();
  Image& fill = ui::CreateImage(area, "Fill", sprite, {}, {});
  ui::RectOf(fill.Object())->Stretch();
  // Tiling repeats the heart at a fixed size, so a shorter fill shows fewer hearts instead of
  // squeezed ones: a value of 12 fills 12/35 of 525, which is 180 units or 12 hearts.
  fill.type = ImageType::Tiled;
  fill.tileSize = {kHeart, kHeart};
  fill.raycastTarget = false;
  auto& slider = row.Add<Slider>();
  slider.minValue = 0.f;
  slider.maxValue = StructureInfoController::kFullRowHearts;
  // Whole values keep the fill's edge on a tile boundary, so no heart is cut in half.
  slider.wholeNumbers = true;
  slider.interactable = false;
  slider.fillRect = ui::RectOf(fill.Object())->HandleAs<UIRect>();
  slider.SetValue(0.f);
  return slider;
}

void IconRow(SceneObject& parent, const char* name, const char* captionKey, const char* sprite,
             float y) {
  TextLabel& caption =
      ui::CreateText(parent, std::string(name) + "Label", "", {}, {200.f, 44.f}, 28.f);
  caption.SetLocalizationKey(captionKey);
  caption.color = kInk;
  caption.alignment = TextAlignment::Left;
  // The caption and its icons both pivot on their vertical middle, so the same `y` lines them up
  // despite their different contents.
  ui::PlaceAt(caption.Object(), {0.f, 1.f}, {0.f, 0.5f}, {24.f, y}, {200.f, 44.f});
  SceneObject& row = ui::CreateRect(parent, name);
  ui::PlaceAt(row, {0.f, 1.f}, {0.f, 0.5f}, {230.f, y}, {5.f * 48.f, 44.f});
  for (int i = 0; i < StructureInfoController::kIcons; ++i) {
    Image& icon = ui::CreateImage(row, "Icon" + std::to_string(i), sprite, {}, {42.f, 42.f});
    icon.raycastTarget = false;
    ui::PlaceAt(icon.Object(), {0.f, 0.5f}, {0.f, 0.5f}, {48.f * static_cast<float>(i), 0.f},
                {42.f, 42.f});
  }
}

}  // namespace

Template StructureInfoPanelTemplate(const EntityManagerSheet& entityData) {
  // The sheet is captured by value, so the template still works after the caller's sheet is gone.
  return [entityData](Runtime& rt) -> SceneObject& {
    SceneObject& panel = rt.CreateObject("StructureInfoPanel");
    panel.Add<UIRect>().SetSize({0.f, 0.f});

    SceneObject& content = rt.CreateObject("StructureInfo", &panel);
    content.Add<UIRect>().SetSize(kContentSize);
    Image& card = ui::CreateImage(content, "Card", "ui/widgets/panel", {}, kContentSize, kCream);
    card.type = ImageType::Sliced;
    card.border = {30.f, 30.f, 30.f, 30.f};
    card.raycastTarget = false;
    ui::RectOf(card.Object())->Stretch();

    TextLabel& title = ui::CreateText(content, "Title", "", {}, {500.f, 56.f}, 40.f);
    title.color = kInk;
    title.alignment = TextAlignment::Left;
    ui::PlaceAt(title.Object(), {0.f, 1.f}, {0.f, 1.f}, {24.f, -14.f}, {500.f, 56.f});

    HeartRow(content, "HealthBar", "infopanel/heart_empty", -78.f);
    // It shares the empty row's position and size exactly, so each lost heart uncovers the empty
    // one beneath it.
    HeartRow(content, "CurrentHealth", "ui/widgets/heart", -78.f);
    IconRow(content, "Camouflage", "infopanel.noticed", "infopanel/eye", -128.f);
    IconRow(content, "Magnet", "infopanel.draws", "infopanel/magnet", -178.f);

    SceneObject& people = ui::CreateRect(content, "Population");
    ui::PlaceAt(people, {0.f, 1.f}, {0.f, 1.f}, {24.f, -210.f}, {9.f * 56.f, 2.f * 50.f});
    for (int k = 0; k < StructureInfoController::kFaces; ++k) {
      Image& face = ui::CreateImage(people, "Face" + std::to_string(k), "infopanel/face_faded", {},
                                    {44.f, 44.f});
      face.preserveAspect = true;
      face.raycastTarget = false;
      ui::PlaceAt(face.Object(), {0.f, 1.f}, {0.f, 1.f},
                  {56.f * static_cast<float>(k % 9), -50.f * static_cast<float>(k / 9)},
                  {44.f, 44.f});
    }

    auto& controller = panel.Add<StructureInfoController>();
    controller.entityManager = entityData;
    // The faded and normal sprite names repeat those the images were built with, so a renamed
    // sprite has to change in both places.
    controller.assetsManager.crowdFaded = "infopanel/face_faded";
    controller.assetsManager.camouflageIcon = "infopanel/eye";
    controller.assetsManager.camouflageIconFaded = "infopanel/eye_faded";
    controller.assetsManager.attractIcon = "infopanel/magnet";
    controller.assetsManager.attractIconFaded = "infopanel/magnet_faded";
    return panel;
  };
}
