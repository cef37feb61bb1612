#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EngineSystem.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "platform/Input.h"
#include "ui/UINode.h"

class Runtime;
class RenderDevice;
class Texture;
class Selectable;
class UIRect;
class FontLibrary;
class Canvas;
class Sprite;
class Camera;
struct CameraView;

// Turns a sprite into a texture for about `pixelSize` pixels on its longer side. The default is
// the asset cache (Assets::GetTexture); tests may draw with their own pictures.
using SpriteResolver = std::function<std::shared_ptr<const Texture>(const Sprite&, int pixelSize)>;

// Lays out, draws and feeds input to every canvas of the runtime.
//
// Each frame, after the timed sequences (the after-update stage): the layout pass places every
// canvas on the screen, then every pointer is handled (a press goes to the topmost widget under
// it, input masks and graphics stop it from reaching what lies underneath; drags and the release
// go to the pressed widget), then every joystick reports its direction. Each finger is its own
// pointer: a thumb on the joystick and another finger on a button work at once, and a widget
// held by one finger ignores the others until it is let go. In the render
// stage the render system calls Draw() as its overlay, after the world: it lays out again
// (LateUpdate may have moved things) and draws the canvases in sorting order.
//
// Coordinates: UI world positions are screen pixels with the origin at the bottom-left and y up,
// so a UI object's world y grows towards the top of the screen (as canvas-local y does). The
// pointer (Input), the render device and Camera::WorldToScreenPoint count from the top-left with
// y down; ToUI and ToDevice convert (for example, placing a UI object over a building:
// transform.SetPosition(ui.ToUI(camera.WorldToScreenPoint(building)))).
class UISystem : public EngineSystem {
 public:
  explicit UISystem(Runtime& runtime);
  ~UISystem() override;

  // The UI system of the runtime, created on first use.
  static UISystem& Of(Runtime& runtime);

  // Screen size in device pixels (the platform's Screen, which the window and the render system
  // keep up to date; tests may set it here).
  [[nodiscard]] static Vec2 ScreenSize();
  static void SetScreenSize(Vec2 pixels);

  [[nodiscard]] static Vec2 ToUI(Vec2 devicePoint);
  [[nodiscard]] static Vec2 ToDevice(Vec2 uiPoint);
  // Where `camera` shows a world point, as a UI world position (for a panel over a building).
  [[nodiscard]] static Vec2 WorldToUI(const Camera& camera, Vec2 world);

  void AfterUpdate(float deltaTime) override;
  void SceneUnloaded() override;
  // Draws every canvas over what the device shows now. Whatever lies under an opaque flat
  // backdrop over the whole screen (a start screen) is not drawn: it could not be seen.
  void Draw(RenderDevice& device);
  // Lays the canvases out as they will be drawn this frame and says whether an opaque flat
  // backdrop covers the whole screen, so that the world under it need not be drawn (the render
  // stage asks this before its screen cameras draw; Draw then uses this layout).
  [[nodiscard]] bool CoversScreen();
  // Draws the UI tree of `root` in the world as one camera sees it (WorldCanvas does this):
  // local values are canvas units, `unitsPerWorldUnit` of them to a world unit.
  void DrawInWorld(SceneObject& root, float unitsPerWorldUnit, RenderDevice& device,
                   const CameraView& view);

  // Layout of all canvases in drawing order (done by AfterUpdate and Draw; tests may call it).
  void Layout();
  [[nodiscard]] const std::vector<UINode>& Nodes() const { return nodes_; }
  // The widget a press at this device point (top-left origin) would reach, or nullptr when it
  // would reach nothing or something that is not usable, or is blocked by a mask or a graphic.
  [[nodiscard]] Selectable* WidgetAt(Vec2 devicePoint);
  // Whether anything of the UI (a graphic, a mask, a widget) catches a press at this point, so
  // that the world underneath should not react to it.
  [[nodiscard]] bool IsPointerOverUI(Vec2 devicePoint);
  // The widget the primary pointer holds now, if any.
  [[nodiscard]] Selectable* PressedWidget() const;
  // The widget a pointer (Input's id) holds now, if any.
  [[nodiscard]] Selectable* PressedWidget(PointerId pointer) const;

  // Canvases tell the system when they start and stop drawing.
  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);

  void SetSpriteResolver(SpriteResolver resolver) { spriteResolver_ = std::move(resolver); }
  [[nodiscard]] std::shared_ptr<const Texture> ResolveSprite(const Sprite& sprite, int pixelSize);
  // The sprite rasterised to exactly `width` x `height` pixels (Assets::GetTextureAtSize).
  [[nodiscard]] std::shared_ptr<const Texture> ResolveSpriteAtSize(const Sprite& sprite, int width,
                                                                   int height);
  // The sprite's own size in pixels (its picture's size; a flat image's is 0 x 0).
  [[nodiscard]] Vec2 SpriteSize(const Sprite& sprite);
  [[nodiscard]] FontLibrary& Fonts();

 private:
  struct Hit {
    const UINode* node = nullptr;
    Selectable* widget = nullptr;
  };
  [[nodiscard]] Hit HitTest(Vec2 uiPoint);
  struct Press {
    PointerId pointer = 0;
    Ref<Selectable> widget;
    Vec2 pressPosition{};
    Vec2 last{};
  };
  void HandlePointers();
  void HandlePointer(const Pointer& pointer);
  void EndPress(std::size_t index, const Pointer* pointer);
  void LayoutLayer(Canvas& canvas);
  struct Placement {
    UIMatrix matrix;     // as drawn
    UIMatrix hitMatrix;  // as hit
    std::optional<Rect> clip;
    Color tint = Color::White();
  };
  static Placement Place(SceneObject& object, const Placement& parent);
  static Placement Place(SceneObject& object, const Placement& parent, UIRect* rect);
  void Visit(SceneObject& object, const Placement& parent, Canvas* layer, float pixelsPerUnit,
             bool isLayerRoot, bool placed, std::vector<UINode>& out);
  void DrawNodes(RenderDevice& device, Vec2 outputSize, const std::vector<UINode>& nodes,
                 std::size_t first = 0);
  // The layout for drawing: which node the drawing starts at (an opaque backdrop) and whether
  // one covers the screen.
  void Prepare();

  Runtime& runtime_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // the render overlay holds it weakly
  std::vector<UINode> nodes_;
  // Prepare()'s answer, good for the frame it was made in until Draw uses it.
  std::size_t firstShown_ = 0;
  bool covered_ = false;
  bool prepared_ = false;
  long preparedFrame_ = -1;
  std::vector<std::pair<Ref<Canvas>, long>> canvases_;
  long registrations_ = 0;
  // One press per pointer that holds a widget; a widget is held by one pointer at a time.
  std::vector<Press> presses_;
  SpriteResolver spriteResolver_;
};
