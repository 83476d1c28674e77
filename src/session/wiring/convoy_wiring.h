#pragma once

#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Core {
struct ConvoySave;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Session {

class GameSession;

// The player's convoy account in the session: built from the save's "Convoy" (a new one without),
// right after the inventory, and written back whole at every save while it holds anything. What the open order holds is
// the inventory's reservation (it can be neither spent nor cut by a capacity drop, though a raid
// may take it) and the wallet's; the account's overflow floors keep delivered stock above capacity
// and come down with the stock. The hooks read the account at each call, so a replaced account is
// seen at once. The account is held in a slot of this wiring's own.
struct ConvoyWiring {
  // A save's account whose order reserves a negative amount or a resource the convoy does not
  // carry, or whose floor is negative or not finite, reads those as 0 with one warning, reported
  // as a restore repair; the order is kept.
  static void Build(SessionServices& s, const GameSaveData* save);
  static void Save(SessionServices& s, GameSaveData& data);
  // The server's account in place of the live one, mended as a saved one is.
  static void Replace(SessionServices& s, ConvoySave convoy);

  // The floor the inventory keeps for a resource: the largest of the convoy's and the server's
  // shipment and reward floors; the stock's changes lower all three.
  static double PreservedOverflowFloor(const SessionServices& s, const std::string& resourceId);
};

// The session's live convoy account; null until its construction row has run.
Core::ConvoySave* ConvoyOf(const SessionServices& s);
Core::ConvoySave* ConvoyOf(const GameSession& session);

}  // namespace QuarnHalvane::Session
