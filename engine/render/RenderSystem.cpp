#include "render/RenderSystem.h"

#include <algorithm>

#include "assets/Assets.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "render/Camera.h"
#include "render/Renderer.h"
#include "render/Screen.h"

namespace {
// Touching edges count, so a flat box is still drawn: a line of height 0 at y = 5 passes against a
// view from y = 0 to 10.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
         b.y <= a.y + a.height;
}

bool FullViewport(const Rect& v) {
  return v.x <= 0.f && v.y <= 0.f && v.width >= 1.f && v.height >= 1.f;
}
}  // namespace

RenderSystem::RenderSystem(Runtime& runtime)
    : EngineSystem(SystemPlace::Rendering), runtime_(runtime) {}

RenderSystem::~RenderSystem() {
  // Another device may have been given to the cache since; that one is left in place.
  if (device_ != nullptr && Assets::Get().Device() == device_) Assets::Get().SetDevice(nullptr);
}

void RenderSystem::SetDevice(RenderDevice* device) {
  device_ = device;
  Assets::Get().SetDevice(device);
  if (device_ != nullptr) {
    // `OutputSize` measures the current target, so the screen is selected first.
    device_->SetTarget(nullptr);
    const Vec2 size = device_->OutputSize();
    Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
  }
}

RenderSystem::OverlayId RenderSystem::AddOverlay(Overlay overlay, int order) {
  const OverlayId id = nextOverlay_++;
  OverlayEntry entry{id, order, std::move(overlay)};
  // After every overlay of a lower or equal order: equal orders keep the order they were added.
  const auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                                   [](int o, const OverlayEntry& e) { return o < e.order; });
  overlays_.insert(at, std::move(entry));
  return id;
}

void RenderSystem::RemoveOverlay(OverlayId id) {
  std::erase_if(overlays_, [id](const OverlayEntry& e) { return e.id == id; });
}

std::weak_ptr<void> RenderSystem::AddRenderer(Renderer& renderer) {
  // Crowds come and go by the thousand: joining and leaving cost the same at any size. The list's
  // order does not matter, drawing sorts it.
  if (renderer.slot_ < renderers_.size() && renderers_[renderer.slot_] == &renderer) return token_;
  renderer.slot_ = renderers_.size();
  renderers_.push_back(&renderer);
  candidatesStale_ = true;
  return token_;
}

void RenderSystem::RemoveRenderer(Renderer& renderer) {
  const std::size_t slot = renderer.slot_;
  if (slot >= renderers_.size() || renderers_[slot] != &renderer) return;
  renderers_[slot] = renderers_.back();
  renderers_[slot]->slot_ = slot;
  renderers_.pop_back();
  candidatesStale_ = true;
}

std::weak_ptr<void> RenderSystem::AddCamera(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) {
    cameras_.push_back(&camera);
  }
  return token_;
}

void RenderSystem::RemoveCamera(Camera& camera) {
  std::erase(cameras_, &camera);
}

void RenderSystem::Render() {
  if (stageDrawing_) Draw();
}

void RenderSystem::Draw() {
  lastDrawCount_ = 0;
  if (device_ == nullptr) return;
  drawing_ = true;
  ++measure_;
  ++frames_;
  Assets::Get().BeginFrame();
  device_->SetTarget(nullptr);
  const Vec2 size = device_->OutputSize();
  Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));

  std::vector<Camera*> order = cameras_;
  std::stable_sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) {
    const bool aTexture = a->targetTexture != nullptr;
    const bool bTexture = b->targetTexture != nullptr;
    if (aTexture != bTexture) return aTexture;
    return a->depth < b->depth;
  });

  // 1. Cameras that draw into textures, so the UI shows this frame's pictures.
  const bool covered = screenCover_ && screenCover_();
  bool screenCleared = covered;
  for (Camera* camera : order) {
    if (camera->targetTexture) {
      RenderCamera(*camera);
      continue;
    }
    if (covered) continue;
    // 2. Screen cameras; the first full-screen clear makes a black clear unnecessary.
    if (!screenCleared && !(camera->clearBackground && FullViewport(camera->viewport))) {
      device_->SetTarget(nullptr);
      device_->Clear(Color::Black());
    }
    screenCleared = true;
    RenderCamera(*camera);
  }
  device_->SetTarget(nullptr);
  if (!screenCleared) device_->Clear(Color::Black());

  // 3. Overlays (the UI). A copy: an overlay may remove itself or add another.
  const std::vector<OverlayEntry> overlays = overlays_;
  for (const OverlayEntry& overlay : overlays) {
    device_->SetTarget(nullptr);
    device_->SetClip(std::nullopt);
    overlay.draw(*device_);
  }
  device_->SetTarget(nullptr);
  device_->SetClip(std::nullopt);
  device_->EndFrame();
  Assets::Get().EndFrame();
  drawing_ = false;
}

void RenderSystem::RenderCamera(Camera& camera) {
  if (device_ == nullptr) return;
  RenderTarget* target = nullptr;
  if (camera.targetTexture) {
    const bool opaque = camera.clearBackground && camera.backgroundColor.a >= 1.f;
    target = camera.targetTexture->Acquire(*device_, opaque);
    if (target == nullptr) return;
  }
  device_->SetTarget(target);
  const CameraView view = camera.View();
  const bool full = FullViewport(camera.viewport);
  if (!full) device_->SetClip(view.pixels);
  if (camera.clearBackground) {
    if (full) {
      device_->Clear(camera.backgroundColor);
    } else {
      device_->FillRect(view.pixels, camera.backgroundColor);
    }
  }

  const Rect seen = view.WorldBounds();
  if (candidatesStale_) {
    candidates_.clear();
    candidates_.reserve(renderers_.size());
    for (Renderer* r : renderers_) candidates_.push_back({r, &r->Object(), 0, 0, false, {}});
    candidatesStale_ = false;
    ++measure_;  // nothing measured holds for the new list
  }
  if (!drawing_) ++measure_;  // a camera drawn alone learns everything anew
  drawList_.clear();
  constexpr std::size_t kAhead = 8;
  const std::size_t count = candidates_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) {
      // The lines culling reads: the object's transform and layer, the renderer's own start
      // (its kind, its object) and, for a sprite, its third line (its sprite, size and pivot).
      const Candidate& next = candidates_[i + kAhead];
      const char* object = reinterpret_cast<const char*>(next.object);
      const char* renderer = reinterpret_cast<const char*>(next.renderer);
      __builtin_prefetch(object);
      __builtin_prefetch(object + 64);
      __builtin_prefetch(renderer);
      __builtin_prefetch(renderer + 128);
    }
    Candidate& c = candidates_[i];
    if (c.measure != measure_) {
      c.measure = measure_;
      c.layer = c.object->Layer();
      c.measured = false;
    }
    if (!camera.SeesLayer(c.layer)) continue;
    if (!c.measured) {
      c.bounds = c.renderer->WorldBounds();
      c.measured = true;
    }
    if (!Overlaps(seen, c.bounds)) continue;
    drawList_.push_back({c.renderer->sortingOrder, c.renderer->Sequence(), c.renderer});
  }
  std::sort(drawList_.begin(), drawList_.end(), [](const Drawn& a, const Drawn& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
  // A camera drawn now and then (the target's photo) keeps the rasters of its picture until
  // about its next one, twice the time since its last: they would be let go meanwhile, and
  // rasterising its close-ups again would cost that frame milliseconds.
  constexpr std::uint64_t kLongestKeep = 3600;  // frames: a minute at 60 per second
  std::uint64_t keep = 0;
  if (drawing_ && camera.drawnAt_ != 0 && frames_ > camera.drawnAt_ + 1) {
    keep = std::min(2 * (frames_ - camera.drawnAt_), kLongestKeep);
  }
  if (drawing_) camera.drawnAt_ = frames_;
  Assets::Get().KeepWhatIsUsed(keep);
  for (const Drawn& d : drawList_) d.renderer->Draw(*device_, view);
  Assets::Get().KeepWhatIsUsed(0);
  lastDrawCount_ += drawList_.size();

  if (!full) device_->SetClip(std::nullopt);
  device_->SetTarget(nullptr);
  if (camera.targetTexture) camera.targetTexture->MarkDrawn();
}
