#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "committee/committee_ledger.h"
#include "core/save/committee_save.h"

namespace QuarnHalvane::Core {
struct CommitteeRemoteView;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Committee {

class ICommitteeSession;

// The cargo of a fleet home from a resource node.
struct CommitteeCargo {
  double Metal = 0;
  double Ionex = 0;
  double Water = 0;
  double Crystal = 0;

  double Total() const { return Metal + Ionex + Water + Crystal; }
};

// The weekly committee event inside the game session. With local play the device keeps and
// scores its own ledger over the saved record, delivers claimed rewards, sells the event shop
// and opens packs; without it every such operation refuses and the event shows the server's
// copy of the ledger, while every job change asks the server to take a fresh copy of the colony.
// Main thread only; nothing here throws into a frame.
class CommitteeRuntime {
 public:
  static constexpr const char* MedalCurrency = "DKK Nişanı";
  static constexpr int32_t UnlockLevel = 5;
  static constexpr int32_t CheckpointWaits = 30;
  static constexpr double CheckpointWaitSeconds = 0.2;
  static constexpr double QualifiedCargoShare = 0.2;

  // The session outlives the runtime.
  explicit CommitteeRuntime(ICommitteeSession& session);
  ~CommitteeRuntime();
  CommitteeRuntime(const CommitteeRuntime&) = delete;
  CommitteeRuntime& operator=(const CommitteeRuntime&) = delete;

  bool Available() const;
  bool Unlocked() const;
  // Whether the rules text was accepted; without it the device's ledger stays empty.
  bool RulesLoaded() const { return rulesLoaded; }
  // The server's copy while local play is closed and the latest view carries one, else the
  // device's ledger. The server's copy is built once per view and crate catalogue, reads the
  // view's record in place and never writes into it (a change goes to a copy of its own).
  CommitteeLedger& Ledger();
  CommitteeLedger& LocalLedger() { return *localLedger; }

  const Core::CommitteeDay& Ensure(int64_t day);
  void ObserveQuests(int64_t at);
  void Record(const std::string& id, const std::string& kind, int64_t at, double amount);
  void CompleteJob(const std::string& id, const std::string& kind, int64_t at);
  void TrackJobs();
  void Refresh();
  void Deliver();
  void PublishJobs();
  bool CheckpointQueued() const { return *checkpointQueued; }

  // Handlers of the colony's events that carry their own rules.
  void BeforeSettlement(int64_t at);
  void Production(const std::string& resource, int64_t from, int64_t to, double amount, bool stableEnergy);
  // A fleet home from a live, not recalled gathering at a resource node.
  void GatheringReturned(int32_t slot, const std::string& node, int64_t travelStart, int64_t at,
                         const CommitteeCargo& cargo, double capacity);

  int32_t ClaimAll(const std::optional<std::string>& prefix);
  bool Claim(const std::string& id);
  bool OpenPack(const std::string& id, int32_t count);
  int32_t Purchases(const std::string& itemId);
  bool Buy(const std::string& itemId, int32_t expected, const std::string& choice);

 private:
  // Local play with accepted rules: the device's ledger may change.
  bool Scoring() const { return Available() && rulesLoaded; }
  void LoadRules();
  void SetBaseline();
  bool BuyChecks(const std::string& itemId, int32_t expected, const std::string& choice, int32_t& price) const;
  int32_t& SpeedupStock(const std::string& kind, int32_t minutes);

  ICommitteeSession& session;
  std::shared_ptr<const CommitteeRules> rules;
  bool rulesLoaded = false;
  std::unique_ptr<CommitteeLedger> localLedger;
  // The server's copy: the view it was built from (held, so that a new view is never mistaken
  // for the old one), the catalogue revision and the ledger over its record.
  std::shared_ptr<const Core::CommitteeRemoteView> serverView;
  int64_t serverCatalogueRevision = 0;
  std::unique_ptr<CommitteeLedger> serverLedger;
  // Shared with the checkpoint routine, which clears it however it ends.
  std::shared_ptr<bool> checkpointQueued = std::make_shared<bool>(false);
};

}  // namespace QuarnHalvane::Committee
