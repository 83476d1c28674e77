#pragma once

#include <cstdint>

#include "core/save/mailbox_save_data.h"

namespace QuarnHalvane::Mail {

struct MailRules {
  // The most messages the mailbox keeps.
  static constexpr int32_t MaxMessages = static_cast<int32_t>(Core::MailboxSaveData::MaxMessages);
};

}  // namespace QuarnHalvane::Mail
