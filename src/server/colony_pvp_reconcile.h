#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {
struct ArenaPvpReturn;
struct FluxSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Server {

// Folds the server's PvP changes since the last applied world (the baseline) into the local
// colony, section by section: colony attacks, plunder, convoys, battle mail and alliance help are
// decided on the server while the phone keeps simulating. Each section the server changed has a
// fixed rule; a change the rule cannot combine with the local one refuses the whole merge with a
// text naming what conflicts, and both records are kept as they are.
//
// Documents have the save's shape in the server protocol (enums as numbers, nulls written).
// Nothing here throws on a document's shape: every rule answers a refusal text or none, and the
// given documents are never changed. Main thread only; no state.
class ColonyPvpReconcile {
 public:
  // A rule's answer: the text that ends the merge, or none.
  using Refusal = std::optional<std::string>;

  static constexpr const char* MissingDocumentText = "Eşitleme başlangıç kaydı eksik.";
  static constexpr const char* OutsidePvpPrefix = "PvP dışında değişen kayıt: ";
  static constexpr const char* ConflictPrefix = "Yerel ve sunucu değişikliği çakışıyor: ";
  static constexpr const char* ConflictSuffix = ". İki kayıt da korunuyor.";
  static constexpr const char* OverflowText = "Dönüş yükü kayıt sınırını aşıyor. İki kayıt da korunuyor.";
  static constexpr const char* UnknownReturnResourceText = "Bilinmeyen dönüş kaynağı.";

  // The sections the server may change through PvP.
  static std::span<const std::string_view> ChangedFields();

  // Merges the three documents into `merged` (true), or leaves it empty and sets `error` to the
  // first conflict met (false). `returns` are the reply's colony returns, which only place the
  // stock that does not fit into storage; none from the colony economy merge.
  static bool TryMerge(const Engine::Json::Value* baseline, const Engine::Json::Value* local,
                       const Engine::Json::Value* server, std::optional<Engine::Json::Value>& merged,
                       std::string& error, const std::vector<Core::ArenaPvpReturn>* returns = nullptr);

  // Deep equality that compares numbers as decimals: integers exactly, floats rounded to 15
  // significant digits (so 5 and 5.0 are the same); a number beyond the decimal range is only
  // the same as its exact copy. Two absent values are the same; a JSON null is not absent.
  static bool Same(const Engine::Json::Value* a, const Engine::Json::Value* b);

  // The conflict text labelled `field` when the condition fails.
  static Refusal Require(bool condition, std::string_view field);
  static std::string ConflictText(std::string_view field);
  // Sets a copy of the value under the key, or removes the key when the value is absent.
  static void Put(Engine::Json::Object& target, std::string_view key, const Engine::Json::Value* value);

  // The section rules over whole documents; each writes its section into `result`.
  static Refusal MergeFleet(const Engine::Json::Object& baseline, const Engine::Json::Object& local,
                            const Engine::Json::Object& server, Engine::Json::Object& result);
  static Refusal MergeMail(const Engine::Json::Object& baseline, const Engine::Json::Object& local,
                           const Engine::Json::Object& server, Engine::Json::Object& result);
  static Refusal MergeFlux(const Engine::Json::Object& baseline, const Engine::Json::Object& local,
                           const Engine::Json::Object& server, Engine::Json::Object& result);
  static Refusal MergeConvoy(const Engine::Json::Object& baseline, const Engine::Json::Object& local,
                             const Engine::Json::Object& server, Engine::Json::Object& result);
  // Alliance help shortens running jobs on the server; the local job keeps running and receives
  // the same shortening. `key` is "Buildings", "Research", "UnitProduction" or "Arsenal".
  static Refusal MergeHelpDeadlines(std::string_view key, const Engine::Json::Object& before,
                                    const Engine::Json::Object& local, const Engine::Json::Object& after,
                                    Engine::Json::Object& result);

  // Both flux records settled to the later clock (and the later packet day) and compared; with
  // `ignorePartialClock` a pending partial tick does not count. Raw values are compared when
  // either is absent or not a flux record.
  static bool SameFluxAfterSettlement(const Engine::Json::Value* before, const Engine::Json::Value* current,
                                      bool ignorePartialClock);
  // The colony's flux regeneration (cap 500, a point per 240 s) and packet day, up to `now`.
  static void Settle(Core::FluxSaveData& flux, int64_t now, int64_t day);

  // A copy without "ConstructionEndTimestamp", "ActiveEndTimestamp" and "CompletesAt" at any
  // depth; none for an absent value.
  static std::optional<Engine::Json::Value> WithoutDeadlines(const Engine::Json::Value* value);
  // True when "Buildings" and "Research" differ only by deadlines that stayed or came earlier.
  static bool HelpDeadlinesOnly(const Engine::Json::Object& before, const Engine::Json::Object& after);

  // The stock merge: the server's net change of every resource since the baseline, added to the
  // local stock; a gain beyond storage is held as cargo on the slot that brought it home.
  static Refusal MergeStock(const Engine::Json::Object& baseline, const Engine::Json::Object& local,
                            const Engine::Json::Object& server, Engine::Json::Object& result,
                            const std::vector<Core::ArenaPvpReturn>* returns);
  static Refusal HoldReturnOverflow(const Engine::Json::Object& baseline, const Engine::Json::Object& server,
                                    Engine::Json::Object& result, const std::string& resource, double amount,
                                    const std::vector<Core::ArenaPvpReturn>* returns);
  static Refusal HoldCargo(Engine::Json::Object& result, int32_t slot, const std::string& resource, int32_t units);
  // After the stock merge: convoy floors held to the merged stock, an open order's reserves there.
  static Refusal CheckConvoyReserve(Engine::Json::Object& result);

  // The section's "Amounts" value of the id: 0 when the section, its "Amounts" or the id is
  // missing (or null); NaN when one of them is there but not what it should be, so that the stock merge,
  // which requires finite amounts, refuses it.
  static double Amount(const Engine::Json::Object& world, std::string_view section, const std::string& id);
  // Creates the section and its "Amounts" when missing or null; false (nothing set) when either is there
  // but is not an object.
  static bool SetAmount(Engine::Json::Object& world, std::string_view section, const std::string& id, double value);
};

}  // namespace QuarnHalvane::Server
