#include "core/Event.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// The live events, a list threaded through them (an event made or freed costs no allocation).
EventBase*& First() {
  static EventBase* first = nullptr;
  return first;
}
}  // namespace

EventBase::EventBase() : next_(First()) {
  if (next_ != nullptr) next_->previous_ = this;
  First() = this;
}

EventBase::EventBase(const EventBase& /*other*/) : EventBase() {}

EventBase::~EventBase() {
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

std::vector<std::string> EventBase::EventsWithHandlers() {
  std::vector<std::string> out;
  for (const EventBase* e = First(); e != nullptr; e = e->next_) {
    if (e->HandlerCount() > 0) out.push_back(e->Describe());
  }
  return out;
}

std::string EventBase::Readable(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string EventBase::DescribeHandler(const std::type_info* method, const void* key) {
  if (method != nullptr) return Readable(*method);
  char address[32];
  std::snprintf(address, sizeof address, "%p", key);
  return std::string("a function keyed by ") + address;
}
