#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <variant>

// The engine's one random source. Seedable for repeatable runs; tests can script the exact values
// the next draws return, to reach every branch of a rule that depends on chance.
class Random {
 public:
  // An integer uniform over [a, b], both included.
  static int Int(int a, int b);
  // A float uniform over [a, b].
  static float Float(float a, float b);

  static void Seed(std::uint64_t seed);

  // Queues values that the next draws return, in order, before the generator is used again. A
  // scripted value of the wrong kind or outside the requested range is a test fault and aborts.
  static void ScriptInts(std::initializer_list<int> values);
  static void ScriptFloats(std::initializer_list<float> values);
  static void ScriptInt(int value);
  static void ScriptFloat(float value);
  static void ClearScript();
  [[nodiscard]] static std::size_t ScriptedLeft();

 private:
  static std::mt19937_64& Generator();
  static std::deque<std::variant<int, float>>& Script();
};
