#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/EngineSystem.h"
#include "render/RenderDevice.h"

class Camera;
class Renderer;
class Runtime;
class SceneObject;

// The frame's render stage (after LateUpdate): draws the world through every active camera, then
// the overlays (the UI) on top, onto the render device. Without a device (headless runs that take
// no picture) it draws nothing and costs nothing; the scene and its renderers keep their state.
//
// Order within the stage:
//   1. Cameras with a target texture, by depth: each clears its texture to its background colour
//      and draws the renderers it sees.
//   2. Screen cameras, by depth, the same way onto the screen (black when there is none); none
//      while an overlay covers the whole screen (SetScreenCover).
//   3. Overlays, by their order (lower first), onto the screen.
// Renderers draw by sorting order, then creation order (see Renderer).
//
// Presenting the picture (and taking a screenshot) is the window's job after the frame.
class RenderSystem final : public EngineSystem {
 public:
  using Overlay = std::function<void(RenderDevice&)>;
  using OverlayId = std::uint64_t;

  explicit RenderSystem(Runtime& runtime);
  ~RenderSystem() override;

  // The device to draw on (nullptr: none). Also gives the asset cache this device for textures.
  void SetDevice(RenderDevice* device);
  [[nodiscard]] RenderDevice* Device() const { return device_; }
  // While off, the render stage draws nothing but keeps the device and the textures made on it,
  // so a tool can run the frame's updates and then time the drawing apart (Render()).
  void SetStageDrawing(bool on) { stageDrawing_ = on; }

  // Drawn each frame after the world, onto the screen, in increasing `order`; equal orders in the
  // order added. The UI canvases draw through this.
  OverlayId AddOverlay(Overlay overlay, int order = 0);
  void RemoveOverlay(OverlayId id);
  // Asked once a frame before the screen cameras draw: whether the overlays will cover the whole
  // screen with opaque pictures (the UI's start screen), so that nothing a screen camera drew
  // would show. The screen cameras are then not drawn; cameras into textures still are.
  using ScreenCover = std::function<bool()>;
  void SetScreenCover(ScreenCover cover) { screenCover_ = std::move(cover); }

  // The frame's render stage (skipped while SetStageDrawing(false)).
  void Render() override;
  // Draws the frame now: what the render stage does.
  void Draw();
  // Draws the world through one camera now (what the render stage does for each camera).
  void RenderCamera(Camera& camera);

  // Renderers and cameras join while enabled (they call these themselves).
  std::weak_ptr<void> AddRenderer(Renderer& renderer);
  void RemoveRenderer(Renderer& renderer);
  std::weak_ptr<void> AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);

  [[nodiscard]] const std::vector<Camera*>& Cameras() const { return cameras_; }
  [[nodiscard]] std::size_t RendererCount() const { return renderers_.size(); }
  // Renderers drawn by the last frame, over all cameras (to check culling).
  [[nodiscard]] std::size_t LastDrawCount() const { return lastDrawCount_; }

 private:
  struct OverlayEntry {
    OverlayId id;
    int order;
    Overlay draw;
  };

  Runtime& runtime_;
  RenderDevice* device_ = nullptr;
  bool stageDrawing_ = true;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);  // renderers hold it weakly
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<OverlayEntry> overlays_;
  ScreenCover screenCover_;
  OverlayId nextOverlay_ = 1;
  // Every renderer with its object, kept until one joins or leaves; each Draw() reads its layer
  // and (once a camera has asked) world bounds again, once for all cameras: the level's cameras
  // (the view, the minimap, the target's photo) look at the same renderers, which do not move
  // while the frame is drawn. The objects are read here in turn, a few ahead of need: thousands
  // of renderers and their transforms lie all over memory.
  struct Candidate {
    Renderer* renderer;
    const SceneObject* object;
    std::uint64_t measure;  // the measure_ its layer and bounds are of
    int layer;
    bool measured;  // bounds
    Rect bounds;
  };
  // A renderer to draw with its place in the drawing order, so that sorting reads no renderer.
  struct Drawn {
    int order;
    std::uint64_t sequence;
    Renderer* renderer;
  };
  std::vector<Candidate> candidates_;
  bool candidatesStale_ = true;  // a renderer joined or left since candidates_ was made
  std::uint64_t measure_ = 0;    // changes for each Draw(), and for each RenderCamera() outside one
  std::vector<Drawn> drawList_;
  bool drawing_ = false;      // inside Draw()
  std::uint64_t frames_ = 0;  // Draw() calls so far
  std::size_t lastDrawCount_ = 0;
};
