#pragma once

#include <cstdint>
#include <string>

#include "engine/json/json_value.h"
#include "session/session_tables.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

class GameSession;

// The server's own sections the session keeps verbatim while the server owns the colony economy
// ("ResourceRewards208", "Ark207", "Shipment207", "Salvage207"), each a JSON object or nothing,
// and the two overflow floors they carry: stock the server credited above storage is kept until
// it is spent. Setters store deep copies and readers hand out copies; only the two reduce
// operations change a held section in place. Held in a slot of this wiring's own.
struct ServerEconomyWiring {
  // Restore rows: the three sections of the save, then its salvage section.
  static void RestoreSections(SessionServices& s, const GameSaveData& data);
  static void RestoreSalvage(SessionServices& s, const GameSaveData& data);
  // The save row of the four: deep copies of the held ones; a section never held is written as
  // it was loaded.
  static void SaveSections(SessionServices& s, GameSaveData& data);

  static void ApplyResourceRewards208(SessionServices& s, const Engine::Json::Value* section);
  static void ApplySettlement207(SessionServices& s, const Engine::Json::Value* ark,
                                 const Engine::Json::Value* shipment);
  static void ApplySalvage207(SessionServices& s, const Engine::Json::Value* section);
  // After a server application the held sections are the whole truth: what the save loaded
  // beside them (a section that was no object) is not written back.
  static void ForgetLoadedSections(SessionServices& s);

  // The live colony as the server reads it (the caller saves first): the save record at `now`,
  // its "ColonyPvpEconomy" and its colony link in the server's form. Never written to the phone.
  static GameSaveData CaptureForServer(SessionServices& s, int64_t now);
  // The saved server document: the colony saved, then captured at the clock's now, the one way
  // every upload, checkpoint, import and account migration takes it. `Raise`: a save that failed
  // throws (an import or migration never sends what is not on disk); `Continue`: the failure is
  // logged or latched by the save itself and the capture goes on.
  enum class SaveFailure { Raise, Continue };
  static GameSaveData SaveAndCapture(SessionServices& s, SaveFailure onFailure);
  static Engine::Json::Value SavedServerDocument(SessionServices& s, SaveFailure onFailure);

  // A merged server world onto the live services. Every section it reads is converted into its
  // record first (a missing or null section, or one of the wrong kind, is its default record);
  // false, with nothing changed, when the shipment or reward section fails its check or a
  // conversion fails. An error that still escapes part-way puts the inventory's floor hook back,
  // latches a save-blocked reason, so the half-applied colony is never written, and propagates.
  // The link's state and the fleet record stay the same objects.
  static bool ApplyServerColonyEconomy(SessionServices& s, const Engine::Json::Value& merged);
  // A merged alliance world's convoy account, stock, production buffer, Velix and mailbox. A
  // missing or unreadable convoy is a new one and a missing buffer an empty one; missing stock,
  // Velix or mail leave the live ones as they are. Everything is read before anything changes.
  static void ApplyConvoyEconomy(SessionServices& s, const Engine::Json::Value& merged);
  static constexpr const char* PartlyAppliedReason =
      "the server colony was applied only in part; the save on disk is kept";

  // Copies of the held sections; null for none.
  static Engine::Json::Value ResourceRewards208(const SessionServices& s);
  static Engine::Json::Value Ark207(const SessionServices& s);
  static Engine::Json::Value Shipment207(const SessionServices& s);
  static Engine::Json::Value Salvage207(const SessionServices& s);

  // The floor of a resource: the positive, finite "OverflowFloor" entry of a protocol-1
  // section; 0 otherwise.
  static double ShipmentOverflowFloor207(const SessionServices& s, const std::string& resourceId);
  static double ResourceRewardFloor208(const SessionServices& s, const std::string& resourceId);
  // Lowers a floor entry the section holds to min(its floor, amount); nothing otherwise.
  static void ReduceShipmentOverflow207(SessionServices& s, const std::string& resourceId, double amount);
  static void ReduceResourceRewardFloor208(SessionServices& s, const std::string& resourceId, double amount);
};

}  // namespace QuarnHalvane::Session
