#pragma once

#include <cstdint>
#include <memory>

#include "render/RenderDevice.h"

// A picture that a camera draws into and the UI shows (the minimap, the large map, the wanted
// target's photo). Shared by the camera that fills it and the raw images that show it.
//
// The device texture behind it is made when a camera first draws into it on a device; headless
// runs without a device keep the description only, and `Texture()` stays nullptr. The picture
// stays as last drawn while its camera is off.
class RenderTexture {
 public:
  RenderTexture(int width, int height);
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  // The texture to show, or nullptr before anything has been drawn into it. A new device makes a
  // new texture: holders ask again each frame rather than keep it.
  [[nodiscard]] RenderTarget* Texture() const { return target_.get(); }
  [[nodiscard]] std::shared_ptr<RenderTarget> SharedTexture() const { return target_; }
  // How many times a camera has drawn into it.
  [[nodiscard]] std::uint64_t DrawCount() const { return drawCount_; }

  // The render target on `device`, made on first use (the RenderSystem calls this); `opaque` when
  // the camera filling it clears it to an opaque colour.
  RenderTarget* Acquire(RenderDevice& device, bool opaque = false);
  void MarkDrawn() { ++drawCount_; }

 private:
  int width_;
  int height_;
  RenderDevice* device_ = nullptr;
  std::shared_ptr<RenderTarget> target_;
  std::uint64_t drawCount_ = 0;
};
