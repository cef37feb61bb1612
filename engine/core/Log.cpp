/*
 * Sends messages to the installed sink, or to standard error with a prefix for the level when
 * there is none.
 */
#include "core/Log.h"

#include <iostream>

namespace {
Log::Sink g_sink = nullptr;
}

void Log::Write(Level level, std::string_view message) {
  // An installed sink replaces standard error and receives the level without a prefix.
  if (g_sink != nullptr) {
    g_sink(level, message);
    return;
  }
  const char* prefix = level == Level::Error     ? "error: "
                       : level == Level::Warning ? "warning: "
                                                 : "";
  std::cerr << prefix << message << '\n';
}

Log::Sink Log::SetSink(Sink sink) {
  Sink old = g_sink;
  g_sink = sink;
  return old;
}
