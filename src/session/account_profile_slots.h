#pragma once

#include <string>
#include <string_view>
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

// Save keys per server account, derived from a root key ("profile" or an acceptance profile),
// and which key of a root was selected last (stored setting "quarn.account.selected." + root).
class AccountProfileSlots {
 public:
  static constexpr std::string_view Separator = "-account-";
  static constexpr std::string_view SelectedSettingPrefix = "quarn.account.selected.";

  // The part of a key before the first "-account-" (the whole key without one).
  static std::string Root(std::string_view key);
  // The key to load for this root: the stored selection when it is a well-formed account key
  // of this root that still has files on the device, else the root itself.
  static std::string Selected(std::string_view root);
};

}  // namespace QuarnHalvane::Session
