#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/AdService.h"

// The adverts of a build without an advert network: our own full-screen "house" adverts for the
// game itself. It behaves like a network as the game sees it: initialising takes a moment, a unit
// loads after a moment or fails with a named error (unknown unit, offline), an advert runs for
// its length with a countdown and a close button, and closing it early counts as skipped.
//
// Drawing is not the service's business: a presenter (the game's advert screen) is told when an
// advert starts and ends, reads the countdown from Current() and calls Close() from its button.
class HouseAdService : public AdService {
 public:
  enum class Mode {
    Normal,   // delays and advert lengths as in Options
    Offline,  // no connection: every load and show fails with a network error
    Instant,  // tests and the bot: no delays, adverts finish at once (watched to the end)
  };

  struct Options {
    Mode mode = Mode::Normal;
    double initializeSeconds = 0.6;
    double loadSeconds = 0.8;
    double interstitialSeconds = 5.0;
    double rewardedSeconds = 10.0;
    // An advert that has run to its end closes by itself this much later.
    double lingerSeconds = 2.0;
    std::set<std::string> units{"Interstitial_Android", "Rewarded_Android"};
    std::string rewardedUnit = "Rewarded_Android";
  };

  // What is on the screen now.
  struct Advert {
    std::string unitId;
    bool rewarded = false;
    bool testMode = false;
    double length = 0.0;   // seconds
    double elapsed = 0.0;  // seconds shown so far
    [[nodiscard]] double Remaining() const { return elapsed < length ? length - elapsed : 0.0; }
    [[nodiscard]] bool WatchedToEnd() const { return elapsed >= length; }
  };

  class Presenter {
   public:
    virtual ~Presenter() = default;
    virtual void Present(const Advert& advert) = 0;
    virtual void Dismiss() = 0;
  };

  HouseAdService() = default;
  explicit HouseAdService(Options options) : options_(std::move(options)) {}

  // The house service installed as the program's service, if it is one.
  static HouseAdService* Installed();

  void SetPresenter(std::shared_ptr<Presenter> presenter) { presenter_ = std::move(presenter); }
  [[nodiscard]] bool HasPresenter() const { return presenter_ != nullptr; }
  [[nodiscard]] const Options& GetOptions() const { return options_; }
  void SetMode(Mode mode) { options_.mode = mode; }

  void Initialize(const std::string& gameId, bool testMode,
                  std::weak_ptr<AdInitializationListener> listener) override;
  [[nodiscard]] bool IsInitialized() const override { return initialized_; }
  void Load(const std::string& unitId, std::weak_ptr<AdLoadListener> listener) override;
  void Show(const std::string& unitId, std::weak_ptr<AdShowListener> listener) override;
  [[nodiscard]] bool IsShowing() const override { return showing_.has_value(); }
  void Pump(double realTime) override;

  [[nodiscard]] const Advert* Current() const { return showing_ ? &showing_->advert : nullptr; }
  [[nodiscard]] bool IsLoaded(const std::string& unitId) const { return loaded_.contains(unitId); }
  // The close button: ends the advert now (skipped, unless it has run to its end).
  void Close();
  // A click on the advert itself.
  void Click();

 private:
  struct Answer {
    double due = 0.0;
    bool armed = false;  // set at the end of the first pump after it was queued
    std::function<void()> deliver;
  };
  struct Showing {
    Advert advert;
    std::weak_ptr<AdShowListener> listener;
    bool started = false;
    bool closeRequested = false;
  };

  void Later(double delay, std::function<void()> deliver);
  void Finish();

  Options options_;
  std::shared_ptr<Presenter> presenter_;
  std::vector<Answer> answers_;
  std::set<std::string> loaded_;
  std::set<std::string> loading_;
  std::optional<Showing> showing_;
  double now_ = 0.0;
  bool initializing_ = false;
  bool initialized_ = false;
  bool testMode_ = false;
  bool pumping_ = false;
};
