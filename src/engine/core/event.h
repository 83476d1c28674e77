#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// A multicast event: handlers run in subscription order. Handlers may subscribe or unsubscribe
// (themselves or others) while the event is being raised: removed handlers that have not run
// yet are skipped, added ones run from the next Raise.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = uint64_t;

  Token Subscribe(Handler handler) {
    Token token = nextToken++;
    handlers.push_back(std::make_shared<Entry>(Entry{token, std::move(handler), true}));
    return token;
  }

  void Unsubscribe(Token token) {
    for (auto& entry : handlers)
      if (entry->token == token) entry->live = false;
    std::erase_if(handlers, [token](const auto& entry) { return entry->token == token; });
  }

  void Clear() {
    for (auto& entry : handlers) entry->live = false;
    handlers.clear();
  }

  bool HasHandlers() const { return !handlers.empty(); }

  void Raise(Args... args) const {
    auto snapshot = handlers;
    for (auto& entry : snapshot)
      if (entry->live) entry->handler(args...);
  }

 private:
  struct Entry {
    Token token;
    Handler handler;
    bool live;
  };
  std::vector<std::shared_ptr<Entry>> handlers;
  Token nextToken = 1;
};

}  // namespace Engine
