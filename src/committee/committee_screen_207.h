#pragma once

#include <cstdint>
#include <string_view>

namespace QuarnHalvane::Committee {

enum class CommitteeScreenState207 : int32_t {
  Locked = 0,
  Local = 1,
  Disconnected = 2,
  Loading = 3,
  Waiting = 4,
  Failed = 5,
  Unavailable = 6,
  Ready = 7,
};

// What an event screen of the committee shows while trustworthy event data is missing: only
// Ready and Local draw the event itself, every other state its status line alone.
class CommitteeScreen207 {
 public:
  // `attempted` is taken for the screens' call shape and not read: whether an attempt failed
  // already arrives folded into `error`.
  static CommitteeScreenState207 State(bool unlocked, bool local, bool configured, bool loading, bool busy,
                                       int64_t attempted, bool error, bool verified, bool hasDay);
  static std::string_view Message(CommitteeScreenState207 state, bool english);
  // A reply is drawn only on the screen that asked for it, in the account session that asked.
  static bool MayReturn(bool sameScreen, bool sameSession) { return sameScreen && sameSession; }
};

}  // namespace QuarnHalvane::Committee
