#include "colony_link/colony_world_link.h"

#include <algorithm>
#include <array>
#include <utility>

#include "colony_link/i_colony_link_session.h"
#include "core/blank_text.h"
#include "core/save/production_modifier_record.h"
#include "economy/production/modifier_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "economy/wallet/flux_service.h"
#include "engine/crypto/guid.h"
#include "fleets/fleet_travel_speed.h"
#include "frontier/creature_hunt_dispatch.h"
#include "frontier/harvest_dispatch_207.h"
#include "frontier/rally_dispatch_207.h"
#include "frontier/shared_world_dispatch.h"
#include "frontier/territory_dispatch_207.h"

namespace QuarnHalvane::ColonyLink {

namespace {

constexpr const char* AccountBusyText = "Hesap işlemi bitince filoyu gönder.";
constexpr const char* SaveBlockedText = "Kayıt yazılamıyor; filo gönderilemedi.";
constexpr const char* UnknownOperationText = "Geçersiz filo görevi.";
constexpr const char* SlotText = "Hazır ve yükü boş bir filo seç.";
constexpr const char* SlotPendingText = "Bu filo için sonuç bekleniyor.";
constexpr const char* DamagedText = "Hasarlı gemiler önce onarılmalı.";
constexpr const char* HaulersOnlyText = "Toplamaya yalnız Hauler gönderilir.";
constexpr const char* NoHaulersText = "Savaş filosuna Hauler eklenemez.";
constexpr const char* ImmobileText = "Filo hareket edemiyor; uygun gemi gerekli.";
constexpr const char* NoFluxText = "Yeterli Flux yok.";
constexpr const char* HuntBusyText = "Av yanıtı bekleniyor; yeniden dene.";
constexpr const char* HuntFluxText =
    "Av Flux bağlantısı için sunucuyu ve hesabını eşitle; eski sunucuda yeni av başlatılmadı.";
constexpr const char* TerritoryBusyText = "Bölge yanıtı bekleniyor; yeniden dene.";
constexpr const char* HarvestBusyText = "Hasat yanıtı bekleniyor; yeniden dene.";
constexpr const char* RallyBusyText = "Rally yanıtı bekleniyor; yeniden dene.";
constexpr const char* RallyFluxText = "Rally Flux bağlantısı için güncel sunucuyla eşitle; yeni rally açılmadı.";

constexpr const char* RecallBusyText = "Hesap işlemi bitince yeniden dene.";
constexpr const char* RecallSaveBlockedText = "Kayıt yazılamıyor; geri çağırma gönderilemedi.";
constexpr const char* RecallUnknownText = "Görev bulunamadı.";
constexpr const char* RecallPriceText = "Geri çağırma için 50 Velix gerekiyor.";

constexpr const char* Hauler = "Unit_Hauler";
constexpr std::array<std::string_view, 4> CapturedResources = {"Metal", "Ionex", "Water", "EnergyCrystal"};

constexpr std::array<std::string_view, 10> Operations = {"gather",        "harvest",        "hunt",       "rally-open",
                                                         "rally-join",    "fort-garrison",  "hq-support", "hq-demolish",
                                                         "sector-attack", "sector-garrison"};

bool Gathers(std::string_view operation) { return operation == "gather" || operation == "harvest"; }

int32_t CostOf(std::string_view operation) {
  if (operation == "hunt") return Frontier::CreatureHuntDispatch::Cost;
  if (operation == "rally-open") return Frontier::RallyDispatch207::OpeningCost;
  return 0;
}

bool CarriesCargo(const Core::FleetSlotSaveData& slot) {
  return (slot.Cargo && slot.Cargo->Total() > 0) || (slot.LegacyCargo && slot.LegacyCargo->Total() > 0);
}

std::optional<std::string> Text(const char* text) { return std::string(text); }

}  // namespace

ColonyWorldLink::ColonyWorldLink(IColonyLinkSession& session, std::optional<Core::ColonyLinkSave> saved)
    : session(session), state(saved ? std::move(*saved) : Core::ColonyLinkSave::New()) {}

void ColonyWorldLink::Adopt(const Core::ColonyLinkSave& read) { state = read; }

bool ColonyWorldLink::CanUseGatherReturn208() const {
  const GatherReturnBinding208& bound = gatherReturn;
  if (bound.Protocol != 1 || !session.ServerColonyEconomy()) return false;
  if (bound.Account.empty() || bound.Bearer.empty()) return false;
  if (state.Account.value_or("") != bound.Account || state.Profile != bound.Profile) return false;
  const ServerIdentity identity = session.Identity();
  return identity.PlayerId == bound.Account && identity.Bearer == bound.Bearer && identity.Url == bound.Url;
}

Core::ColonyLinkRequest ColonyWorldLink::Capture(const Core::ColonyDispatch* dispatch,
                                                 const Core::ColonyRecall* recall) const {
  Core::ColonyLinkRequest request;
  request.GatherReturnProtocol208 =
      dispatch != nullptr && dispatch->Operation == "gather" && dispatch->GatherReturnProtocol208 == 1 ? 1 : 0;
  request.Profile = state.Profile;
  if (dispatch != nullptr) request.Dispatch = *dispatch;
  if (recall != nullptr) {
    request.Recall = *recall;
    // Whether the colony paid is its own bookkeeping, not the server's.
    request.Recall->Charged.reset();
  }
  request.AutoRally = state.PendingAutoRally;
  session.EachBuilding([&request](std::string_view id, int32_t level) {
    if (int32_t* held = request.Buildings.Find(id)) {
      *held = std::max(*held, level);
    } else {
      request.Buildings.insert_or_assign(std::string(id), level);
    }
  });
  for (std::string_view resource : CapturedResources)
    request.Resources.insert_or_assign(std::string(resource), session.ResourceAmount(resource));
  return request;
}

bool ColonyWorldLink::Persist() {
  if (!session.IsReady() || session.IsSaveBlocked()) return false;
  session.SaveNow();
  return !session.IsSaveBlocked();
}

std::optional<std::string> ColonyWorldLink::Prepare(int32_t index, std::string_view operation, std::string_view target,
                                                    std::string_view resource,
                                                    std::optional<Core::ColonyDispatch>& order,
                                                    std::optional<std::string_view> rallyId) {
  order.reset();
  if (session.ServerBusy() || session.HasPendingPvp()) return Text(AccountBusyText);
  if (session.IsSaveBlocked()) return Text(SaveBlockedText);
  if (std::find(Operations.begin(), Operations.end(), operation) == Operations.end()) return Text(UnknownOperationText);
  const bool gathering = Gathers(operation);

  Core::FleetSlotSaveData* slot = session.Slot(index);
  if (slot == nullptr || slot->State != Core::FleetSlotState::Allocated || slot->Entries.empty() || CarriesCargo(*slot))
    return Text(SlotText);
  if (state.Pending && std::any_of(state.Pending->begin(), state.Pending->end(),
                                   [index](const Core::ColonyDispatch& pending) { return pending.Slot == index; }))
    return Text(SlotPendingText);
  for (const Core::FleetUnitEntry& entry : slot->Entries)
    if (entry.DamagedCount > 0) return Text(DamagedText);
  for (const Core::FleetUnitEntry& entry : slot->Entries) {
    const bool hauler = entry.UnitId.value_or("") == Hauler;
    if (gathering && !hauler) return Text(HaulersOnlyText);
    if (!gathering && hauler) return Text(NoHaulersText);
  }

  const int64_t now = session.Now();
  const Economy::ModifierService* modifiers = session.Modifiers();
  const bool rally = operation == "rally-open" || operation == "rally-join";
  const double bonus = Fleets::FleetTravelSpeed::MissionBonus(
      modifiers, now, gathering ? Core::TargetKind::WorldResource : Core::TargetKind::Creature, false, rally);
  const double speed = Fleets::FleetTravelSpeed::EffectiveOf(slot, session.Database(), modifiers, now, bonus);
  if (!(speed > 0)) return Text(ImmobileText);
  const int32_t cost = CostOf(operation);
  Economy::FluxService& flux = session.Flux();
  if (cost >= 1 && !flux.CanAfford(cost)) return Text(NoFluxText);
  // A gather order has no preparer to refuse an empty target.
  if (operation == "gather" && Core::IsBlank(target)) return Text(UnknownOperationText);

  Core::ColonyDispatch built;
  built.GatherReturnProtocol208 = operation == "gather" && CanUseGatherReturn208() ? 1 : 0;
  built.Id = Engine::Guid::NewGuid().ToString();
  built.Operation = std::string(operation);
  built.Slot = index;
  built.Target = std::string(target);
  built.Speed = speed;
  built.Navigation =
      modifiers != nullptr ? modifiers->GetAdditive(Core::ModifierTarget::DistancePenaltySaving, now) : 0.0;
  built.Fleet.AssignedCaptainId = slot->AssignedCaptainId;
  built.Fleet.Entries.reserve(slot->Entries.size());
  for (const Core::FleetUnitEntry& entry : slot->Entries)
    built.Fleet.Entries.push_back({entry.UnitId, entry.Tier, entry.HealthyCount});
  built.Captains = session.Captains();
  if (modifiers != nullptr)
    for (const Core::ProductionModifier& modifier : modifiers->All())
      built.Modifiers.push_back(Core::ProductionModifierRecord::From(modifier));
  if (gathering) {
    built.GatherRate = session.GatherRate(resource);
    built.Capacity = session.GatherCapacity(index);
  }
  if (rallyId) built.Rally = std::string(*rallyId);
  built.FluxCost = cost;

  const Frontier::DispatchPersist persist = [this] { return Persist(); };
  if (operation == "hunt") {
    if (networkBusy) return Text(HuntBusyText);
    if (protocols.Flux != 1 || !session.ServerColonyEconomy()) return Text(HuntFluxText);
    return Frontier::CreatureHuntDispatch::Prepare(state, slot, &built, &flux, persist, protocols.Hunt, order,
                                                   protocols.Flux);
  }
  if (Frontier::TerritoryDispatch207::IsOperation(operation)) {
    if (networkBusy) return Text(TerritoryBusyText);
    return Frontier::TerritoryDispatch207::Prepare(state, slot, &built, persist, protocols.Territory, order);
  }
  if (operation == "harvest") {
    if (networkBusy) return Text(HarvestBusyText);
    return Frontier::HarvestDispatch207::Prepare(state, slot, &built, persist, protocols.Harvest, order);
  }
  if (Frontier::RallyDispatch207::IsOperation(operation)) {
    if (networkBusy) return Text(RallyBusyText);
    const bool opening = operation == "rally-open";
    if (opening && (protocols.RallyFlux != 2 || !session.ServerColonyEconomy())) return Text(RallyFluxText);
    return Frontier::RallyDispatch207::Prepare(state, slot, &built, &flux, persist, protocols.Rally, order,
                                               opening ? protocols.RallyFlux : 0);
  }

  // "gather": reserved here. The save must go through before the order counts as sent.
  Core::ColonyDispatch copy = Frontier::SharedWorldDispatch::DeepCopy(built);
  if (cost >= 1 && !flux.TrySpend(cost)) return Text(NoFluxText);
  if (!state.Pending) state.Pending.emplace();
  state.Pending->push_back(copy);
  slot->State = Core::FleetSlotState::SharedWorld;
  const auto undo = [&] {
    auto& pending = *state.Pending;
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [&copy](const Core::ColonyDispatch& held) { return held.Id == copy.Id; }),
                  pending.end());
    slot->State = Core::FleetSlotState::Allocated;
    if (cost >= 1) flux.Refund(cost);
  };
  bool saved = false;
  try {
    saved = Persist();
  } catch (...) {
    undo();
    throw;
  }
  if (!saved) {
    undo();
    return Text(SaveBlockedText);
  }
  order = std::move(copy);
  return std::nullopt;
}

std::optional<std::string> ColonyWorldLink::Recall(std::string_view mission) {
  if (session.ServerBusy()) return Text(RecallBusyText);
  if (session.IsSaveBlocked()) return Text(RecallSaveBlockedText);
  if (!state.Recalls) state.Recalls.emplace();
  auto& recalls = *state.Recalls;
  if (std::any_of(recalls.begin(), recalls.end(),
                  [mission](const Core::ColonyRecall& queued) { return queued.Mission == mission; }))
    return std::nullopt;
  if (!state.Pending || std::none_of(state.Pending->begin(), state.Pending->end(),
                                     [mission](const Core::ColonyDispatch& pending) { return pending.Id == mission; }))
    return Text(RecallUnknownText);

  Economy::DiamondWallet& wallet = session.Wallet();
  const bool charged = !session.ServerColonyEconomy();
  if (charged && !wallet.TrySpend(RecallPrice)) return Text(RecallPriceText);

  Core::ColonyRecall recall;
  recall.Id = Engine::Guid::NewGuid().ToString();
  recall.Mission = std::string(mission);
  if (charged) recall.Charged = true;
  const std::string id = recall.Id;
  recalls.push_back(std::move(recall));
  try {
    session.SaveNow();
  } catch (...) {
    auto& held = *state.Recalls;
    held.erase(std::remove_if(held.begin(), held.end(), [&id](const Core::ColonyRecall& r) { return r.Id == id; }),
               held.end());
    // What was charged is given back, whoever owns the economy by now.
    if (charged) wallet.Refund(RecallPrice);
    throw;
  }
  return std::nullopt;
}

}  // namespace QuarnHalvane::ColonyLink
