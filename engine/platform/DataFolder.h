#pragma once

#include <cstdint>
#include <string>

// The folder where the game keeps what must survive between runs: saves and preferences.
//
// Chosen in this order: a folder set by the program (the --data-dir command-line option), the
// environment variable CINDERVALE_DATA_DIR, SDL's per-user preference folder for the game. The
// folder is created when missing. Tests always point it at a temporary folder.
class DataFolder {
 public:
  static constexpr const char* kEnvironmentVariable = "CINDERVALE_DATA_DIR";
  static constexpr const char* kOrganisation = "Fernwick";
  static constexpr const char* kApplication = "Cindervale";

  // The folder, without a trailing separator, so callers append "/CC" and the like. Resolved and
  // created on first use; throws FileError when no folder can be found or created.
  [[nodiscard]] static std::string Path();

  // Takes priority over the environment and SDL. An empty path removes the override.
  static void SetOverride(const std::string& path);

  // Forgets the override and the resolved folder, so the next Path() looks again (tests).
  static void Reset();

  // Changes whenever the folder may have changed, so holders of files inside it know to reload.
  [[nodiscard]] static std::uint64_t Generation();
};
