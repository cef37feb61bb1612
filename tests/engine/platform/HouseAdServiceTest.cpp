/*
 * Drives a HouseAdService by hand and checks which answers its listeners hear, in what order and
 * in which frame. The fixture steps a Runtime and then pumps the service with that runtime's
 * clock, so time moves for the service only inside Frames. Recorder turns each callback into a
 * short string with its frame number, and the tests compare the whole list. A test builds a
 * service with Make, usually gets it ready with Initialized, then loads, shows and closes adverts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Runtime.h"
#include "platform/HouseAdService.h"

namespace {

// Writes down every answer with the frame it came in.
class Recorder : public AdInitializationListener, public AdLoadListener, public AdShowListener {
 public:
  explicit Recorder(Runtime& rt) : rt_(rt) {}
  struct Heard {
    std::string what;
    long frame;
  };
  std::vector<Heard> heard;
  std::function<void()> onAnswer;  // runs inside every answer

  void OnInitializationComplete() override { Note("init"); }
  void OnInitializationFailed(AdInitializationError e, const std::string&) override {
    Note("init failed " + std::string(NameOf(e)));
  }
  void OnAdLoaded(const std::string& unit) override { Note("loaded " + unit); }
  void OnAdFailedToLoad(const std::string& unit, AdLoadError e, const std::string&) override {
    Note("load failed " + unit + " " + std::string(NameOf(e)));
  }
  void OnShowFailure(const std::string& unit, AdShowError e, const std::string&) override {
    Note("show failed " + unit + " " + std::string(NameOf(e)));
  }
  void OnShowStart(const std::string& unit) override { Note("start " + unit); }
  void OnShowClick(const std::string& unit) override { Note("click " + unit); }
  void OnShowComplete(const std::string& unit, AdShowCompletionState s) override {
    Note("complete " + unit + " " + std::string(NameOf(s)));
  }

  [[nodiscard]] std::vector<std::string> What() const {
    std::vector<std::string> out;
    for (const Heard& h : heard) out.push_back(h.what);
    return out;
  }

 private:
  // The answer is stored before the hook runs, so the hook already counts it: during the first
  // answer heard.size() is 1.
  void Note(std::string what) {
    heard.push_back({std::move(what), rt_.GetTime().frameCount});
    if (onAnswer) onAnswer();
  }
  // Read at each answer, so the runtime must outlive the recorder. The fixture declares rt_ before
  // recorder_, which builds it first and destroys it last.
  Runtime& rt_;
};

class HouseAdServiceTest : public ::testing::Test {
 protected:
  // Replaces any earlier service, so a loop can start each case afresh while the runtime and its
  // frame count run on.
  void Make(HouseAdService::Options options) {
    service_ = std::make_unique<HouseAdService>(std::move(options));
  }
  // Only the pump drives the service here (the program's service is a different one).
  void Frames(int n, double seconds = 0.1) {
    for (int i = 0; i < n; ++i) {
      // The runtime steps first, so an answer given inside Pump is stamped with the new frame and
      // the service sees the advanced clock.
      rt_.Step(seconds);
      service_->Pump(rt_.RealTimeExact());
    }
  }
  void Initialized() {
    service_->Initialize("1234567", false, recorder_);
    // 20 frames of 0.1 s make 2 s, well past the start-up that the first test sees finish between
    // 0.5 s and 0.7 s. The recorder is then emptied so that a test's list begins with its own
    // answers.
    Frames(20);
    recorder_->heard.clear();
  }

  Runtime rt_;
  std::unique_ptr<HouseAdService> service_;
  std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>(rt_);
};

TEST_F(HouseAdServiceTest, AnswersComeInALaterFrameNeverInsideTheCall) {
  Make({});
  service_->Initialize("1234567", false, recorder_);
  EXPECT_TRUE(recorder_->heard.empty());
  EXPECT_FALSE(service_->IsInitialized());
  Frames(5);  // 0.5 s: still initialising
  EXPECT_TRUE(recorder_->heard.empty());
  Frames(2);
  ASSERT_EQ(recorder_->What(), std::vector<std::string>{"init"});
  EXPECT_TRUE(service_->IsInitialized());

  // An answer that calls the service again hears the next answer in a later frame.
  recorder_->heard.clear();
  // Only the first answer triggers another load. The failure of "Nowhere" is the second entry, so
  // the size is 2 by then and the chain stops.
  recorder_->onAnswer = [this] {
    if (recorder_->heard.size() == 1) service_->Load("Nowhere", recorder_);
  };
  const long before = rt_.GetTime().frameCount;
  service_->Load("Interstitial_Android", recorder_);
  EXPECT_TRUE(recorder_->heard.empty());
  Frames(12);
  ASSERT_EQ(recorder_->What(), (std::vector<std::string>{"loaded Interstitial_Android",
                                                         "load failed Nowhere INVALID_ARGUMENT"}));
  EXPECT_GT(recorder_->heard[0].frame, before);
  // Strictly greater: a request made from inside an answer must not be served by the same pump.
  EXPECT_GT(recorder_->heard[1].frame, recorder_->heard[0].frame);
}

TEST_F(HouseAdServiceTest, NamedErrors) {
  struct Case {
    HouseAdService::Mode mode;
    bool load;
    std::string unit;
    std::string heard;
  };
  // The same unit gives a different error for each call and mode. Offline, a load reports
  // NETWORK_ERROR and a show NO_CONNECTION; in normal mode, showing a unit that was not loaded
  // gives NOT_READY.
  const std::vector<Case> cases = {
      {HouseAdService::Mode::Normal, true, "Banner_iOS", "load failed Banner_iOS INVALID_ARGUMENT"},
      {HouseAdService::Mode::Offline, true, "Interstitial_Android",
       "load failed Interstitial_Android NETWORK_ERROR"},
      {HouseAdService::Mode::Offline, false, "Interstitial_Android",
       "show failed Interstitial_Android NO_CONNECTION"},
      {HouseAdService::Mode::Normal, false, "Rewarded_Android",
       "show failed Rewarded_Android NOT_READY"},
  };
  for (const Case& c : cases) {
    HouseAdService::Options options;
    options.mode = c.mode;
    Make(options);
    Initialized();
    if (c.load) {
      service_->Load(c.unit, recorder_);
    } else {
      service_->Show(c.unit, recorder_);
    }
    Frames(3);
    EXPECT_EQ(recorder_->What(), std::vector<std::string>{c.heard}) << c.unit;
  }
}

TEST_F(HouseAdServiceTest, BeforeInitialisationAndWithABadGameId) {
  Make({});
  // Requests made too early are not dropped or answered on the spot; their failures wait for the
  // pump and arrive in the order of the calls.
  service_->Load("Rewarded_Android", recorder_);
  service_->Show("Rewarded_Android", recorder_);
  // The five-digit id is refused, where the seven-digit one in the other tests is accepted.
  service_->Initialize("12345", false, recorder_);
  Frames(20);
  EXPECT_EQ(recorder_->What(),
            (std::vector<std::string>{"load failed Rewarded_Android INITIALIZE_FAILED",
                                      "show failed Rewarded_Android NOT_INITIALIZED",
                                      "init failed INVALID_ARGUMENT"}));
  EXPECT_FALSE(service_->IsInitialized());
}

TEST_F(HouseAdServiceTest, ClosedEarlyIsSkippedWatchedToTheEndIsCompleted) {
  for (const bool early : {true, false}) {
    HouseAdService::Options options;
    options.rewardedSeconds = 3.0;
    Make(options);
    Initialized();
    service_->Load("Rewarded_Android", recorder_);
    Frames(10);
    service_->Show("Rewarded_Android", recorder_);
    Frames(2);
    ASSERT_TRUE(service_->IsShowing());
    ASSERT_NE(service_->Current(), nullptr);
    EXPECT_TRUE(service_->Current()->rewarded);
    // If the advert began on the second of the two frames above, 31 more add 3.1 s and pass the 3
    // s mark; the early case has had 1.2 s at most.
    Frames(early ? 10 : 31);  // 1 s, or past the 3 s end
    // Has to be read before Close. An advert that has run its length stays current until it is
    // closed, so the pointer is still usable here.
    EXPECT_EQ(service_->Current()->WatchedToEnd(), !early);
    service_->Close();
    Frames(2);
    EXPECT_FALSE(service_->IsShowing());
    EXPECT_FALSE(service_->IsLoaded("Rewarded_Android")) << "shown once, loaded again for the next";
    EXPECT_EQ(recorder_->What(),
              (std::vector<std::string>{"loaded Rewarded_Android", "start Rewarded_Android",
                                        early ? "complete Rewarded_Android SKIPPED"
                                              : "complete Rewarded_Android COMPLETED"}));
  }
}

TEST_F(HouseAdServiceTest, InstantAdvertsFinishAtOnceAndAGoneListenerHearsNothing) {
  HouseAdService::Options options;
  options.mode = HouseAdService::Mode::Instant;
  Make(options);
  Initialized();
  service_->Load("Interstitial_Android", recorder_);
  Frames(2);
  service_->Show("Interstitial_Android", recorder_);
  // No Close is called in this mode: the completion follows the start by itself within these
  // frames.
  Frames(4);
  EXPECT_EQ(recorder_->What(),
            (std::vector<std::string>{"loaded Interstitial_Android", "start Interstitial_Android",
                                      "complete Interstitial_Android COMPLETED"}));

  auto gone = std::make_shared<Recorder>(rt_);
  service_->Load("Interstitial_Android", gone);
  // Drops the test's only reference while the answer is still waiting. The load must finish all
  // the same, which IsLoaded shows below.
  gone.reset();
  Frames(3);  // nothing to call, nothing breaks
  EXPECT_TRUE(service_->IsLoaded("Interstitial_Android"));
}

}  // namespace
