/*
 * Spawns, moves and draws particles held by value in one vector. Enabling registers the effect
 * with the runtime's ParticleSystem, which then calls Simulate after each update. Simulate ages
 * the live particles, removes the dead and only then emits new ones, by rate and by burst, through
 * EmitDue, Emit and Spawn. Drawing and bounds only read what the last step left.
 */
#include "render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "assets/Assets.h"
#include "core/Runtime.h"
#include "render/CameraView.h"
#include "render/ParticleSystem.h"

namespace {
// Seeds for effects without a seed of their own: a new one per play, in play order.
std::uint64_t g_seedCounter = 0;

// Shortest cycle, so a zero duration cannot spin the emission loop.
constexpr float kMinimumDuration = 0.01f;

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

ParticleEffect::~ParticleEffect() {
  // simulation_ watches a token owned by the ParticleSystem. Once it has expired the system is
  // gone and simulator_ dangles, so the pointer is used only after this test.
  if (!simulation_.expired() && simulator_ != nullptr) simulator_->Remove(*this);
}

float ParticleEffect::NextFloat(float lo, float hi) {
  // Seeded at the first draw after Play, so a seed set right after creation still counts.
  if (rng_ == 0) {
    // The final 1 bit keeps the state from being 0, which xorshift could never leave and which
    // here means not yet seeded.
    rng_ = 0x9E3779B97F4A7C15ull * (randomSeed != 0 ? randomSeed : ++g_seedCounter) | 1u;
  }
  // xorshift64*: small, fast and the same on every platform.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  // The top 24 bits fit a float exactly, so unit runs from 0 to just below 1.
  const std::uint64_t bits = (rng_ * 0x2545F4914F6CDD1Dull) >> 40;  // 24 bits
  const float unit = static_cast<float>(bits) / static_cast<float>(1u << 24);
  return lo + (hi - lo) * unit;
}

void ParticleEffect::Play() {
  autoPlayPending_ = false;
  // An effect still emitting carries on unchanged. One that has stopped emitting restarts its
  // cycle and generator but keeps its live particles.
  if (playing_ && emitting_) return;
  rng_ = 0;
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0.f;
  emissionCarry_ = 0.f;
}

void ParticleEffect::Stop(bool clear) {
  // Without this, a Stop called right after enabling would be undone by the next Simulate, which
  // would still start the effect.
  autoPlayPending_ = false;
  playing_ = false;
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleEffect::Clear() {
  particles_.clear();
}

void ParticleEffect::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleEffect::Spawn() {
  // Particles over the limit are dropped, not postponed: a burst of 10 with room for 4 adds 4.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  const Transform& t = GetTransform();
  Particle p;
  // A circle's area grows with the square of its radius, so the square root spreads the births
  // evenly instead of crowding the centre: half of them fall beyond 0.71 of the radius.
  const float r = shapeRadius > 0.f ? shapeRadius * std::sqrt(NextFloat(0.f, 1.f)) : 0.f;
  const float a = NextFloat(0.f, 360.f) * math::kDeg2Rad;
  const Vec2 offset{r * std::cos(a), r * std::sin(a)};
  float heading = direction + NextFloat(-spread * 0.5f, spread * 0.5f);
  // In world space the object's place and rotation are fixed into the particle at birth. Otherwise
  // they are left out here, since TransformPoint applies them whenever the position is read.
  if (worldSpace) {
    p.position = t.Position() + math::Rotate(offset, t.Rotation());
    heading += t.Rotation();
  } else {
    p.position = offset;
  }
  // Each draw moves the generator on, so adding or reordering draws changes the particles that a
  // given seed produces.
  const float speed = NextFloat(startSpeed.min, startSpeed.max);
  p.velocity = Vec2{std::cos(heading * math::kDeg2Rad), std::sin(heading * math::kDeg2Rad)} * speed;
  // The floor keeps Simulate from dividing by a zero lifetime.
  p.lifetime = std::max(0.001f, NextFloat(startLifetime.min, startLifetime.max));
  p.startSize = NextFloat(startSize.min, startSize.max);
  p.size = p.startSize;
  p.rotation = NextFloat(startRotation.min, startRotation.max);
  p.angularVelocity = NextFloat(angularVelocity.min, angularVelocity.max);
  p.startColor = startColor;
  p.color = startColor;
  particles_.push_back(p);
}

void ParticleEffect::EmitDue(float from, float to) {
  for (const ParticleBurst& burst : bursts) {
    for (int k = 0; k < std::max(1, burst.cycles); ++k) {
      const float at = burst.time + static_cast<float>(k) * burst.interval;
      // The range includes its start but not its end, so a burst falling exactly between two steps
      // fires once, in the later one. A burst timed at or past the cycle's end does not fire.
      if (at >= from && at < to) Emit(burst.count);
    }
  }
  emissionCarry_ += std::max(0.f, rateOverTime) * (to - from);
  // A hair of slack: float steps summing to a whole particle must emit it.
  const int due = static_cast<int>(emissionCarry_ + 1e-3f);
  // The slack can leave the carry just below zero, which pays it back later: 0.9995 emits one
  // particle and leaves -0.0005.
  emissionCarry_ -= static_cast<float>(due);
  Emit(due);
}

void ParticleEffect::Simulate(float deltaTime) {
  if (autoPlayPending_) {
    autoPlayPending_ = false;
    if (playOnAwake) Play();
  }
  const float dt = std::max(0.f, deltaTime * simulationSpeed);

  // Live particles age first; the ones born this frame start at age 0.
  const float keep = std::max(0.f, 1.f - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    // Gravity acts before drag, and the position uses the new velocity. As `keep` stops at 0, a
    // drag of 20 over 0.1 seconds halts a particle instead of turning it back.
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    const float life = math::Clamp01(p.age / p.lifetime);
    p.size = p.startSize * math::Lerp(1.f, endSizeFactor, life);
    p.color = Multiply(p.startColor, Color::Lerp(Color::White(), endTint, life));
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    const float cycle = std::max(kMinimumDuration, duration);
    float remaining = dt;
    while (remaining > 0.f) {
      // A step is cut at the cycle's end so that the next cycle's bursts are met too. With a
      // looping cycle of 1 second at 0.9, a step of 0.3 emits for 0.9 to 1, then for 0 to 0.2.
      const float step = std::min(remaining, cycle - cycleTime_);
      EmitDue(cycleTime_, cycleTime_ + step);
      cycleTime_ += step;
      remaining -= step;
      if (cycleTime_ < cycle) break;
      if (!loop) {
        emitting_ = false;
        break;
      }
      cycleTime_ = 0.f;
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleEffect::OnEnable() {
  Renderer::OnEnable();
  ParticleSystem& system = GetRuntime().GetOrAddSystem<ParticleSystem>();
  simulator_ = &system;
  simulation_ = system.Add(*this);
  autoPlayPending_ = true;
}

void ParticleEffect::OnDisable() {
  Renderer::OnDisable();
  if (!simulation_.expired() && simulator_ != nullptr) simulator_->Remove(*this);
  simulation_.reset();
  // Also cancels a start still pending, and empties the list so that enabling again begins without
  // old particles.
  Stop(true);
}

Rect ParticleEffect::WorldBounds() const {
  const Transform& t = GetTransform();
  if (particles_.empty()) return Rect::FromCenter(t.Position(), {});
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const Particle& p : particles_) {
    const Vec2 at = worldSpace ? p.position : t.TransformPoint(p.position);
    const float half = p.size * 0.5f;
    lo = {std::min(lo.x, at.x - half), std::min(lo.y, at.y - half)};
    hi = {std::max(hi.x, at.x + half), std::max(hi.y, at.y + half)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void ParticleEffect::Draw(RenderDevice& device, const CameraView& view) {
  if (particles_.empty() || sprite.Empty()) return;
  const float ppu = view.PixelsPerUnit();
  // All particles share one texture, so it is requested at the pixel size the largest of them
  // needs in this view.
  float largest = 0.f;
  for (const Particle& p : particles_) largest = std::max(largest, p.size);
  const std::shared_ptr<Texture> texture =
      Assets::Get().GetTexture(sprite, static_cast<int>(std::ceil(largest * ppu)));
  if (!texture) return;
  const Transform& t = GetTransform();
  TextureQuad quad;
  quad.texture = texture.get();
  quad.blend = blend;
  for (const Particle& p : particles_) {
    const float px = p.size * ppu;
    if (px < 0.25f || p.color.a <= 0.f) continue;
    const Vec2 at = view.WorldToPixel(worldSpace ? p.position : t.TransformPoint(p.position));
    quad.destination = Rect::FromCenter(at, {px, px});
    quad.angleDegrees = view.ScreenAngle(p.rotation);
    quad.tint = p.color;
    device.DrawTexture(quad);
  }
}
