#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sumora::excel {

// Keeps an event handler connected while it lives, as a connected event sink
// does; destroying it (or Disconnect) disconnects the handler.
class EventSubscription {
 public:
  EventSubscription() = default;
  EventSubscription(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
  EventSubscription(EventSubscription&& other) noexcept
      : disconnect_(std::exchange(other.disconnect_, nullptr)) {}
  EventSubscription& operator=(EventSubscription&& other) noexcept {
    if (this != &other) {
      Disconnect();
      disconnect_ = std::exchange(other.disconnect_, nullptr);
    }
    return *this;
  }
  EventSubscription(const EventSubscription&) = delete;
  EventSubscription& operator=(const EventSubscription&) = delete;
  ~EventSubscription() { Disconnect(); }

  bool Connected() const { return static_cast<bool>(disconnect_); }
  void Disconnect() {
    if (auto disconnect = std::exchange(disconnect_, nullptr)) disconnect();
  }

 private:
  std::function<void()> disconnect_;
};

// An event of a host object. Handlers run in the order they were connected;
// a handler may connect or disconnect handlers while the event is raised.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] EventSubscription Subscribe(Handler handler) {
    std::uint64_t id = ++state_->lastId;
    state_->handlers.push_back({id, std::make_shared<Handler>(std::move(handler))});
    std::weak_ptr<State> weak = state_;
    return EventSubscription([weak, id] {
      if (auto state = weak.lock()) {
        std::erase_if(state->handlers, [id](const Entry& entry) { return entry.id == id; });
      }
    });
  }

  void Raise(Args... args) const {
    auto snapshot = state_->handlers;  // handlers may change the list while they run
    for (const auto& entry : snapshot) {
      bool stillConnected = std::any_of(state_->handlers.begin(), state_->handlers.end(),
                                        [&](const Entry& e) { return e.id == entry.id; });
      if (stillConnected) (*entry.handler)(args...);
    }
  }

  bool HasHandlers() const { return !state_->handlers.empty(); }

 private:
  struct Entry {
    std::uint64_t id;
    std::shared_ptr<Handler> handler;
  };
  struct State {
    std::uint64_t lastId = 0;
    std::vector<Entry> handlers;
  };
  std::shared_ptr<State> state_;
};

}  // namespace sumora::excel
