/*
 * Lends the runtime's render system a headless device while the camera lives and advances the game
 * one frame per picture; the runtime must outlive the camera.
 */
#include "scenes/AutoplayCamera.h"

#include "core/Runtime.h"
#include "render/RenderSystem.h"
#include "render/Screen.h"
#include "render/SdlRenderDevice.h"

std::unique_ptr<AutoplayCamera> AutoplayCamera::Open(Runtime& runtime, int width, int height) {
  auto device = SdlRenderDevice::CreateHeadless(width, height);
  if (!device) return nullptr;
  return std::unique_ptr<AutoplayCamera>(new AutoplayCamera(runtime, std::move(device)));
}

AutoplayCamera::AutoplayCamera(Runtime& runtime, std::unique_ptr<SdlRenderDevice> device)
    : runtime_(runtime), device_(std::move(device)) {
  runtime_.GetOrAddSystem<RenderSystem>().SetDevice(device_.get());
  // Each axis falls back separately: an output of 0 by 600 gives a 1280 by 600 screen.
  Screen::SetSize(device_->OutputSize().x > 0 ? static_cast<int>(device_->OutputSize().x) : 1280,
                  device_->OutputSize().y > 0 ? static_cast<int>(device_->OutputSize().y) : 720);
}

AutoplayCamera::~AutoplayCamera() {
  // The render system was given a raw pointer, so it is cleared before device_ is freed after this
  // body.
  runtime_.GetOrAddSystem<RenderSystem>().SetDevice(nullptr);
  Screen::Reset();
}

bool AutoplayCamera::Take(Runtime& runtime, const std::string& file) {
  runtime.Step();  // the frame after the last one is the picture
  return device_->SaveScreenshot(file);
}
