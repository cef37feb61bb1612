#pragma once

#include <cstdint>
#include <vector>

#include "assets/Sprite.h"
#include "render/Renderer.h"

class ParticleSystem;

// A value drawn uniformly between `min` and `max` for each particle; a single number is both.
struct FloatRange {
  float min = 0.f;
  float max = 0.f;
  constexpr FloatRange() = default;
  constexpr FloatRange(float value) : min(value), max(value) {}  // NOLINT: `startSize = 3.f`
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
  constexpr bool operator==(const FloatRange&) const = default;
};

// `count` particles at `time` seconds into each cycle, repeated `cycles` times `interval` apart.
struct ParticleBurst {
  float time = 0.f;
  int count = 10;
  int cycles = 1;
  float interval = 0.1f;
};

struct Particle {
  Vec2 position{};  // world units: world space, or relative to the object (see `worldSpace`)
  Vec2 velocity{};
  float rotation = 0.f;
  float angularVelocity = 0.f;
  float startSize = 1.f;
  float size = 1.f;
  float lifetime = 1.f;
  float age = 0.f;
  Color startColor = Color::White();
  Color color = Color::White();
};

// A particle effect: explosions, smoke on a building while a bomb is planted, the flash that shows
// a bomb's range. Runs in game time (it stands still while the game is paused), simulated by the
// runtime's ParticleSystem after the frame's updates, with or without a window: the particles
// are plain state that tests can read.
//
// A cycle lasts `duration` seconds; during it the effect emits `rateOverTime` particles per second
// and its `bursts`. A looping effect starts a new cycle at the end of each one; otherwise it stops
// emitting, and stops playing once its last particle has died.
//
// Randomness comes from the effect's own generator (seeded from `randomSeed`, or from a per-run
// counter when that is 0), never from the engine's Random, so whether an effect is shown cannot
// change what the game draws. Same run, same particles.
class ParticleEffect final : public Renderer {
 public:
  // Timing
  float duration = 1.f;
  bool loop = false;
  // Plays from the first frame after each time it is enabled (so it may be set right after
  // the effect is added).
  bool playOnAwake = true;
  float simulationSpeed = 1.f;

  // Each particle at its birth
  FloatRange startLifetime = 1.f;
  FloatRange startSpeed = 2.f;
  FloatRange startSize = 0.5f;  // world units, the particle's diameter
  FloatRange startRotation = 0.f;
  FloatRange angularVelocity = 0.f;  // degrees per second
  Color startColor = Color::White();

  // Over each particle's life: colour multiplied from white towards `endTint`, size from 1 to
  // `endSizeFactor` times its start size.
  Color endTint = {1.f, 1.f, 1.f, 0.f};
  float endSizeFactor = 1.f;
  Vec2 gravity{};    // world units per second squared
  float drag = 0.f;  // fraction of speed lost per second
  int maxParticles = 500;
  bool worldSpace = true;  // false: particles move with the object

  // Emission
  float rateOverTime = 10.f;
  std::vector<ParticleBurst> bursts;
  float shapeRadius = 0.f;  // particles start anywhere within this circle around the object
  float direction = 90.f;   // degrees, counter-clockwise from +x (90 = up)
  float spread = 360.f;     // degrees around `direction`

  // Look
  Sprite sprite = "particles/dot";
  BlendMode blend = BlendMode::Alpha;
  std::uint32_t randomSeed = 0;

  void Play();
  // Stops emitting; live particles fade out as usual unless `clear`.
  void Stop(bool clear = false);
  void Clear();
  // Emits `count` particles now, whether playing or not.
  void Emit(int count);

  // From Play until Stop, or (when it does not loop) until its last particle has died.
  [[nodiscard]] bool IsPlaying() const { return playing_; }
  [[nodiscard]] bool IsEmitting() const { return emitting_; }
  [[nodiscard]] bool IsAlive() const { return emitting_ || !particles_.empty(); }
  [[nodiscard]] int ParticleCount() const { return static_cast<int>(particles_.size()); }
  [[nodiscard]] const std::vector<Particle>& Particles() const { return particles_; }
  // Seconds into the current cycle.
  [[nodiscard]] float CycleTime() const { return cycleTime_; }

  // Advances the effect by `deltaTime` seconds of game time (the ParticleSystem calls it).
  void Simulate(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;
  ~ParticleEffect() override;
  [[nodiscard]] Rect WorldBounds() const override;
  void Draw(RenderDevice& device, const CameraView& view) override;

 private:
  float NextFloat(float lo, float hi);
  void Spawn();
  void EmitDue(float from, float to);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  bool autoPlayPending_ = false;
  float cycleTime_ = 0.f;
  float emissionCarry_ = 0.f;
  std::uint64_t rng_ = 0;
  ParticleSystem* simulator_ = nullptr;
  std::weak_ptr<void> simulation_;
};
