#pragma once

#include <cstdint>
#include <memory>

#include "core/Component.h"
#include "core/Math.h"
#include "render/RenderDevice.h"

struct CameraView;
class RenderSystem;

// Something drawn in the world by the cameras: sprites, lines, particle effects. All of them
// share one sorting order: lower orders draw first (further back); equal orders draw in the order
// the renderers were created, so a scene draws the same way every frame.
//
// A renderer is drawn while it is active and enabled; it joins the runtime's RenderSystem when
// enabled and leaves it when disabled. Subclasses that override OnEnable/OnDisable call these.
class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  int sortingOrder = 0;

  void OnEnable() override;
  void OnDisable() override;

  // Where the renderer may draw, in world units; cameras skip renderers outside their view.
  [[nodiscard]] virtual Rect WorldBounds() const = 0;
  virtual void Draw(RenderDevice& device, const CameraView& view) = 0;

  // Creation order of the renderer, the tie-break of equal sorting orders.
  [[nodiscard]] std::uint64_t Sequence() const { return sequence_; }

 private:
  friend class RenderSystem;
  std::uint64_t sequence_;
  std::size_t slot_ = 0;  // place in the RenderSystem's list while registered
  RenderSystem* system_ = nullptr;
  std::weak_ptr<void> registry_;  // the RenderSystem list this renderer is in, while enabled
};
