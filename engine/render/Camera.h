#pragma once

#include <cstdint>
#include <memory>

#include "core/Component.h"
#include "core/Math.h"
#include "render/CameraView.h"
#include "render/RenderTexture.h"

class RenderSystem;

// An orthographic camera looking down on the world from its object's position and rotation.
//
// It draws onto the screen, or into `targetTexture` when set (a UI raw image shows that). Cameras
// that draw into textures draw first, then the screen cameras; among each, lower `depth` first.
// Only objects whose layer is in `cullingMask` are drawn.
//
// Screen points are pixels of the camera's output (the screen, or its target texture) with the
// origin at the top-left corner and y down, the same as the pointer position and the UI.
class Camera final : public Component {
 public:
  float orthographicSize = 5.f;  // world units from the view's centre to its top edge
  Color backgroundColor = Color::FromBytes(49, 77, 121);
  bool clearBackground = true;
  std::uint32_t cullingMask = 0xFFFFFFFFu;
  float depth = 0.f;
  Rect viewport{0.f, 0.f, 1.f, 1.f};  // fraction of the output, from its top-left corner
  std::shared_ptr<RenderTexture> targetTexture;

  [[nodiscard]] Vec2 WorldToScreenPoint(Vec2 world) const;
  [[nodiscard]] Vec2 ScreenToWorldPoint(Vec2 screen) const;
  // Pixels of the output: the screen's size, or the target texture's.
  [[nodiscard]] Vec2 OutputSize() const;
  [[nodiscard]] float Aspect() const;
  [[nodiscard]] CameraView View() const;
  [[nodiscard]] bool SeesLayer(int layer) const {
    return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u;
  }

  // The scene's main camera: the first active camera tagged "MainCamera", else the first active
  // camera that draws onto the screen; nullptr when there is none.
  [[nodiscard]] static Camera* Main();

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

 private:
  friend class RenderSystem;
  std::uint64_t drawnAt_ = 0;  // the render system's frame of its last picture (0: none yet)
  RenderSystem* system_ = nullptr;
  std::weak_ptr<void> registry_;
};
