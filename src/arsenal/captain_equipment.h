#pragma once

#include <optional>
#include <string_view>

namespace QuarnHalvane::Arsenal {

class IEquipmentSession;

// Who wears which piece: one piece per slot per captain, and a piece on one captain at most.
struct CaptainEquipment {
  // Puts the piece on the captain, or takes it off with none. With a configured server the
  // "equip" command goes out instead and true means it was sent. False, with nothing changed,
  // while saving is blocked, the arsenal is closed, the server client is busy or behind its
  // latest view, or for an unknown piece or a captain not owned.
  static bool Assign(IEquipmentSession* session, std::string_view pieceId, std::optional<std::string_view> captainId);
};

}  // namespace QuarnHalvane::Arsenal
