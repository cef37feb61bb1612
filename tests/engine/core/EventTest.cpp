/*
 * Checks how Event keeps and calls its handlers: in subscription order, from the list as it stood
 * when the raise began, with removal taking out one entry at a time. Handlers append to a shared
 * log, whose contents show who was called and when. The last test follows the program-wide
 * registry, which counts the handlers on all live events and describes them as text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"

namespace {

// The log is borrowed and must outlive the listener. The name and value in each line show which
// handler ran and with what argument.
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
  // The list is now a, b, a. Removing a takes the last one and leaves a, b, so the order of the
  // rest stays.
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
  // `first` takes both entries out and puts itself back while the raise runs; `second` has no
  // `other` and only logs.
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
  // The list now holds `first` alone, added again during the raise above, so one line is logged.
  e.Raise();  // now only first (re-added), and second no longer
  EXPECT_EQ(log.size(), 1u);
}

}  // namespace

namespace {

// A static event, as the game declares them: made before main, registered without a list.
Event<int> g_programWide;

bool Mentions(const std::vector<std::string>& lines, const std::string& what) {
  for (const std::string& line : lines) {
    if (line.find(what) != std::string::npos) return true;
  }
  return false;
}

TEST(EventRegistry, EveryLiveEventIsInItStaticOrNotUntilItIsDestroyed) {
  // Events elsewhere in the program may already have handlers, so the checks below compare with
  // this count instead of with zero.
  const std::size_t before = EventBase::HandlersOnAllEvents();
  std::vector<std::string> log;
  Listener a{&log, "a"};

  g_programWide.Subscribe(&a, &Listener::OnPing);
  EXPECT_EQ(EventBase::HandlersOnAllEvents(), before + 1);
  EXPECT_TRUE(Mentions(EventBase::EventsWithHandlers(), "Event<int> with 1 handler: void ("))
      << testing::PrintToString(EventBase::EventsWithHandlers());
  EXPECT_TRUE(Mentions(EventBase::EventsWithHandlers(), "Listener::*)(int)"));
  g_programWide.Unsubscribe(&a, &Listener::OnPing);
  EXPECT_EQ(EventBase::HandlersOnAllEvents(), before);

  {
    Event<int> local;
    local.Subscribe(&a, &Listener::OnPing);
    // A lambda has no identity to unsubscribe by, so it is stored under a key, here `&a`.
    local.Subscribe(&a, [](int) {});
    auto copy = std::make_unique<Event<int>>(local);  // an event of its own, with the handlers
    Event<int> assigned;
    assigned = local;
    // Three events with two handlers each: `local`, its copy and the one assigned from it.
    EXPECT_EQ(EventBase::HandlersOnAllEvents(), before + 6);
    EXPECT_TRUE(Mentions(EventBase::EventsWithHandlers(), "a function keyed by"));
    copy.reset();
    assigned.Clear();
    // The copy is destroyed and the assigned event is empty, which leaves the two handlers of
    // `local`.
    EXPECT_EQ(EventBase::HandlersOnAllEvents(), before + 2);
  }
  // Leaving the scope destroyed `local` with its handlers still subscribed, and they no longer
  // count.
  EXPECT_EQ(EventBase::HandlersOnAllEvents(), before);
  EXPECT_FALSE(Mentions(EventBase::EventsWithHandlers(), "Listener"));
}

}  // namespace
