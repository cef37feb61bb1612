#pragma once

#include <string_view>

// The engine's one place for messages a player or developer should see (broken assets, bad
// files). Tests can capture them.
namespace Log {
enum class Level { Info, Warning, Error };
void Write(Level level, std::string_view message);
inline void Info(std::string_view m) {
  Write(Level::Info, m);
}
inline void Warning(std::string_view m) {
  Write(Level::Warning, m);
}
inline void Error(std::string_view m) {
  Write(Level::Error, m);
}

using Sink = void (*)(Level, std::string_view);
// Replaces where messages go (nullptr restores standard error); returns the previous sink.
Sink SetSink(Sink sink);
}  // namespace Log
