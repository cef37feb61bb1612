/*
 * Makes the render target on the first `Acquire` for a device and reuses it until another device
 * asks.
 */
#include "render/RenderTexture.h"

#include <algorithm>

RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {}

RenderTarget* RenderTexture::Acquire(RenderDevice& device, bool opaque) {
  if (!target_ || device_ != &device) {
    target_ = device.CreateTarget(width_, height_, opaque);
    device_ = &device;
  }
  return target_.get();
}
