/*
 * Holds the one ad service of the program and turns the ad enums into fixed names for log lines.
 * Instance creates a HouseAdService on first use, and Install swaps the held service. Both go
 * through Slot, so they share a single owner.
 */
#include "platform/AdService.h"

#include "platform/HouseAdService.h"

namespace {

// A function-local static is built on first call, so Instance also works during the start-up of
// other static objects.
std::unique_ptr<AdService>& Slot() {
  static std::unique_ptr<AdService> service;
  return service;
}

}  // namespace

AdService& AdService::Instance() {
  std::unique_ptr<AdService>& slot = Slot();
  if (!slot) slot = std::make_unique<HouseAdService>();
  return *slot;
}

// The previous service is destroyed here, so a reference from an earlier Instance call must not be
// used afterwards. After nullptr the slot is empty and the next Instance call fills it.
void AdService::Install(std::unique_ptr<AdService> service) {
  Slot() = std::move(service);
}

// Here and in the overloads below, Unknown and values outside the enum both reach the final
// return. With no default case, compilers can warn when a new enumerator lacks a name.
std::string_view NameOf(AdInitializationError error) {
  switch (error) {
    case AdInitializationError::InternalError:
      return "INTERNAL_ERROR";
    case AdInitializationError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case AdInitializationError::AdBlockerDetected:
      return "AD_BLOCKER_DETECTED";
    case AdInitializationError::Unknown:
      break;
  }
  return "UNKNOWN";
}

std::string_view NameOf(AdLoadError error) {
  switch (error) {
    case AdLoadError::InitializeFailed:
      return "INITIALIZE_FAILED";
    case AdLoadError::InternalError:
      return "INTERNAL_ERROR";
    case AdLoadError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case AdLoadError::NoFill:
      return "NO_FILL";
    case AdLoadError::Timeout:
      return "TIMEOUT";
    case AdLoadError::NetworkError:
      return "NETWORK_ERROR";
    case AdLoadError::Unknown:
      break;
  }
  return "UNKNOWN";
}

std::string_view NameOf(AdShowError error) {
  switch (error) {
    case AdShowError::NotInitialized:
      return "NOT_INITIALIZED";
    case AdShowError::NotReady:
      return "NOT_READY";
    case AdShowError::VideoPlayerError:
      return "VIDEO_PLAYER_ERROR";
    case AdShowError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case AdShowError::NoConnection:
      return "NO_CONNECTION";
    case AdShowError::AlreadyShowing:
      return "ALREADY_SHOWING";
    case AdShowError::InternalError:
      return "INTERNAL_ERROR";
    case AdShowError::Unknown:
      break;
  }
  return "UNKNOWN";
}

std::string_view NameOf(AdShowCompletionState state) {
  switch (state) {
    case AdShowCompletionState::Skipped:
      return "SKIPPED";
    case AdShowCompletionState::Completed:
      return "COMPLETED";
    case AdShowCompletionState::Unknown:
      break;
  }
  return "UNKNOWN";
}
