#pragma once

#include <cstdint>

// The stages of one frame, in the order Runtime::Frame runs them (docs/ARCHITECTURE.md).
enum class FrameStage : std::uint8_t {
  Idle,               // no frame is running
  Clocks,             // real time from the clock, game time by the time scale
  FirstFrame,         // Start of the components enabled since the last frame
  PhysicsSteps,       // per step: FixedUpdate, systems' physics step, sequences of the step
  Update,             // Update of every active and enabled component
  SequencesAndCalls,  // scheduled calls that are due, then timed sequences that are due
  AfterUpdate,        // the systems' after-update work, in their places
  LateUpdate,         // LateUpdate of every active and enabled component
  Render,             // the systems' rendering, in their places
  EndOfFrame,         // destructions complete, then a requested scene change
};

// The per-frame calls of components; each has its own list of the components that make it.
enum class ComponentStage : std::uint8_t { Update, LateUpdate, FixedUpdate };
inline constexpr int kComponentStageCount = 3;
