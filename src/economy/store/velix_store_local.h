#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "economy/items/speedup_kind.h"
#include "economy/items/speedup_planner.h"

namespace QuarnHalvane::Economy {

class IVipSession;

// The premium shop on the phone, where the session's local playtest tools are open (never in a
// production build, where the server decides): the shop's rules applied to copies of the
// player's state, adopted only once every check has passed, so that a refusal changes nothing.
// Each returns nothing on success, else the text to show.
class VelixStoreLocal {
 public:
  static constexpr const char* BuyGateText = "Satın almak için hesabını bağla.";
  static constexpr const char* OpenGateText = "Paketi kullanmak için hesabını bağla.";
  static constexpr const char* ChooseResourceText = "Kaynak seç.";

  static std::optional<std::string> Buy(IVipSession& session, const std::string& productId,
                                        const std::string& transactionId, int32_t version, int64_t week,
                                        int64_t maximumPrice);
  static std::optional<std::string> OpenPack(IVipSession& session, const std::string& packId,
                                             const std::string& resourceId, const std::string& transactionId,
                                             int32_t count);

  // The quest journal's speed-up stock of the kind; null without a journal.
  static SpeedupStock* Stock(IVipSession& session, SpeedupKind kind);
};

}  // namespace QuarnHalvane::Economy
