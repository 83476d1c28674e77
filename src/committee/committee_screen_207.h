#pragma once

#include <cstdint>
#include <string_view>

#include "committee/committee_screen_state_207.h"

namespace QuarnHalvane::Committee {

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
