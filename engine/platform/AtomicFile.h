#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/FileError.h"

// Whole-file reads and writes for the data folder. A write goes to a temporary file next to the
// target, is flushed to the disk and then renamed over the target, so a crash or power loss at
// any moment leaves either the old content or the new one, never a mix. Every failure throws
// FileError.
class AtomicFile {
 public:
  static void Write(const std::string& path, std::span<const std::uint8_t> bytes);
  static void Write(const std::string& path, const std::string& text);

  [[nodiscard]] static std::vector<std::uint8_t> Read(const std::string& path);

  [[nodiscard]] static bool Exists(const std::string& path);
  // Returns false when there was nothing to remove.
  static bool Remove(const std::string& path);

  // Where Write puts the new content before it replaces the target.
  [[nodiscard]] static std::string TemporaryPathFor(const std::string& path);

  // Called by Write after part of the content has reached the temporary file and before it is
  // complete. Lets tests stand in for a crash (end the process) or a failing disk (throw) at the
  // worst moment. Pass an empty function to remove it.
  using InterruptHook = std::function<void(const std::string& temporaryPath)>;
  static void SetInterruptHookForTesting(InterruptHook hook);
};
