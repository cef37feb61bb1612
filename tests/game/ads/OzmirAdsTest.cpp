/*
 * Tests how often adverts may be shown, when they pay a reward and how loading is retried, judging
 * mostly by exact log lines. Scene installs a house ad service and builds the advert components on
 * a fresh runtime; the test then calls them and counts what was logged. Two clocks run apart:
 * Seconds steps frames, which move loading, showing and retries along, while Pass moves the local
 * date and time that the interstitial limit is measured by. The last test checks the date text in
 * which that time is stored.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/LocalDateTime.h"
#include "ads/OzmirAds.h"
#include "ads/OzmirAdsInitiator.h"
#include "core/Log.h"
#include "core/Runtime.h"
#include "engine/platform/TempDataFolder.h"
#include "platform/HouseAdService.h"
#include "platform/PreferencesStore.h"

namespace {

// Collect is a free function with no fixture to write to, so the lines live here. SetUp empties
// the list so that no test counts another's lines.
std::vector<std::string> g_lines;
void Collect(Log::Level, std::string_view line) {
  g_lines.emplace_back(line);
}

// Only whole lines match, so "Loading Ad: Rewarded_Android" does not count the longer line that
// goes on with "failed, retrying in 1 second...".
int Count(const std::string& line) {
  int n = 0;
  for (const std::string& l : g_lines) n += l == line;
  return n;
}

// A scene with the adverts' two components on a house ad service of its own, a local clock set
// by hand, and the log lines collected.
class OzmirAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_lines.clear();
    previous_ = Log::SetSink(&Collect);
    // The clock reads now_ at each call, so a later change to now_ takes effect at once. It
    // captures the fixture, which is why TearDown has to remove it.
    LocalDateTime::SetClock([this] { return now_; });
  }
  // The runtime goes first, so the components are destroyed while the service, the clock and the
  // log sink are still in place. The handler count is checked last, when nothing in the scene can
  // still be subscribed.
  void TearDown() override {
    runtime_.reset();
    AdService::Install(nullptr);
    LocalDateTime::SetClock({});
    Log::SetSink(previous_);
    EXPECT_EQ(OzmirAds::OnRewardedShowCompleted.HandlerCount(), 0u);
  }

  // The service is installed before the components are created, and one frame is stepped before
  // the caller gets the component. A second call in the same test replaces the runtime, so a
  // reference from the earlier call must not be used again.
  OzmirAds& Scene(HouseAdService::Options options, bool initiator = true) {
    AdService::Install(std::make_unique<HouseAdService>(std::move(options)));
    runtime_ = std::make_unique<Runtime>();
    SceneObject& o = runtime_->CreateObject("Ads");
    if (initiator) o.Add<OzmirAdsInitiator>();
    OzmirAds& ads = o.Add<OzmirAds>();
    runtime_->Step();
    return ads;
  }
  // Real time: under an advert the game's own time stands still.
  void Seconds(double s) { runtime_->StepFrames(static_cast<int>(s / 0.05 + 0.5), 0.05); }
  // Moves the date only; no frame runs, so pending loads and retries do not advance.
  void Pass(double s) { now_ = now_.PlusSeconds(s); }
  [[nodiscard]] std::string Stored() const {
    return PreferencesStore::Instance().GetString("lastInterstitialTime");
  }

  TempDataFolder data_;
  LocalDateTime now_ = LocalDateTime::FromCivil(2026, 12, 24, 16, 30, 0);
  std::unique_ptr<Runtime> runtime_;
  Log::Sink previous_ = nullptr;
};

HouseAdService::Options Instant() {
  HouseAdService::Options o;
  o.mode = HouseAdService::Mode::Instant;
  return o;
}

TEST_F(OzmirAdsTest, FirstInterstitialOfAnInstallShowsThenOnlyAfter240Seconds) {
  OzmirAds& ads = Scene(Instant());
  Seconds(0.2);
  struct Step {
    double after;  // seconds since the previous request
    bool shown;
  };
  // The requests fall at 0, 10 and 240 s. The refused one at 10 s must not restart the wait: if it
  // did, the third would come only 230 s later and be refused too.
  for (const Step& step : {Step{0.0, true}, Step{10.0, false}, Step{230.0, true}}) {
    Pass(step.after);
    ads.LoadInterstitialAd();
    Seconds(0.2);
    // The log keeps growing over the three requests, so each is judged by the difference.
    const int before = Count("Showing Ad: Interstitial_Android");
    ads.ShowInterstitialAd();
    EXPECT_EQ(Count("Showing Ad: Interstitial_Android") - before, step.shown ? 1 : 0) << step.after;
    Seconds(0.2);
  }
  EXPECT_EQ(Count("Completed showing Ad Unit Interstitial_Android"), 2);
  EXPECT_EQ(Count("Giving Reward Rewarded_Android"), 0) << "an interstitial pays nothing";
}

TEST_F(OzmirAdsTest, CapJustUnderAndAt240Seconds) {
  // The limit itself is included: 239.9 s is refused and 240.0 s is shown.
  for (const double age : {239.9, 240.0}) {
    OzmirAds& ads = Scene(Instant());
    const LocalDateTime last = LocalDateTime::FromCivil(2026, 12, 24, 16, 0, 0);
    // Written after the components' first frame, so the test passes only if ShowInterstitialAd
    // takes the stored time into account when it is called.
    PreferencesStore::Instance().SetString("lastInterstitialTime", last.ToText());
    now_ = last.PlusSeconds(age);
    g_lines.clear();
    ads.ShowInterstitialAd();
    const bool shown = age >= 240.0;
    EXPECT_EQ(Count("Showing Ad: Interstitial_Android"), shown ? 1 : 0) << age;
    EXPECT_EQ(Stored(), shown ? now_.ToText() : last.ToText()) << age;
    // The field holds the time read from the store, even when the show has just stored a newer
    // one.
    EXPECT_EQ(ads.lastInterstitialTime, last);
  }
}

TEST_F(OzmirAdsTest, UnreadableOrAncientStoredTimeCountsAsAbsent) {
  for (const std::string stored : {"not a date", "1/1/0999 1:00:00 AM", ""}) {
    OzmirAds& ads = Scene(Instant());
    PreferencesStore::Instance().SetString("lastInterstitialTime", stored);
    g_lines.clear();
    ads.ShowInterstitialAd();
    EXPECT_EQ(Count("Showing Ad: Interstitial_Android"), 1) << stored;
    EXPECT_EQ(Stored(), now_.ToText());
    // Year 1 is the year of LocalDateTime::MinValue, so far more than 240 s have passed and the
    // advert shows.
    EXPECT_EQ(ads.lastInterstitialTime.Year(), 1);
  }
}

TEST_F(OzmirAdsTest, RewardedSkippedPaysNothingWatchedPaysOnceAndLoadsTheNext) {
  for (const bool watched : {false, true}) {
    HouseAdService::Options options;
    options.rewardedSeconds = 3.0;
    OzmirAds& ads = Scene(options);
    int rewards = 0;
    // The address of rewards serves as the subscription's key. It is unsubscribed below, before
    // the variable goes out of scope, and TearDown expects no handler to remain.
    OzmirAds::OnRewardedShowCompleted.Subscribe(&rewards, [&rewards] { ++rewards; });
    Seconds(1.0);  // initialised
    ads.LoadRewardedAd();
    Seconds(1.0);  // loaded
    ASSERT_EQ(Count("Ad Loaded: Rewarded_Android"), 1);
    ads.ShowRewardedAd();
    // The advert lasts 3 s: closing it after 3.5 s counts as watched, after 1 s as skipped.
    Seconds(watched ? 3.5 : 1.0);
    HouseAdService::Installed()->Close();
    Seconds(0.5);
    OzmirAds::OnRewardedShowCompleted.Unsubscribe(&rewards);
    // This line is logged for a skipped advert too, so it does not show that a reward was paid.
    EXPECT_EQ(Count("Completed showing Ad Unit Rewarded_Android"), 1);
    EXPECT_EQ(rewards, watched ? 1 : 0);
    EXPECT_EQ(Count("Giving Reward Rewarded_Android"), watched ? 1 : 0);
    EXPECT_EQ(Count("Loading Ad: Rewarded_Android"), watched ? 2 : 1) << "the next one is loaded";
    g_lines.clear();
  }
}

TEST_F(OzmirAdsTest, LoadBeforeInitialisationRetriesEverySecondThenLoadsOnce) {
  HouseAdService::Options options;
  options.initializeSeconds = 3.5;
  OzmirAds& ads = Scene(options);
  ads.LoadRewardedAd();
  ads.LoadInterstitialAd();
  Seconds(3.2);
  // The attempts at 0, 1, 2 and 3 s all come before initialisation at 3.5 s.
  EXPECT_EQ(Count("Loading Ad: Rewarded_Android failed, retrying in 1 second..."), 4);
  EXPECT_EQ(Count("Loading Ad: Rewarded_Android"), 0);
  Seconds(2.0);  // initialised at 3.5 s, the retry at 4 s loads
  EXPECT_EQ(Count("Loading Ad: Rewarded_Android failed, retrying in 1 second..."), 4);
  EXPECT_EQ(Count("Loading Ad: Rewarded_Android"), 1);
  EXPECT_EQ(Count("Ad service initialization complete."), 1);
  // The interstitial retries every 5 seconds: once at 0 s, loaded at its retry at 5 s.
  EXPECT_EQ(Count("Loading Ad: Interstitial_Android failed, retrying in 5 second..."), 1);
  EXPECT_EQ(Count("Loading Ad: Interstitial_Android"), 1);
  // Long enough for several more one-second retries, had they not stopped.
  Seconds(3.0);
  EXPECT_EQ(Count("Loading Ad: Rewarded_Android"), 1) << "no retry once loaded";
}

TEST_F(OzmirAdsTest, FailuresAreLoggedWithTheirNames) {
  HouseAdService::Options options;
  options.mode = HouseAdService::Mode::Offline;
  OzmirAds& ads = Scene(options);
  Seconds(1.0);
  ads._androidAdUnitId = "Interstitial_Android";
  ads.LoadInterstitialAd();
  ads.ShowRewardedAd();
  Seconds(0.2);
  EXPECT_EQ(Count("Error loading Ad Unit: Interstitial_Android - NETWORK_ERROR - no connection to "
                  "the ad service"),
            1);
  EXPECT_EQ(Count("Error showing Ad Unit Rewarded_Android: NO_CONNECTION - no connection to the "
                  "ad service"),
            1);
}

TEST(LocalDateTimeTest, TextRoundTripsAndRejectsWhatIsNotADate) {
  const LocalDateTime t = LocalDateTime::FromCivil(2026, 2, 28, 0, 5, 9);
  // Hour 0 is written as 12 AM. Month and day have no leading zero, while minutes and seconds do.
  EXPECT_EQ(t.ToText(), "2/28/2026 12:05:09 AM");
  EXPECT_EQ(LocalDateTime::Parse(t.ToText()), t);
  EXPECT_EQ(LocalDateTime::FromCivil(2024, 12, 31, 23, 59, 59).ToText(), "12/31/2024 11:59:59 PM");
  EXPECT_EQ(LocalDateTime::MinValue().Year(), 1);
  // From 23:56:00 to midnight is 4 minutes, or 240 s, here across the change of year.
  EXPECT_DOUBLE_EQ(LocalDateTime::FromCivil(2025, 1, 1, 0, 0, 0)
                       .SecondsSince(LocalDateTime::FromCivil(2024, 12, 31, 23, 56, 0)),
                   240.0);
  // In turn: no text, a day February lacks, month 13, hour 13 with PM, no AM or PM, and a stray
  // letter at the end.
  for (const char* bad : {"", "2/30/2026 1:00:00 AM", "13/1/2026 1:00:00 PM",
                          "1/1/2026 13:00:00 PM", "1/1/2026 1:00:00", "1/1/2026 1:00:00 AMX"}) {
    EXPECT_FALSE(LocalDateTime::Parse(bad).has_value()) << bad;
  }
}

}  // namespace
