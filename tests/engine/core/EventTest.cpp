#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"

namespace {

struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void OnPing(int v) { log->push_back(name + std::to_string(v)); }
  void OnOther(int v) { log->push_back(name + "other" + std::to_string(v)); }
};

TEST(Event, RaiseCallsHandlersInSubscriptionOrderAndEmptyRaiseDoesNothing) {
  Event<int> e;
  e.Raise(1);  // no handler: nothing happens
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  e.Subscribe(&a, &Listener::OnPing);
  e.Subscribe(&b, &Listener::OnPing);
  e.Subscribe(&a, &Listener::OnOther);
  e.Raise(7);
  EXPECT_EQ(log, (std::vector<std::string>{"a7", "b7", "aother7"}));
}

TEST(Event, UnsubscribeRemovesTheLastEqualEntryOnly) {
  Event<int> e;
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  e.Subscribe(&a, &Listener::OnPing);
  e.Subscribe(&b, &Listener::OnPing);
  e.Subscribe(&a, &Listener::OnPing);
  e.Unsubscribe(&a, &Listener::OnPing);
  e.Unsubscribe(&b, &Listener::OnOther);  // not in the list: nothing changes
  e.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
  EXPECT_EQ(e.HandlerCount(), 2u);
}

TEST(Event, ARaiseCallsTheListAsItWasWhenTheRaiseBegan) {
  Event<> e;
  std::vector<std::string> log;
  struct SelfRemoving {
    Event<>* e;
    std::vector<std::string>* log;
    SelfRemoving* other = nullptr;
    void Handle() {
      log->push_back("handled");
      if (other == nullptr) return;
      e->Unsubscribe(this, &SelfRemoving::Handle);
      e->Unsubscribe(other, &SelfRemoving::Handle);
      e->Subscribe(this, &SelfRemoving::Handle);
    }
  };
  SelfRemoving first{&e, &log}, second{&e, &log};
  first.other = &second;
  e.Subscribe(&first, &SelfRemoving::Handle);
  e.Subscribe(&second, &SelfRemoving::Handle);
  e.Raise();  // second was removed during the raise but is still called by it
  EXPECT_EQ(log.size(), 2u);
  log.clear();
  e.Raise();  // now only first (re-added), and second no longer
  EXPECT_EQ(log.size(), 1u);
}

}  // namespace
