#pragma once

#include <memory>
#include <string>
#include <string_view>

// What the game asks of an advert network: initialise with the game's identifier, load a unit,
// show it. Every answer comes back later through a listener, on the game's thread, in a frame
// after the call that caused it (never inside the call), so a component can call Load or Show
// from anywhere without being re-entered.
//
// Listeners are held weakly: one that is gone by the time its answer is due simply hears
// nothing. The desktop build runs HouseAdService (our own adverts); a phone build with a real
// network puts an adapter behind this same interface (see docs/ads.md).

enum class AdInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class AdLoadError {
  Unknown,
  InitializeFailed,
  InternalError,
  InvalidArgument,
  NoFill,
  Timeout,
  NetworkError,
};
enum class AdShowError {
  NotInitialized,
  NotReady,
  VideoPlayerError,
  InvalidArgument,
  NoConnection,
  AlreadyShowing,
  InternalError,
  Unknown,
};
enum class AdShowCompletionState { Skipped, Completed, Unknown };

// The names written into log lines: "NETWORK_ERROR", "NOT_READY", ...
[[nodiscard]] std::string_view NameOf(AdInitializationError error);
[[nodiscard]] std::string_view NameOf(AdLoadError error);
[[nodiscard]] std::string_view NameOf(AdShowError error);
[[nodiscard]] std::string_view NameOf(AdShowCompletionState state);

class AdInitializationListener {
 public:
  virtual ~AdInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(AdInitializationError error, const std::string& message) = 0;
};

class AdLoadListener {
 public:
  virtual ~AdLoadListener() = default;
  virtual void OnAdLoaded(const std::string& unitId) = 0;
  virtual void OnAdFailedToLoad(const std::string& unitId, AdLoadError error,
                                const std::string& message) = 0;
};

class AdShowListener {
 public:
  virtual ~AdShowListener() = default;
  virtual void OnShowFailure(const std::string& unitId, AdShowError error,
                             const std::string& message) = 0;
  virtual void OnShowStart(const std::string& unitId) = 0;
  virtual void OnShowClick(const std::string& unitId) = 0;
  virtual void OnShowComplete(const std::string& unitId, AdShowCompletionState state) = 0;
};

class AdService {
 public:
  virtual ~AdService() = default;

  // The program's service (a HouseAdService until one is installed).
  static AdService& Instance();
  // Installs another service (tests, a phone build); nullptr puts a new default one back.
  static void Install(std::unique_ptr<AdService> service);

  virtual void Initialize(const std::string& gameId, bool testMode,
                          std::weak_ptr<AdInitializationListener> listener) = 0;
  [[nodiscard]] virtual bool IsInitialized() const = 0;
  virtual void Load(const std::string& unitId, std::weak_ptr<AdLoadListener> listener) = 0;
  virtual void Show(const std::string& unitId, std::weak_ptr<AdShowListener> listener) = 0;
  // Whether an advert covers the screen now.
  [[nodiscard]] virtual bool IsShowing() const = 0;

  // Hands out the answers that are due; the game calls it once a frame (AdServiceSystem), with
  // real time in seconds: adverts run on while the game is paused.
  virtual void Pump(double realTime) = 0;
};
