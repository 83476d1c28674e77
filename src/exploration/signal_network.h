#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/exploration_save_data.h"

namespace QuarnHalvane::Exploration {

// The rules of the signal network, over its record alone: daily generation, the quota,
// acceptance, success and failure, rescans and mastery. It holds no state of its own, so a new
// one may be made over the same record at any time; the local network and a server's copy read
// alike.
class SignalNetwork {
 public:
  // The event a day's signals count for; none without one.
  using EventAt = std::function<std::optional<std::string>(int64_t day)>;
  // Fills in a new signal's target and amounts before it joins the list.
  using Prepare = std::function<void(Core::SignalMission&)>;

  static constexpr const char* NotAvailable = "Sinyal uygun değil.";
  static constexpr const char* Expired = "Sinyalin süresi doldu.";
  static constexpr const char* AttemptsUsed = "Üç deneme tamamlandı.";
  static constexpr const char* QuotaFull = "Günlük başarı hakkı dolu veya seferde ayrılmış.";
  // The panel lists this many results; the bound keeps them.
  static constexpr std::size_t ListedResults = 30;

  explicit SignalNetwork(Core::SignalNetworkSave& state) : state(state) {}

  Core::SignalNetworkSave& State() const { return state; }

  static int64_t Day(int64_t time);
  // 1 to 5, by the unguided successes.
  int32_t Mastery() const;
  Core::SignalMission* Find(std::string_view id) const;
  // The day's missions that succeeded or are reserved: the deep ones, or all the others.
  int32_t Used(int64_t day, bool deep) const;
  // What the board shows: yesterday's and today's signals, and those still reserved or returning.
  std::vector<const Core::SignalMission*> Visible(int64_t time) const;

  Core::SignalMission& Add(int64_t day, Core::SignalKind kind, bool guided, const std::string& owner,
                           const EventAt& eventAt, const Prepare& prepare);
  // Nothing below Command Centre 4; otherwise expires old offers and generates the due batches
  // (at most yesterday's and today's).
  void Generate(int64_t now, int32_t commandCentre, const std::string& owner, bool rally, const EventAt& eventAt,
                const Prepare& prepare);
  // Replaces one of today's offers by a signal of another kind, once a day, from mastery 3.
  bool Rescan(std::string_view id, int64_t now, const Prepare& prepare);

  // Why the mission may not be accepted now; none when it may.
  std::optional<std::string> CanAccept(const Core::SignalMission* mission, int64_t now) const;
  // Throws std::logic_error with CanAccept's text when it refuses.
  void Accept(Core::SignalMission& mission, int64_t now, int32_t slot, int32_t commandCentre, int32_t region,
              const std::optional<std::string>& catalogVersion, Core::SignalRoute route,
              const std::map<std::string, double>& hourly);
  // Books a success once; false, with nothing changed, for a mission not reserved or already paid.
  bool Succeed(Core::SignalMission* mission, int64_t now);
  void Fail(Core::SignalMission& mission, int64_t now, const std::string& reason, bool retry);

  // Holds the network to what is still used: missions of yesterday and today, reserved or under
  // way, owing rescued people, and the results the panel lists; the rest go with their success
  // receipts and their dispatch commands, and rescans of days before yesterday are forgotten.
  // For the local network only: a server keeps its own copy.
  void Bound(int64_t now);

 private:
  Core::SignalNetworkSave& state;
};

}  // namespace QuarnHalvane::Exploration
