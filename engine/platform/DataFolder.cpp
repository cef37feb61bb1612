/*
 * Works out one data folder, creates it and remembers it for later calls. Path() runs the choice,
 * trims the result, makes the folder and caches it in g_resolved. SetOverride and Reset drop that
 * cache and raise the generation, so the next Path() chooses again.
 */
#include "platform/DataFolder.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/FileError.h"

namespace {

std::string g_override;
std::optional<std::string> g_resolved;
std::uint64_t g_generation = 1;

// Keeps at least one character, so "/" stays the root while "/saves//" becomes "/saves".
std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string FromSdl() {
  char* pref = SDL_GetPrefPath(DataFolder::kOrganisation, DataFolder::kApplication);
  if (pref == nullptr) {
    throw FileError("(preference folder)",
                    std::string("SDL cannot provide a preference folder: ") + SDL_GetError());
  }
  std::string path = pref;
  SDL_free(pref);
  return path;
}

std::string Choose() {
  if (!g_override.empty()) return g_override;
  const char* env = std::getenv(DataFolder::kEnvironmentVariable);
  if (env != nullptr && *env != '\0') return env;
  return FromSdl();
}

void CreateIfMissing(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) throw FileError(path, "cannot create data folder: " + error.message());
  if (!std::filesystem::is_directory(path, error)) {
    throw FileError(path, "the data folder path exists but is not a folder");
  }
}

}  // namespace

std::string DataFolder::Path() {
  if (!g_resolved) {
    std::string path = WithoutTrailingSeparators(Choose());
    CreateIfMissing(path);
    // Stored only after the folder was created, so a call that threw leaves nothing cached and the
    // next one tries again.
    g_resolved = std::move(path);
  }
  return *g_resolved;
}

void DataFolder::SetOverride(const std::string& path) {
  g_override = path;
  g_resolved.reset();
  ++g_generation;
}

void DataFolder::Reset() {
  g_override.clear();
  g_resolved.reset();
  ++g_generation;
}

std::uint64_t DataFolder::Generation() {
  return g_generation;
}
