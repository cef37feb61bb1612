#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

// What every Event is to the registry of live events: static events live as long as the program,
// so a test can ask whether a finished scene left a handler on any event at all, without a
// hand-kept list of them. Events register themselves when made and leave when destroyed.
class EventBase {
 public:
  // Handlers on every live event, in all.
  [[nodiscard]] static std::size_t HandlersOnAllEvents();
  // One line for each live event that has handlers: its argument types and whose the handlers
  // are ("Event<int> with 2 handlers: SpyPlayer::*, a function keyed by 0x...").
  [[nodiscard]] static std::vector<std::string> EventsWithHandlers();

  [[nodiscard]] virtual std::size_t HandlerCount() const = 0;

 protected:
  EventBase();
  EventBase(const EventBase& other);
  EventBase& operator=(const EventBase&) { return *this; }  // stays where it is in the registry
  virtual ~EventBase();

  // Who handles this event, for the registry's report: each handler's method type (nullptr for a
  // free function) and object or key.
  struct HandlerIdentity {
    const std::type_info* method;
    const void* key;
  };
  [[nodiscard]] virtual const std::type_info& EventType() const = 0;
  virtual void ListHandlers(std::vector<HandlerIdentity>& out) const = 0;

 private:
  EventBase* previous_ = nullptr;
  EventBase* next_ = nullptr;
};

// A program-wide multicast list of handlers.
//
// Subscribing appends an entry; unsubscribing removes the most recently added equal entry (same
// object, same method) and ignores a handler that is not in the list; raising calls a snapshot of
// the list in subscription order, so a handler may subscribe or unsubscribe while a raise is in
// progress without changing who that raise reaches. Raising an empty list does nothing.
template <class... Args>
class Event final : public EventBase {
 public:
  Event() = default;

  template <class T>
  void Subscribe(T* object, void (T::*method)(Args...)) {
    handlers_.push_back(MakeEntry(object, method));
  }

  template <class T>
  void Unsubscribe(T* object, void (T::*method)(Args...)) {
    Entry probe = MakeEntry(object, method);
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (it->SameAs(probe)) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }

  // A free handler, identified by `key` for unsubscribing (typically the subscriber's address).
  void Subscribe(const void* key, std::function<void(Args...)> fn) {
    Entry e;
    e.object = key;
    e.call = std::move(fn);
    handlers_.push_back(std::move(e));
  }

  void Unsubscribe(const void* key) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (it->object == key && it->methodType == nullptr) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }

  void Raise(Args... args) const {
    if (handlers_.empty()) return;
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& e : snapshot) e.call(args...);
  }

  [[nodiscard]] std::size_t HandlerCount() const override { return handlers_.size(); }
  [[nodiscard]] bool Empty() const { return handlers_.empty(); }
  void Clear() { handlers_.clear(); }

 private:
  [[nodiscard]] const std::type_info& EventType() const override { return typeid(Event); }
  void ListHandlers(std::vector<HandlerIdentity>& out) const override {
    for (const Entry& e : handlers_) out.push_back({e.methodType, e.object});
  }

  struct Entry {
    const void* object = nullptr;
    const std::type_info* methodType = nullptr;
    unsigned char method[2 * sizeof(void*)] = {};
    std::function<void(Args...)> call;

    [[nodiscard]] bool SameAs(const Entry& o) const {
      return object == o.object && methodType != nullptr && o.methodType != nullptr &&
             *methodType == *o.methodType && std::memcmp(method, o.method, sizeof(method)) == 0;
    }
  };

  template <class T>
  static Entry MakeEntry(T* object, void (T::*method)(Args...)) {
    using Method = void (T::*)(Args...);
    static_assert(sizeof(Method) <= sizeof(Entry::method), "member pointer too large");
    Entry e;
    e.object = object;
    e.methodType = &typeid(Method);
    std::memcpy(e.method, &method, sizeof(Method));
    e.call = [object, method](Args... args) { (object->*method)(args...); };
    return e;
  }

  std::vector<Entry> handlers_;
};
