/*
 * Draws numbers from one shared generator unless scripted values are waiting, which are used up
 * first. Integers and floats share a single queue, so a script has to follow the order of the
 * draws across both kinds. A scripted draw leaves the generator's state untouched.
 */
#include "core/Random.h"

#include <cstdio>
#include <cstdlib>

std::mt19937_64& Random::Generator() {
  // The fixed starting seed makes runs repeatable even when Seed is not called.
  static std::mt19937_64 generator(0x5eedc1du);
  return generator;
}

std::deque<std::variant<int, float>>& Random::Script() {
  static std::deque<std::variant<int, float>> script;
  return script;
}

int Random::Int(int a, int b) {
  if (b < a) std::swap(a, b);
  auto& script = Script();
  if (!script.empty()) {
    const auto v = script.front();
    script.pop_front();
    // The kind is tested first because std::get throws on the wrong alternative.
    if (!std::holds_alternative<int>(v) || std::get<int>(v) < a || std::get<int>(v) > b) {
      std::fprintf(stderr, "Random: scripted draw does not fit an integer in [%d, %d]\n", a, b);
      std::abort();
    }
    return std::get<int>(v);
  }
  // Drawn by hand rather than with std::uniform_int_distribution so that a seed gives the same
  // sequence with every standard library.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
  // The limit is a multiple of span, and draws at or above it are repeated, so each remainder is
  // equally likely. For Int(1, 6) span is 6, and a remainder of 4 gives 5.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t r;
  do {
    r = Generator()();
  } while (r >= limit);
  return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(r % span));
}

float Random::Float(float a, float b) {
  if (b < a) std::swap(a, b);
  auto& script = Script();
  if (!script.empty()) {
    const auto v = script.front();
    script.pop_front();
    if (!std::holds_alternative<float>(v) || std::get<float>(v) < a || std::get<float>(v) > b) {
      std::fprintf(stderr, "Random: scripted draw does not fit a float in [%g, %g]\n", a, b);
      std::abort();
    }
    return std::get<float>(v);
  }
  // The top 53 bits fill a double's precision and give a value in [0, 1).
  const double unit = static_cast<double>(Generator()() >> 11) * (1.0 / 9007199254740992.0);
  float v = static_cast<float>(a + (static_cast<double>(b) - a) * unit);
  // Rounding to float can land above b, so the result is capped.
  return v > b ? b : v;
}

void Random::Seed(std::uint64_t seed) {
  Generator().seed(seed);
}
void Random::ScriptInts(std::initializer_list<int> values) {
  for (int v : values) Script().emplace_back(v);
}
void Random::ScriptFloats(std::initializer_list<float> values) {
  for (float v : values) Script().emplace_back(v);
}
void Random::ScriptInt(int value) {
  Script().emplace_back(value);
}
void Random::ScriptFloat(float value) {
  Script().emplace_back(value);
}
void Random::ClearScript() {
  Script().clear();
}
std::size_t Random::ScriptedLeft() {
  return Script().size();
}
