#include "player/MinimapBuilder.h"

#include <algorithm>
#include <memory>

#include "common/LevelLayers.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "physics/LayerMask.h"
#include "player/MinimapController.h"
#include "render/Camera.h"
#include "render/RenderTexture.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RawImage.h"
#include "ui/UIFactory.h"
#include "ui/UIRect.h"

namespace {
// The largest picture on the 1920 x 1080 canvas; the map's shape decides the other side.
constexpr float kMaxWidth = 300.f;
constexpr float kMaxHeight = 220.f;
constexpr float kFrame = 16.f;  // the outline's width around the picture
constexpr Vec2 kUnderCounters{16.f, -196.f};

// Screen pixels per canvas unit where the map is shown.
float ShownScale(const SceneObject& hud) {
  Canvas* canvas = hud.GetInParent<Canvas>();
  return canvas != nullptr ? canvas->RootCanvas().ScaleFactor() : 1.f;
}
}  // namespace

SceneObject& MinimapBuilder::Build(Runtime& rt, SceneObject& hud, Vec2 mapSize) {
  const Vec2 map{std::max(mapSize.x, 1.f), std::max(mapSize.y, 1.f)};
  const float scale = std::min(kMaxWidth / map.x, kMaxHeight / map.y);
  const Vec2 shown{map.x * scale, map.y * scale};

  // The camera: the whole map, drawn small; the ground (default layer) and the marks only, so
  // people, cars and the buildings' own pictures stay off the map.
  SceneObject& cameraObject = rt.CreateObject("MinimapCamera");
  cameraObject.GetTransform().SetPosition(map * 0.5f);
  cameraObject.GetTransform().SetZ(-10.f);
  auto& camera = cameraObject.Add<Camera>();
  camera.orthographicSize = map.y * 0.5f;
  // The picture has the pixels it is shown at on this screen, so it is copied as it is instead
  // of being shrunk every frame (cut toward zero, as the drawing cuts the shown size).
  const float pixels = std::max(ShownScale(hud), 0.25f);
  const int height = std::max(16, static_cast<int>(shown.y * pixels));
  const int width = std::max(16, static_cast<int>(shown.x * pixels));
  camera.targetTexture = std::make_shared<RenderTexture>(width, height);
  camera.backgroundColor = Color::FromBytes(60, 66, 78);
  camera.cullingMask = LayerMask::Of({0, LevelLayers::kMinimap, LevelLayers::kWalls}).Value();

  const Vec2 outer{shown.x + 2.f * kFrame, shown.y + 2.f * kFrame};
  SceneObject& root = ui::CreateRect(hud, "Minimap", {}, outer);
  UIRect& rect = *ui::RectOf(root);
  rect.anchorMin = rect.anchorMax = {0.f, 1.f};
  rect.pivot = {0.f, 1.f};
  rect.SetAnchoredPosition(kUnderCounters);

  SceneObject& pictureObject = ui::CreateRect(root, "MinimapPicture", {}, shown);
  auto& picture = pictureObject.Add<RawImage>();
  picture.renderTexture = camera.targetTexture;
  picture.raycastTarget = false;
  Image& outline = ui::CreateImage(root, "MinimapOutline", "minimap/frame", {}, outer);
  outline.type = ImageType::Sliced;
  outline.border = {24.f, 24.f, 24.f, 24.f};
  outline.raycastTarget = false;

  auto& controller = root.Add<MinimapController>();
  controller.minimap = picture.HandleAs<RawImage>();
  controller.minimapOutline = outline.HandleAs<Image>();
  return root;
}
