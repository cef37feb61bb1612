/*
 * Numbers each renderer at construction and keeps it in the RenderSystem's list while it is
 * enabled.
 */
#include "render/Renderer.h"

#include "core/Runtime.h"
#include "render/RenderSystem.h"

namespace {
std::uint64_t g_nextSequence = 1;
}

Renderer::Renderer() : sequence_(g_nextSequence++) {}

Renderer::~Renderer() {
  // An expired token means the system is gone and `system_` must not be followed.
  if (!registry_.expired() && system_ != nullptr) system_->RemoveRenderer(*this);
}

void Renderer::OnEnable() {
  RenderSystem& system = GetRuntime().GetOrAddSystem<RenderSystem>();
  system_ = &system;
  registry_ = system.AddRenderer(*this);
}

void Renderer::OnDisable() {
  if (!registry_.expired() && system_ != nullptr) system_->RemoveRenderer(*this);
  registry_.reset();
}
