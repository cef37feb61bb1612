#pragma once

#include <memory>
#include <string>

class Runtime;
class SdlRenderDevice;

// Draws an autoplay run headless so that a moment of it can be saved as a picture: a software
// render device of the given size, the screen of that size for the interface's layout.
class AutoplayCamera {
 public:
  static std::unique_ptr<AutoplayCamera> Open(Runtime& runtime, int width, int height);
  ~AutoplayCamera();
  AutoplayCamera(const AutoplayCamera&) = delete;
  AutoplayCamera& operator=(const AutoplayCamera&) = delete;

  // Runs one more frame (the picture) and writes it; false when it cannot be written.
  bool Take(Runtime& runtime, const std::string& file);

 private:
  AutoplayCamera(Runtime& runtime, std::unique_ptr<SdlRenderDevice> device);
  Runtime& runtime_;
  std::unique_ptr<SdlRenderDevice> device_;
};
