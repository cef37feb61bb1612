#include "platform/AppLifecycle.h"

#include "audio/AudioListener.h"
#include "core/Log.h"
#include "platform/FileError.h"
#include "platform/PausableClock.h"
#include "platform/PreferencesStore.h"

namespace {
bool away = false;
}  // namespace

void AppLifecycle::GoAway(PausableClock* clock) {
  if (away) return;
  away = true;
  if (clock != nullptr) clock->Pause();
  AudioListener::SetApplicationPaused(true);
  OnWillEnterBackground.Raise();
  // The save files are written the moment they change; a preference whose write failed is only
  // in memory until the next write succeeds.
  try {
    PreferencesStore& preferences = PreferencesStore::Instance();
    if (preferences.HasUnsavedChanges()) preferences.Save();
  } catch (const FileError& error) {
    Log::Error(std::string("could not save the settings before going to the background: ") +
               error.what());
  }
}

void AppLifecycle::ComeBack(PausableClock* clock) {
  if (!away) return;
  away = false;
  if (clock != nullptr) clock->Resume();
  AudioListener::SetApplicationPaused(false);
  OnDidEnterForeground.Raise();
}

bool AppLifecycle::Away() {
  return away;
}

void AppLifecycle::Reset() {
  away = false;
  AudioListener::SetApplicationPaused(false);
}
