/*
 * Decides which nodes of an alliance's web may be switched on, which of them a protocol or matrix
 * may bind, and how strongly a binding works at a given moment. Control starts with SetActive,
 * which fills the list of active nodes; Assign binds nodes from that list, and Tier later rates
 * the binding against the current network and clock. The caller owns the web state and passes the
 * time in, so nothing is remembered between calls. Both changing calls run their checks before the
 * first write, so a refusal leaves the state as it was. States from outside go through ReadState,
 * whose Check secures the ranges and ids the other calls rely on.
 */
#include "frontier/frontier_protocols.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/argument_error.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "engine/text/saturating_math.h"
#include "frontier/read_checked.h"

namespace QuarnHalvane::Frontier {

namespace {

using Core::FrontierProtocol;
using Core::FrontierWebState;

constexpr const char* RankText = "R4 veya R5 yetkisi gerekiyor.";

// Flat table with two entries per recipe: recipe r reads entries 2r and 2r + 1. Recipe 5 reads
// entries 10 and 11, Bastion and Archive, which closes the ring.
constexpr std::array<NodeClass, 12> ProtocolClasses = {
    NodeClass::Archive,     NodeClass::Synthesis, NodeClass::Synthesis, NodeClass::Extraction,
    NodeClass::Extraction,  NodeClass::Vector,    NodeClass::Vector,    NodeClass::Fabrication,
    NodeClass::Fabrication, NodeClass::Bastion,   NodeClass::Bastion,   NodeClass::Archive,
};
// Three entries per matrix recipe: recipe 0 reads entries 0 to 2, recipe 1 entries 3 to 5.
constexpr std::array<NodeClass, 6> MatrixClasses = {
    NodeClass::Archive, NodeClass::Synthesis,   NodeClass::Extraction,
    NodeClass::Vector,  NodeClass::Fabrication, NodeClass::Bastion,
};

int32_t SlotCount(bool matrix) { return matrix ? FrontierProtocols::MatrixSlots : FrontierProtocols::ProtocolSlots; }
int32_t RecipeCount(bool matrix) {
  return static_cast<int32_t>(matrix ? FrontierProtocols::MatrixNames.size() : FrontierProtocols::Names.size());
}

// Decides whether an entry still claims its recipe and nodes. A protocol does so until it is
// replaced, even after its lock; a matrix stops at EndsAt, although its entry stays in the list.
bool Running(const FrontierProtocol& protocol, int64_t now) { return !protocol.Matrix || now < protocol.EndsAt; }

// Decides whether the slot is closed to a new assignment. The end second itself is free: a
// protocol assigned at 0 holds its slot at 23,399 and no longer at 23,400.
bool HoldsSlot(const FrontierProtocol& protocol, int64_t now) {
  return now < (protocol.Matrix ? protocol.EndsAt : protocol.LockedUntil);
}

bool Listed(std::span<const std::string> ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Whether the site is a node standing in a sector the alliance owns and has connected.
bool Held(const FrontierNetwork& network, std::string_view alliance, const FrontierSite& site) {
  // The sector is used as an array index below, so a site outside the sector range has to be
  // turned away first.
  if (site.Sector < 0 || site.Sector >= FrontierLayout::SectorCount) return false;
  const Core::FrontierSectorState& sector = network.State().Sectors[static_cast<std::size_t>(site.Sector)];
  // The owner first: for the many webs read that are not the holder's it fails on the length.
  return sector.Connected && sector.Owner && *sector.Owner == alliance && site.Kind == "node";
}

bool LiveIn(const FrontierNetwork& network, const FrontierWebState& state, std::string_view alliance,
            const FrontierSite& site) {
  return Held(network, alliance, site) && Listed(state.ActiveNodes, site.Id);
}

// The switched-on nodes by web entry, read once per tier rather than searched once per node.
class ActiveSet {
 public:
  explicit ActiveSet(const FrontierWebState& state) : state(state) {}

  bool Contains(const std::string& id) {
    const int32_t entry = FrontierLayout::WebEntry(id);
    // An id without a web entry has no bit, so it is searched for in the list itself.
    if (entry < 0) return Listed(state.ActiveNodes, id);
    // The bits are filled on the first lookup that needs them; a matrix, whose nodes are not
    // counted, does not pay for it.
    if (!read) {
      for (const std::string& active : state.ActiveNodes) {
        const int32_t e = FrontierLayout::WebEntry(active);
        // Entry 130 lands in word 2 (130 / 64) at bit 2 (130 % 64). The shifted one must be 64
        // bits wide, or bits from 32 up would be lost.
        if (e >= 0) bits[static_cast<std::size_t>(e / 64)] |= uint64_t{1} << (e % 64);
      }
      read = true;
    }
    return (bits[static_cast<std::size_t>(entry / 64)] >> (entry % 64) & 1) != 0;
  }

 private:
  const FrontierWebState& state;
  // One bit per web entry. The division rounds down, so WebEntries has to be a multiple of 64 for
  // the last entries to have a word.
  std::array<uint64_t, FrontierLayout::WebEntries / 64> bits{};
  bool read = false;
};

}  // namespace

std::span<const NodeClass> FrontierProtocols::Classes(int32_t recipe, bool matrix) {
  // The range depends on the kind: recipe 2 is valid for a protocol but not for a matrix. The
  // returned span points into static tables and stays valid.
  if (recipe < 0 || recipe >= RecipeCount(matrix)) {
    throw Engine::ArgumentOutOfRangeError("recipe", "No such recipe.");
  }
  const auto at = static_cast<std::size_t>(recipe);
  if (matrix) return std::span<const NodeClass>(MatrixClasses).subspan(at * 3, 3);
  return std::span<const NodeClass>(ProtocolClasses).subspan(at * 2, 2);
}

bool FrontierProtocols::Live(const FrontierNetwork& network, const FrontierWebState& state, std::string_view alliance,
                             const FrontierSite& site) {
  return LiveIn(network, state, alliance, site);
}

std::optional<std::string> FrontierProtocols::SetActive(const FrontierLayout& layout, const FrontierNetwork& network,
                                                        FrontierWebState& state, std::string_view alliance,
                                                        std::span<const std::string> ids, int32_t rank, int64_t now) {
  if (rank < 4) return RankText;
  std::vector<std::string> chosen;
  std::array<int32_t, NodeClassCount> perClass{};
  for (const std::string& id : ids) {
    // A repeated id counts once towards the limits and is stored once, since Check refuses a list
    // that holds a node twice.
    if (Listed(chosen, id)) continue;
    const FrontierSite* site = layout.Find(id);
    if (site == nullptr || !Held(network, alliance, *site)) {
      return "Yalnız bağlı ve sahip olunan düğümler etkinleştirilebilir.";
    }
    chosen.push_back(id);
    ++perClass[static_cast<std::size_t>(site->Class)];
  }
  // The limits are tested after every id has passed, so a node that is not held is reported before
  // a list that is too long.
  if (chosen.size() > MaxActiveNodes ||
      std::any_of(perClass.begin(), perClass.end(), [](int32_t n) { return n > MaxActivePerClass; })) {
    return "En fazla 30 düğüm ve sınıf başına 5 düğüm etkin olabilir.";
  }
  // While a slot is held, its nodes that are on now must appear in the new list. A bound node that
  // is already off does not block the change.
  for (const FrontierProtocol& protocol : state.Protocols) {
    if (!HoldsSlot(protocol, now)) continue;
    for (const std::string& node : protocol.Nodes) {
      if (Listed(state.ActiveNodes, node) && !Listed(chosen, node)) {
        return "Ayrılmış düğüm, yuva kilidi bitmeden gönüllü kapatılamaz.";
      }
    }
  }
  state.ActiveNodes = std::move(chosen);
  return std::nullopt;
}

std::optional<std::string> FrontierProtocols::Assign(const FrontierLayout& layout, const FrontierNetwork& network,
                                                     FrontierWebState& state, std::string_view alliance, int32_t rank,
                                                     int32_t slot, int32_t recipe, bool matrix,
                                                     std::span<const std::string> ids, int64_t now) {
  if (rank < 4) return RankText;
  // These ranges also guard what follows: the recipe indexes the cool-downs, and Classes throws on
  // a bad one instead of returning a refusal.
  if (slot < 0 || slot >= SlotCount(matrix) || recipe < 0 || recipe >= RecipeCount(matrix)) {
    return "Geçersiz protokol.";
  }
  // Protocols and matrices number their slots separately, so the kind is part of the match.
  const auto previous = std::find_if(state.Protocols.begin(), state.Protocols.end(),
                                     [&](const FrontierProtocol& p) { return p.Matrix == matrix && p.Slot == slot; });
  const bool hasPrevious = previous != state.Protocols.end();
  if (hasPrevious && HoldsSlot(*previous, now)) return "Bu yuva hâlâ kilitli.";
  // Tests the running entries other than the one being replaced. Skipping that one lets its recipe
  // and nodes be used again in the same assignment.
  const auto others = [&](auto&& test) {
    for (auto it = state.Protocols.begin(); it != state.Protocols.end(); ++it) {
      if (it != previous && Running(*it, now) && test(*it)) return true;
    }
    return false;
  };
  if (others([&](const FrontierProtocol& p) { return p.Matrix == matrix && p.Recipe == recipe; })) {
    return "Aynı protokol iki kez açılamaz.";
  }
  const auto readyEntry = static_cast<std::size_t>(recipe);
  if (matrix) {
    // A list too short for this recipe reads as no cool-down; the list is brought to full length
    // when a matrix is stored.
    const int64_t readyAt = readyEntry < state.MatrixReadyAt.size() ? state.MatrixReadyAt[readyEntry] : 0;
    // Slots count from 0, so one signal opens slot 0 only and two open slots 0 and 1.
    if (slot >= network.Signals(alliance) || now < readyAt) {
      return "Matris Sinyal hakkı veya bekleme süresi uygun değil.";
    }
  }
  // Repeats must go before the class count, or one node listed twice could pass for two nodes of
  // its class.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (Listed(ids.first(i), ids[i])) return "Bir düğüm iki kez atanamaz.";
  }
  std::vector<const FrontierSite*> sites;
  sites.reserve(ids.size());
  for (const std::string& id : ids) {
    const FrontierSite* site = layout.Find(id);
    if (site == nullptr || !LiveIn(network, state, alliance, *site)) return "Etkin ve bağlı düğüm gerekiyor.";
    sites.push_back(site);
  }
  for (const std::string& id : ids) {
    if (others([&](const FrontierProtocol& p) { return Listed(p.Nodes, id); })) {
      return "Düğüm başka bir protokole ayrılmış.";
    }
  }
  const std::span<const NodeClass> classes = Classes(recipe, matrix);
  // Half the node count is the tier tried for a protocol. Seven nodes give 3, but 3 * 2 is 6, so
  // the size test fails; no nodes give 0, which is below the lowest tier.
  const std::size_t tier = matrix ? 1 : ids.size() / 2;
  bool fits = tier >= 1 && tier <= static_cast<std::size_t>(MaxTier) && ids.size() == tier * classes.size();
  // The total alone is not enough: three Synthesis and one Extraction make four nodes for tier 2,
  // but the counts are 3 and 1, not 2 and 2.
  for (const NodeClass wanted : classes) {
    const auto count =
        std::count_if(sites.begin(), sites.end(), [&](const FrontierSite* s) { return s->Class == wanted; });
    fits = fits && static_cast<std::size_t>(count) == tier;
  }
  if (!fits) return "Tarifin sınıf ve düğüm sayısı uyuşmuyor.";

  FrontierProtocol next;
  next.Recipe = recipe;
  next.Slot = slot;
  next.Matrix = matrix;
  next.Nodes.assign(ids.begin(), ids.end());
  if (matrix) {
    next.ActiveAt = now;
    // The sum saturates, so a time near the top of the range cannot wrap round to an end in the
    // past.
    next.EndsAt = Engine::SaturatingAdd(now, MatrixLength);
    next.LockedUntil = next.EndsAt;
    if (state.MatrixReadyAt.size() < MatrixNames.size()) state.MatrixReadyAt.resize(MatrixNames.size(), 0);
    // The cool-down counts from the start, not the end: after a four-hour matrix, 20 of the 24
    // hours are still to wait.
    state.MatrixReadyAt[readyEntry] = Engine::SaturatingAdd(now, MatrixCooldown);
  } else {
    next.ActiveAt = Engine::SaturatingAdd(now, ProtocolDelay);
    // The largest time stands for no end; the protocol works until its entry is replaced.
    next.EndsAt = std::numeric_limits<int64_t>::max();
    next.LockedUntil = Engine::SaturatingAdd(now, ProtocolLock);
  }
  // Erase first: push_back may reallocate the vector and would leave the iterator to the old entry
  // invalid. The new entry goes to the end, so list order does not follow slot order.
  if (hasPrevious) state.Protocols.erase(previous);
  state.Protocols.push_back(std::move(next));
  return std::nullopt;
}

int32_t FrontierProtocols::Tier(const FrontierLayout& layout, const FrontierNetwork& network,
                                const FrontierWebState& state, std::string_view alliance,
                                const FrontierProtocol& protocol, int64_t now) {
  if (!protocol.Matrix && (protocol.Recipe < 0 || protocol.Recipe >= RecipeCount(false))) {
    throw Engine::ArgumentError("protocol", fmt::format("No protocol has recipe {}.", protocol.Recipe));
  }
  // Every bound node is looked up, so that a node the layout lacks never passes unnoticed.
  std::array<int32_t, 2> counts{};
  ActiveSet active(state);
  // A matrix gets no classes, so the loop only checks that its nodes exist and counts none of
  // them.
  const std::span<const NodeClass> classes =
      protocol.Matrix ? std::span<const NodeClass>() : Classes(protocol.Recipe, false);
  for (const std::string& id : protocol.Nodes) {
    const FrontierSite* site = layout.Find(id);
    if (site == nullptr) {
      throw Engine::ArgumentError("protocol", fmt::format("The protocol binds \"{}\", which the layout lacks.", id));
    }
    if (classes.empty() || (site->Class != classes[0] && site->Class != classes[1])) continue;
    if (Held(network, alliance, *site) && active.Contains(id)) ++counts[site->Class == classes[0] ? 0 : 1];
  }
  // The clock is asked after the loop, so an unknown node throws even before the protocol starts
  // or after a matrix ends.
  if (now < protocol.ActiveAt || now >= protocol.EndsAt) return 0;
  // A running matrix has one strength, whether or not its nodes are still live.
  if (protocol.Matrix) return 1;
  // A state from outside may bind more than the tiers go to.
  return std::min({counts[0], counts[1], MaxTier});
}

std::optional<std::string> FrontierProtocols::Check(const FrontierWebState& state, const FrontierLayout& layout) {
  if (state.MatrixReadyAt.size() != MatrixNames.size()) {
    return fmt::format("{} matrix cool-downs instead of 2", state.MatrixReadyAt.size());
  }
  if (state.ActiveNodes.size() > MaxActiveNodes) {
    return fmt::format("{} active nodes, more than 30", state.ActiveNodes.size());
  }
  std::set<std::string_view> active;
  for (const std::string& id : state.ActiveNodes) {
    if (layout.Find(id) == nullptr) return fmt::format("active node \"{}\" is not on the layout", id);
    if (!active.insert(id).second) return fmt::format("active node \"{}\" is listed twice", id);
  }
  // Keyed by kind and slot, so a protocol and a matrix may both use slot 0.
  std::set<std::pair<bool, int32_t>> slots;
  for (std::size_t i = 0; i < state.Protocols.size(); ++i) {
    const FrontierProtocol& protocol = state.Protocols[i];
    if (protocol.Recipe < 0 || protocol.Recipe >= RecipeCount(protocol.Matrix)) {
      return fmt::format("protocol {} has recipe {}", i, protocol.Recipe);
    }
    if (protocol.Slot < 0 || protocol.Slot >= SlotCount(protocol.Matrix)) {
      return fmt::format("protocol {} has slot {}", i, protocol.Slot);
    }
    if (!slots.emplace(protocol.Matrix, protocol.Slot).second) {
      return fmt::format("protocol {} shares its slot with an earlier one", i);
    }
    // Made anew for each protocol: only repeats within one entry are refused here. Nodes shared
    // between entries are Assign's concern.
    std::set<std::string_view> bound;
    for (const std::string& id : protocol.Nodes) {
      if (layout.Find(id) == nullptr) return fmt::format("protocol {} binds \"{}\", which is not on the layout", i, id);
      if (!bound.insert(id).second) return fmt::format("protocol {} binds \"{}\" twice", i, id);
    }
  }
  return std::nullopt;
}

FrontierWebStateRead FrontierProtocols::ReadState(const Engine::Json::Value& json, const FrontierLayout& layout) {
  FrontierWebStateRead read;
  // A value that cannot be read and a state that Check turns down both come back as a reason, so
  // callers have a single failure path.
  const std::optional<std::string> reason =
      ReadChecked(json, read.State, "not a web state object", "[FrontierProtocols] Refused a web state",
                  [&](const Core::FrontierWebState& state) { return Check(state, layout); });
  read.ok = !reason;
  if (reason) read.error = *reason;
  return read;
}

}  // namespace QuarnHalvane::Frontier
