#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/EngineSystem.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "ui/UINode.h"

class Runtime;
class RenderDevice;
class Texture;
class Selectable;
class FontLibrary;
class Canvas;

// Turns a sprite's asset name into a texture (the asset cache of the render layer).
using SpriteResolver = std::function<std::shared_ptr<const Texture>(const std::string&)>;

// Lays out, draws and feeds input to every canvas of the runtime.
//
// Each frame, after the timed sequences (the after-update stage): the layout pass places every
// canvas on the screen, then the primary pointer is handled (a press goes to the topmost widget
// under it, input masks and graphics stop it from reaching what lies underneath; drags and the
// release go to the pressed widget), then every joystick reports its direction. Draw() lays out
// again (LateUpdate may have moved things) and draws the canvases in sorting order over the
// world.
//
// Coordinates: UI world positions are screen pixels with the origin at the bottom-left, y up.
// The pointer (Input) and the render device count from the top-left, y down; ToUI and ToDevice
// convert.
class UISystem : public EngineSystem {
 public:
  explicit UISystem(Runtime& runtime);
  ~UISystem() override;

  // The UI system of the runtime, created on first use.
  static UISystem& Of(Runtime& runtime);

  // Screen size in pixels: taken from the render device at every Draw; headless runs and tests
  // may set it (1920 x 1080 until then).
  [[nodiscard]] Vec2 ScreenSize() const { return screen_; }
  void SetScreenSize(Vec2 pixels);

  [[nodiscard]] Vec2 ToUI(Vec2 devicePoint) const {
    return {devicePoint.x, screen_.y - devicePoint.y};
  }
  [[nodiscard]] Vec2 ToDevice(Vec2 uiPoint) const { return {uiPoint.x, screen_.y - uiPoint.y}; }

  void AfterUpdate(float deltaTime) override;
  void SceneUnloaded() override;
  // Draws every canvas over what the device shows now.
  void Draw(RenderDevice& device);

  // Layout of all canvases in drawing order (done by AfterUpdate and Draw; tests may call it).
  void Layout();
  [[nodiscard]] const std::vector<UINode>& Nodes() const { return nodes_; }
  // The widget a press at this device point (top-left origin) would reach, or nullptr when it
  // would reach nothing or something that is not usable, or is blocked by a mask or a graphic.
  [[nodiscard]] Selectable* WidgetAt(Vec2 devicePoint);
  // Whether anything of the UI (a graphic, a mask, a widget) catches a press at this point, so
  // that the world underneath should not react to it.
  [[nodiscard]] bool IsPointerOverUI(Vec2 devicePoint);
  // The widget holding the pointer now, if any.
  [[nodiscard]] Selectable* PressedWidget() const { return pressed_.Get(); }

  // Canvases tell the system when they start and stop drawing.
  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);

  void SetSpriteResolver(SpriteResolver resolver) { spriteResolver_ = std::move(resolver); }
  [[nodiscard]] std::shared_ptr<const Texture> ResolveSprite(const std::string& name);
  [[nodiscard]] FontLibrary& Fonts();

 private:
  struct Hit {
    const UINode* node = nullptr;
    Selectable* widget = nullptr;
  };
  [[nodiscard]] Hit HitTest(Vec2 uiPoint);
  void HandlePointer();
  void CancelPress();
  void LayoutLayer(Canvas& canvas);
  void Visit(SceneObject& object, const UIMatrix& parentMatrix, std::optional<Rect> clip,
             Color tint, Canvas& layer, float pixelsPerUnit, bool isLayerRoot);

  Runtime& runtime_;
  Vec2 screen_{1920.f, 1080.f};
  std::vector<UINode> nodes_;
  std::vector<std::pair<Ref<Canvas>, long>> canvases_;
  long registrations_ = 0;
  Ref<Selectable> pressed_;
  Vec2 pressPosition_{};
  Vec2 lastPointer_{};
  SpriteResolver spriteResolver_;
  std::unordered_set<std::string> reportedSprites_;
};
