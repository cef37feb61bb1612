#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/Event.h"

namespace {

// After every test, no event may keep a handler: static events outlive the test, and a handler
// left on one would be called into whatever the test destroyed. Events register themselves, so
// this covers every event of the engine and the game.
class NoHandlerLeftBehind : public testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const testing::TestInfo& test) override {
    const std::vector<std::string> left = EventBase::EventsWithHandlers();
    if (left.empty()) return;
    failed_ = true;
    std::fprintf(stderr, "%s.%s left handlers on events:\n", test.test_suite_name(), test.name());
    for (const std::string& line : left) std::fprintf(stderr, "  %s\n", line.c_str());
  }
  [[nodiscard]] bool Failed() const { return failed_; }

 private:
  bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  auto* check = new NoHandlerLeftBehind;  // owned by gtest's listener list
  testing::UnitTest::GetInstance()->listeners().Append(check);
  const int status = RUN_ALL_TESTS();
  return status != 0 ? status : check->Failed() ? 1 : 0;
}
