/*
 * Plays the part of an advert network on a clock that the caller drives through Pump. Initialize,
 * Load and Show do not call their listeners directly: they queue an answer with Later, and Pump
 * delivers it once it is due. showing_ holds the one advert from Show until Finish, and Pump
 * starts it, adds up its time and ends it. Listeners are weak and are locked only at delivery, so
 * one that is gone hears nothing while the state change still happens.
 */
#include "platform/HouseAdService.h"

#include <algorithm>

namespace {

bool IsGameId(const std::string& id) {
  return id.size() == 7 &&
         std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

HouseAdService* HouseAdService::Installed() {
  return dynamic_cast<HouseAdService*>(&AdService::Instance());
}

// Due times count from the last pump's clock: after a pump at 10.0, a delay of 0.8 is due at 10.8.
// An answer queued between pumps starts unarmed, so the next pump only arms it and the one after
// is the first that can deliver it.
void HouseAdService::Later(double delay, std::function<void()> deliver) {
  // Queued during a pump (by an answer or the advert's end): the next pump is a later frame.
  answers_.push_back({now_ + delay, pumping_, std::move(deliver)});
}

void HouseAdService::Initialize(const std::string& gameId, bool testMode,
                                std::weak_ptr<AdInitializationListener> listener) {
  if (!IsGameId(gameId)) {
    Later(0.0, [listener, gameId] {
      if (auto l = listener.lock()) {
        l->OnInitializationFailed(AdInitializationError::InvalidArgument,
                                  "the game identifier \"" + gameId + "\" is not 7 digits");
      }
    });
    return;
  }
  testMode_ = testMode;
  if (initialized_) {
    Later(0.0, [listener] {
      if (auto l = listener.lock()) l->OnInitializationComplete();
    });
    return;
  }
  initializing_ = true;
  const double delay = options_.mode == Mode::Instant ? 0.0 : options_.initializeSeconds;
  Later(delay, [this, listener] {
    initialized_ = true;
    initializing_ = false;
    if (auto l = listener.lock()) l->OnInitializationComplete();
  });
}

void HouseAdService::Load(const std::string& unitId, std::weak_ptr<AdLoadListener> listener) {
  auto fail = [this, unitId, listener](AdLoadError error, std::string message) {
    Later(0.0, [unitId, listener, error, message] {
      if (auto l = listener.lock()) l->OnAdFailedToLoad(unitId, error, message);
    });
  };
  if (!initialized_)
    return fail(AdLoadError::InitializeFailed, "the ad service is not initialised");
  if (!options_.units.contains(unitId)) {
    return fail(AdLoadError::InvalidArgument, "no ad unit is called \"" + unitId + "\"");
  }
  if (options_.mode == Mode::Offline) {
    return fail(AdLoadError::NetworkError, "no connection to the ad service");
  }
  loading_.insert(unitId);
  const double delay = options_.mode == Mode::Instant ? 0.0 : options_.loadSeconds;
  Later(delay, [this, unitId, listener] {
    // The unit counts as loaded only from here, just before the listener hears it. loaded_ is a
    // set, so two loads of one unit give two answers but a single advert to show.
    loading_.erase(unitId);
    loaded_.insert(unitId);
    if (auto l = listener.lock()) l->OnAdLoaded(unitId);
  });
}

void HouseAdService::Show(const std::string& unitId, std::weak_ptr<AdShowListener> listener) {
  auto fail = [this, unitId, listener](AdShowError error, std::string message) {
    Later(0.0, [unitId, listener, error, message] {
      if (auto l = listener.lock()) l->OnShowFailure(unitId, error, message);
    });
  };
  if (!initialized_) return fail(AdShowError::NotInitialized, "the ad service is not initialised");
  if (!options_.units.contains(unitId)) {
    return fail(AdShowError::InvalidArgument, "no ad unit is called \"" + unitId + "\"");
  }
  if (options_.mode == Mode::Offline) {
    return fail(AdShowError::NoConnection, "no connection to the ad service");
  }
  if (showing_) return fail(AdShowError::AlreadyShowing, "another advert is showing");
  if (!loaded_.contains(unitId)) {
    return fail(AdShowError::NotReady, "the ad unit \"" + unitId + "\" has not been loaded");
  }
  loaded_.erase(unitId);  // an advert is shown once; the next one is loaded again
  Showing s;
  s.advert.unitId = unitId;
  s.advert.rewarded = unitId == options_.rewardedUnit;
  s.advert.testMode = testMode_;
  // In Instant mode length stays 0, so WatchedToEnd is true from the start and the advert ends as
  // Completed.
  if (options_.mode != Mode::Instant) {
    s.advert.length = s.advert.rewarded ? options_.rewardedSeconds : options_.interstitialSeconds;
  }
  s.listener = listener;
  showing_ = std::move(s);
}

void HouseAdService::Close() {
  // Only marks the request, which Pump acts on; a close before the advert has started is dropped.
  if (showing_ && showing_->started) showing_->closeRequested = true;
}

void HouseAdService::Click() {
  if (!showing_ || !showing_->started) return;
  Later(0.0, [unit = showing_->advert.unitId, listener = showing_->listener] {
    if (auto l = listener.lock()) l->OnShowClick(unit);
  });
}

void HouseAdService::Finish() {
  // Taken out before Dismiss, so a presenter that asks Current() in there gets null.
  const Showing ended = std::move(*showing_);
  showing_.reset();
  if (presenter_) presenter_->Dismiss();
  // A 10 second advert closed at 4 seconds is Skipped; closed at 11, while it lingers, it is
  // Completed.
  const AdShowCompletionState state = ended.advert.WatchedToEnd() ? AdShowCompletionState::Completed
                                                                  : AdShowCompletionState::Skipped;
  Later(0.0, [unit = ended.advert.unitId, listener = ended.listener, state] {
    if (auto l = listener.lock()) l->OnShowComplete(unit, state);
  });
}

void HouseAdService::Pump(double realTime) {
  // A new runtime starts its clock again at 0: what was pending keeps its distance.
  if (realTime < now_) {
    // With now_ at 100, an answer due at 100.8 becomes due at 0.8 when the clock restarts at 0.
    // The step below is then 0, so the running advert loses no time.
    for (Answer& a : answers_) a.due -= now_ - realTime;
    now_ = realTime;
  }
  const double step = realTime - now_;
  now_ = realTime;
  pumping_ = true;

  // The advert on the screen: it starts in the pump after Show, runs in real time, and ends when
  // it is closed or has lingered past its end.
  if (showing_) {
    // The pump that starts the advert adds no time, so the wait between Show and that pump does
    // not count as watched.
    if (!showing_->started) {
      showing_->started = true;
      if (presenter_) presenter_->Present(showing_->advert);
      Later(0.0, [unit = showing_->advert.unitId, listener = showing_->listener] {
        if (auto l = listener.lock()) l->OnShowStart(unit);
      });
    } else {
      showing_->advert.elapsed += step;
      const bool lingered =
          showing_->advert.elapsed >=
          showing_->advert.length + (options_.mode == Mode::Instant ? 0.0 : options_.lingerSeconds);
      if (showing_->closeRequested || lingered) Finish();
    }
  }

  // Answers that are due and were queued before this pump began. A listener may call the
  // service again while it hears its answer; what that queues waits for a later pump.
  std::vector<Answer> due;
  // Moved out before any is delivered: a listener may queue new answers, and growing answers_
  // during this loop would invalidate the iterator.
  for (auto it = answers_.begin(); it != answers_.end();) {
    if (it->armed && it->due <= now_) {
      due.push_back(std::move(*it));
      it = answers_.erase(it);
    } else {
      ++it;
    }
  }
  for (Answer& a : answers_) a.armed = true;
  for (Answer& a : due) a.deliver();
  pumping_ = false;
}
