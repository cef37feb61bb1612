/*
 * Keeps the registry of live events as a doubly linked list threaded through the events
 * themselves, and reports on it. Constructors put an event at the head and the destructor unlinks
 * it, so the two static queries can walk from the head and ask each event about its handlers. The
 * list has no lock.
 */
#include "core/Event.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// The live events, a list threaded through them (an event made or freed costs no allocation).
EventBase*& First() {
  // Needs no run-time initialisation, so static events in any source file can register before main
  // starts.
  static EventBase* first = nullptr;
  return first;
}
}  // namespace

EventBase::EventBase() : next_(First()) {
  if (next_ != nullptr) next_->previous_ = this;
  First() = this;
}

// A copy registers as a new entry of its own; taking over the other event's links would corrupt
// the list.
EventBase::EventBase(const EventBase& /*other*/) : EventBase() {}

EventBase::~EventBase() {
  // Without a predecessor this event is the head, so the head has to move on.
  if (previous_ != nullptr) {
    previous_->next_ = next_;
  } else {
    First() = next_;
  }
  if (next_ != nullptr) next_->previous_ = previous_;
}

std::size_t EventBase::HandlersOnAllEvents() {
  std::size_t count = 0;
  for (const EventBase* e = First(); e != nullptr; e = e->next_) count += e->HandlerCount();
  return count;
}

namespace {
// The demangler returns memory from malloc, hence std::free as the deleter. If demangling fails,
// the raw type name is used.
std::string Readable(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
}  // namespace

std::vector<std::string> EventBase::EventsWithHandlers() {
  std::vector<std::string> out;
  std::vector<HandlerIdentity> handlers;
  for (const EventBase* e = First(); e != nullptr; e = e->next_) {
    if (e->HandlerCount() == 0) continue;
    handlers.clear();
    e->ListHandlers(handlers);
    std::string line = Readable(e->EventType());
    line += " with ";
    line += std::to_string(handlers.size());
    line += handlers.size() == 1 ? " handler:" : " handlers:";
    for (const HandlerIdentity& h : handlers) {
      line += ' ';
      if (h.method != nullptr) {
        line += Readable(*h.method);
      } else {
        char address[32];
        std::snprintf(address, sizeof address, "%p", h.key);
        line += "a function keyed by ";
        line += address;
      }
    }
    out.push_back(std::move(line));
  }
  return out;
}
