#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "assets/Texture.h"
#include "core/Math.h"

// A texture that can be drawn into (a camera's render target, the minimap, the target photo).
class RenderTarget : public Texture {};

enum class BlendMode { Alpha, Additive };

// What a drawn texture quad looks like. Coordinates are in pixels of the current target, origin
// top-left, y down.
struct TextureQuad {
  const Texture* texture = nullptr;
  std::optional<Rect> source;  // pixels of the texture; whole texture when empty
  Rect destination;            // pixels of the target
  float angleDegrees = 0.f;    // clockwise on screen, about `pivot`
  Vec2 pivot{0.5f, 0.5f};      // 0..1 of the destination rectangle
  Color tint = Color::White();
  bool flipX = false;
  bool flipY = false;
  BlendMode blend = BlendMode::Alpha;
};

// The low-level 2D drawing interface of the engine: the SDL2 renderer in a window, a software
// renderer on a surface when headless. Every drawing component goes through it, so the same
// scene draws the same picture with or without a window.
class RenderDevice : public TextureFactory {
 public:
  [[nodiscard]] virtual Vec2 OutputSize() const = 0;  // pixels of the current target
  virtual void Clear(Color color) = 0;
  virtual void DrawTexture(const TextureQuad& quad) = 0;
  virtual void FillRect(Rect pixels, Color color) = 0;
  virtual void DrawLine(Vec2 from, Vec2 to, float width, Color color) = 0;
  // A filled convex polygon of up to 64 points (radial fills, shapes).
  virtual void FillConvexPolygon(const Vec2* points, int count, Color color) = 0;
  virtual void SetClip(std::optional<Rect> pixels) = 0;

  // Draw into `target` until it is set back to nullptr (the screen).
  virtual void SetTarget(RenderTarget* target) = 0;
  // `opaque`: whoever draws into it covers it with an opaque colour first (a camera that clears
  // to one), so it needs no alpha of its own and is blended onto faster.
  virtual std::unique_ptr<RenderTarget> CreateTarget(int width, int height,
                                                     bool opaque = false) = 0;
  // (CreateTexture, from TextureFactory: textures from RGBA8 pixels.)

  // Writes what the screen (or headless surface) shows now to a PNG file; false on failure.
  virtual bool SaveScreenshot(const std::string& path) = 0;
  // The end of a drawn frame (the render stage calls it): what the device keeps from frame to
  // frame for speed is aged.
  virtual void EndFrame() {}
};
