/*
 * Keeps a colony in step with the shared world through orders it reserves and replies it applies.
 * Prepare locks a fleet slot and records a pending order, Recall and ClaimReward queue their
 * requests, and Capture copies the colony into a request. A reply enters through Apply, which runs
 * Check over all of it before Change moves ships, Flux, cargo or rewards. The saved record `state`
 * ties the steps together: an order leaves Pending as its id enters Applied, so a repeated return
 * is passed over. The session's economy flag decides whether cargo and rewards are booked here.
 */
#include "colony_link/colony_world_link.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "alliance/alliance_service.h"
#include "colony_link/i_colony_link_session.h"
#include "colony_link/return_checks.h"
#include "core/blank_text.h"
#include "core/game_database.h"
#include "core/save/production_modifier_record.h"
#include "core/world_geometry.h"
#include "economy/production/modifier_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "economy/wallet/flux_service.h"
#include "engine/crypto/guid.h"
#include "engine/log/log.h"
#include "fleets/fleet_travel_speed.h"
#include "frontier/creature_hunt_dispatch.h"
#include "frontier/harvest_dispatch_207.h"
#include "frontier/rally_dispatch_207.h"
#include "frontier/shared_world_dispatch.h"
#include "frontier/territory_dispatch_207.h"
#include "mail/mailbox_service.h"
#include "mail/strategic_report_delivery_207.h"
#include "world_map/map_object.h"

namespace QuarnHalvane::ColonyLink {

namespace {

using ReturnChecks::BattleText;
using ReturnChecks::CountOf;
using ReturnChecks::CreatureFits;
using ReturnChecks::KeyOf;
using ReturnChecks::SideOf;
using ReturnChecks::TotalOf;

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

// The texts from here to RewardCountText are thrown inside a ColonyLinkRefusal while a reply is
// handled. Prepare, Recall and ClaimReward instead return theirs as a plain result.
constexpr const char* ApplySaveBlockedText = "Kayıt yazılamıyor; teslimat kaydı korunuyor.";
constexpr const char* OtherAccountText = "Bu koloni başka bir dünya hesabına bağlı.";
constexpr const char* FluxVersionText = "Bekleyen sefer Flux sürümü desteklenmiyor; kayıt korundu.";
constexpr const char* FluxAnnouncedText = "Sunucu sefer Flux protokolünü desteklemiyor; bekleyen işlem korundu.";
constexpr const char* RewardText = "Ödül kaydı geçersiz.";
constexpr const char* SpeedupText = "Hızlandırma türü geçersiz.";
constexpr const char* SlotLockText = "Filo kilidi tutarsız; teslimat bekletildi.";
constexpr const char* CargoText = "Geçersiz dönüş yükü.";
constexpr const char* CountText = "Geçersiz filo dönüş sayısı.";
// Used by Change, which tests the slot lock again as it applies a return. The wording differs from
// Check's, so the text alone tells which pass refused.
constexpr const char* SlotLockLateText = "Filo kilidi tutarsız; ödül teslim edilmedi.";
constexpr const char* CountLateText = "Dönüş sayısı geçersiz.";
constexpr const char* RewardCountText = "Ödül miktarı geçersiz.";
constexpr const char* ClaimBusyText = "Hesap işlemi bitince yeniden dene.";
constexpr const char* ClaimSaveBlockedText = "Kayıt yazılamıyor; ödül sunucuda korunuyor.";

constexpr std::array<std::string_view, 4> SkillBookItems = {"BlueCaptainSkillBook", "PurpleCaptainPassiveSkillBook",
                                                            "LegendaryCaptainSkillBook", "CelestialCaptainSkillBook"};
constexpr std::string_view ExperiencePaper = "CaptainExperiencePaper";
constexpr int64_t ReportsPerPaper = 1000;
constexpr std::string_view SpeedupPrefix = "GeneralSpeedup";

// The minutes of a known speed-up item; 0 for any other.
int32_t SpeedupMinutes(std::string_view item) {
  // The 0 doubles as the mark of an unknown item: Check refuses a claimed reward that has the
  // speed-up prefix but gets 0 here. A new duration must be added to this list before a reply can
  // carry it.
  if (item == "GeneralSpeedup1Minute") return 1;
  if (item == "GeneralSpeedup5Minutes") return 5;
  if (item == "GeneralSpeedup10Minutes") return 10;
  return 0;
}

// Never returns, so the code after a call may rely on the tested condition being false, as Check
// does when it dereferences the carrier.
[[noreturn]] void Refuse(const char* text, std::string orderId = {}) {
  throw ColonyLinkRefusal(text, std::move(orderId));
}
// Turns a validator's answer, where text means a fault and an empty optional means none, into the
// exception that stops Check.
void RefuseIf(const std::optional<std::string>& text, const std::string& orderId) {
  if (text) throw ColonyLinkRefusal(*text, orderId);
}

// Whole units of a checked amount, kept inside the report's range.
int32_t WholeAmount(const Engine::Json::InsertionOrderedMap<double>& resources, std::string_view id) {
  const double* held = resources.Find(id);
  // The negated comparison sends NaN to 0 along with zero and negative amounts. Above that the
  // fraction is cut, 12.9 giving 12, and 3,000,000,000 is held at 2,147,483,647, since casting a
  // double beyond the int32_t range is undefined.
  if (held == nullptr || !(*held > 0)) return 0;
  const double whole = std::floor(*held);
  return whole >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                      : static_cast<int32_t>(whole);
}

constexpr const char* Hauler = "Unit_Hauler";
// Capture writes each of these into a request even when the colony holds none, and sends no other
// resource.
constexpr std::array<std::string_view, 4> CapturedResources = {"Metal", "Ionex", "Water", "EnergyCrystal"};

// Prepare refuses a name that is not listed. A name added here also needs one of Prepare's
// branches, or it would fall through to the gather reservation at the end.
constexpr std::array<std::string_view, 10> Operations = {"gather",        "harvest",        "hunt",       "rally-open",
                                                         "rally-join",    "fort-garrison",  "hq-support", "hq-demolish",
                                                         "sector-attack", "sector-garrison"};

// These two kinds share their rules: the fleet must be all haulers, and its ships stay in the
// slot's entries when it returns.
bool Gathers(std::string_view operation) { return operation == "gather" || operation == "harvest"; }

// A rally costs Flux for the one who opens it; joining gives 0, as do gathering and the territory
// operations.
int32_t CostOf(std::string_view operation) {
  if (operation == "hunt") return Frontier::CreatureHuntDispatch::Cost;
  if (operation == "rally-open") return Frontier::RallyDispatch207::OpeningCost;
  return 0;
}

// Either form of cargo blocks a new order. A cargo record that exists but totals 0 does not count.
bool CarriesCargo(const Core::FleetSlotSaveData& slot) {
  return (slot.Cargo && slot.Cargo->Total() > 0) || (slot.LegacyCargo && slot.LegacyCargo->Total() > 0);
}

std::optional<std::string> Text(const char* text) { return std::string(text); }

}  // namespace

// The session is held by reference and must outlive the link. Without a saved record the link
// starts from a new one.
ColonyWorldLink::ColonyWorldLink(IColonyLinkSession& session, std::optional<Core::ColonyLinkSave> saved)
    : session(session), state(saved ? std::move(*saved) : Core::ColonyLinkSave::New()) {}

// Replaces the saved record alone. The gather binding and the announced protocols are not part of
// `state` and stay as the last applied reply left them.
void ColonyWorldLink::Adopt(const Core::ColonyLinkSave& read) { state = read; }

bool ColonyWorldLink::CanUseGatherReturn208() const {
  const GatherReturnBinding208& bound = gatherReturn;
  // The binding dates from the last applied reply and holds while account, profile, bearer and
  // address all still match. A changed identity thus turns the answer to false without anything
  // having to be cleared.
  if (bound.Protocol != 1 || !session.ServerColonyEconomy()) return false;
  if (bound.Account.empty() || bound.Bearer.empty()) return false;
  if (state.Account.value_or("") != bound.Account || state.Profile != bound.Profile) return false;
  const ServerIdentity identity = session.Identity();
  return identity.PlayerId == bound.Account && identity.Bearer == bound.Bearer && identity.Url == bound.Url;
}

Core::ColonyLinkRequest ColonyWorldLink::Capture(const Core::ColonyDispatch* dispatch,
                                                 const Core::ColonyRecall* recall) const {
  Core::ColonyLinkRequest request;
  // The order's own stamp decides, not the present binding, so an order prepared under the
  // protocol keeps asking for it after the identity has changed.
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
    // A building id may be visited more than once. Levels 3 and 5 leave 5, whichever comes first.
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
  // The blocked flag is read again after the save, so a save that leaves the session blocked
  // counts as failed. An exception from SaveNow passes through, and the caller has to undo its
  // changes.
  if (!session.IsReady() || session.IsSaveBlocked()) return false;
  session.SaveNow();
  return !session.IsSaveBlocked();
}

std::optional<std::string> ColonyWorldLink::Prepare(int32_t index, std::string_view operation, std::string_view target,
                                                    std::string_view resource,
                                                    std::optional<Core::ColonyDispatch>& order,
                                                    std::optional<std::string_view> rallyId) {
  // Cleared before the first test, so a refusal does not leave the caller holding an order from an
  // earlier call.
  order.reset();
  if (session.ServerBusy() || session.HasPendingPvp()) return Text(AccountBusyText);
  if (session.IsSaveBlocked()) return Text(SaveBlockedText);
  if (std::find(Operations.begin(), Operations.end(), operation) == Operations.end()) return Text(UnknownOperationText);
  const bool gathering = Gathers(operation);

  Core::FleetSlotSaveData* slot = session.Slot(index);
  // Past this test the slot exists, has ships and carries nothing; the rest of the method
  // dereferences it without asking again.
  if (slot == nullptr || slot->State != Core::FleetSlotState::Allocated || slot->Entries.empty() || CarriesCargo(*slot))
    return Text(SlotText);
  // Asked in addition to the slot state, so a slot that reads Allocated while its order is still
  // open cannot take a second one.
  if (state.Pending && std::any_of(state.Pending->begin(), state.Pending->end(),
                                   [index](const Core::ColonyDispatch& pending) { return pending.Slot == index; }))
    return Text(SlotPendingText);
  for (const Core::FleetUnitEntry& entry : slot->Entries)
    if (entry.DamagedCount > 0) return Text(DamagedText);
  // One ship of the wrong kind refuses the whole fleet, so a mix of haulers and other ships cannot
  // go out on any operation.
  for (const Core::FleetUnitEntry& entry : slot->Entries) {
    const bool hauler = entry.UnitId.value_or("") == Hauler;
    if (gathering && !hauler) return Text(HaulersOnlyText);
    if (!gathering && hauler) return Text(NoHaulersText);
  }

  const int64_t now = session.Now();
  const Economy::ModifierService* modifiers = session.Modifiers();
  const bool rally = operation == "rally-open" || operation == "rally-join";
  // Harvest and gather use the world-resource bonus; the other operations, territory ones
  // included, use the creature one. The last argument marks a rally.
  const double bonus = Fleets::FleetTravelSpeed::MissionBonus(
      modifiers, now, gathering ? Core::TargetKind::WorldResource : Core::TargetKind::Creature, false, rally);
  const double speed = Fleets::FleetTravelSpeed::EffectiveOf(slot, session.Database(), modifiers, now, bonus);
  // Written as a negation so that a NaN speed is refused as well as zero.
  if (!(speed > 0)) return Text(ImmobileText);
  const int32_t cost = CostOf(operation);
  Economy::FluxService& flux = session.Flux();
  // An early look at the balance that takes nothing yet. For a hunt or a rally the Flux service is
  // passed on to the preparer.
  if (cost >= 1 && !flux.CanAfford(cost)) return Text(NoFluxText);
  // A gather order has no preparer to refuse an empty target.
  if (operation == "gather" && Core::IsBlank(target)) return Text(UnknownOperationText);

  Core::ColonyDispatch built;
  // Stamped for a gather order alone, and only while the binding holds. Capture later copies this
  // stamp into the request.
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
  // HealthyCount is the full strength here, because a fleet with any damaged ship was refused
  // above. Check later measures the returning ships against these counts.
  for (const Core::FleetUnitEntry& entry : slot->Entries)
    built.Fleet.Entries.push_back({entry.UnitId, entry.Tier, entry.HealthyCount});
  built.Captains = session.Captains();
  if (modifiers != nullptr)
    for (const Core::ProductionModifier& modifier : modifiers->All())
      built.Modifiers.push_back(Core::ProductionModifierRecord::From(modifier));
  if (gathering) {
    // Capacity is more than information for the server: for a gather order, Check uses it as the
    // ceiling on the cargo that comes back.
    built.GatherRate = session.GatherRate(resource);
    built.Capacity = session.GatherCapacity(index);
  }
  if (rallyId) built.Rally = std::string(*rallyId);
  built.FluxCost = cost;

  // Handing the save over as a callback gives the preparers the same success test as the gather
  // path below.
  const Frontier::DispatchPersist persist = [this] { return Persist(); };
  if (operation == "hunt") {
    // Operations with a preparer refuse while the network is busy; a gather order does not ask.
    if (networkBusy) return Text(HuntBusyText);
    // The protocol comes from the last applied reply, so a hunt cannot be prepared until a reply
    // has announced Flux protocol 1.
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
    // Opening costs Flux and therefore needs rally Flux protocol 2 and the server economy. Joining
    // is free and passes 0 as its protocol.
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
  // Takes back the pending entry, the slot lock and any Flux spent. The entry is found by id, so
  // its place in the list does not matter.
  const auto undo = [&] {
    auto& pending = *state.Pending;
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [&copy](const Core::ColonyDispatch& held) { return held.Id == copy.Id; }),
                  pending.end());
    slot->State = Core::FleetSlotState::Allocated;
    if (cost >= 1) flux.Refund(cost);
  };
  bool saved = false;
  // Persist can fail by throwing or by returning false, and both must undo. Otherwise the slot
  // would stay locked for an order the caller never received.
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
  // Asking again for a mission already queued succeeds without a second entry or a second charge.
  if (std::any_of(recalls.begin(), recalls.end(),
                  [mission](const Core::ColonyRecall& queued) { return queued.Mission == mission; }))
    return std::nullopt;
  // The mission must still be pending. Once Change has applied its return the id has left the
  // list, and a recall is refused before any Velix is taken.
  if (!state.Pending || std::none_of(state.Pending->begin(), state.Pending->end(),
                                     [mission](const Core::ColonyDispatch& pending) { return pending.Id == mission; }))
    return Text(RecallUnknownText);

  Economy::DiamondWallet& wallet = session.Wallet();
  // Under the server economy nothing is taken from the wallet and Charged stays unset. Capture
  // strips the mark from what is sent in either case.
  const bool charged = !session.ServerColonyEconomy();
  if (charged && !wallet.TrySpend(RecallPrice)) return Text(RecallPriceText);

  Core::ColonyRecall recall;
  recall.Id = Engine::Guid::NewGuid().ToString();
  recall.Mission = std::string(mission);
  if (charged) recall.Charged = true;
  // Kept because `recall` is moved into the queue next, while the rollback still needs its id.
  const std::string id = recall.Id;
  recalls.push_back(std::move(recall));
  try {
    // The charge and the queue entry are both in place before this one save, so it does not catch
    // one without the other.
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

std::vector<std::pair<const Core::ColonyExpedition*, const Core::ColonyDispatch*>> ColonyWorldLink::Returns(
    const Core::ColonyLinkReply& reply) const {
  // The pairs only borrow: one pointer leads into the reply, the other into Pending. They are good
  // until either of the two changes.
  std::vector<std::pair<const Core::ColonyExpedition*, const Core::ColonyDispatch*>> found;
  if (!state.Pending) return found;
  std::set<std::string_view> seen;
  for (const Core::ColonyExpedition& expedition : reply.Expeditions) {
    // Unfinished expeditions and those of another owner or profile are passed over, not refused,
    // so they do not hold up the rest of the reply.
    if (!expedition.Complete || expedition.Owner != reply.Account || expedition.Profile != state.Profile) continue;
    if (state.Applied && state.Applied->Contains(expedition.Order.Id)) continue;
    // A second copy of a return meets no pending order once the first applied.
    if (!seen.insert(expedition.Order.Id).second) continue;
    // An id with no pending order is ignored, so a reply can bring home only what this colony has
    // on record as sent.
    const auto pending =
        std::find_if(state.Pending->begin(), state.Pending->end(),
                     [&](const Core::ColonyDispatch& order) { return order.Id == expedition.Order.Id; });
    if (pending != state.Pending->end()) found.emplace_back(&expedition, &*pending);
  }
  return found;
}

void ColonyWorldLink::Check(const Core::ColonyLinkReply& reply) const {
  if (session.IsSaveBlocked()) Refuse(ApplySaveBlockedText);
  // A colony with no linked account yet accepts the reply's account, and Change then binds it.
  if (const std::optional<std::string_view> bound = state.LinkedAccount(); bound && *bound != reply.Account)
    Refuse(OtherAccountText);

  const std::vector<Core::ColonyDispatch> noPending;
  const std::vector<Core::ColonyDispatch>& pending = state.Pending ? *state.Pending : noPending;
  // Covers all pending orders, including those the reply does not mention: one order with a
  // version outside 0 to 2 holds back the whole reply.
  for (const Core::ColonyDispatch& order : pending)
    if (order.FluxProtocol207 < 0 || order.FluxProtocol207 > 2) Refuse(FluxVersionText, order.Id);
  for (const Core::ColonyDispatch& order : pending) {
    if (order.FluxProtocol207 == 0) continue;
    // After the tests above only versions 1 and 2 remain. Version 1 needs Flux protocol 1 in the
    // reply and version 2 needs rally Flux protocol 2, so a reply that announces just the first is
    // refused while a version 2 order is pending.
    const bool announced = order.FluxProtocol207 == 1 ? reply.FluxProtocol207 == 1 : reply.RallyFluxProtocol207 == 2;
    if (!announced) Refuse(FluxAnnouncedText, order.Id);
    const auto expedition =
        std::find_if(reply.Expeditions.begin(), reply.Expeditions.end(),
                     [&order](const Core::ColonyExpedition& candidate) { return candidate.Order.Id == order.Id; });
    // The debit is checked as soon as the expedition appears in a reply, complete or not. An order
    // the reply does not list passes.
    if (expedition != reply.Expeditions.end())
      RefuseIf(Frontier::CreatureHuntDispatch::ValidateFluxDebit(reply.Account, state.Profile, &order, &*expedition),
               order.Id);
  }

  ValidateAutoRallyReply(reply);

  for (const Core::SignalRallyReward& reward : reply.Rewards) {
    // Change skips unclaimed rewards as well, so their contents are not judged here.
    if (!reward.Claimed) continue;
    if (reward.Count < 1 || reward.Count > Core::SignalRallyReward::MaxCount || reward.Id.empty() ||
        reward.Item.empty())
      Refuse(RewardText);
    // CreditReward would refuse this item too, but by then Change would already have applied the
    // returns.
    if (std::string_view(reward.Item).starts_with(SpeedupPrefix) && SpeedupMinutes(reward.Item) == 0)
      Refuse(SpeedupText);
  }

  const Core::GameDatabase* database = session.Database();
  for (const auto& [expedition, order] : Returns(reply)) {
    const std::string& id = order->Id;
    if (order->Operation == "harvest")
      RefuseIf(Frontier::HarvestDispatch207::ValidateReturn(reply.Account, state.Profile, order, expedition), id);
    else if (Frontier::RallyDispatch207::IsOperation(order->Operation))
      RefuseIf(Frontier::RallyDispatch207::ValidateReturn(reply.Account, state.Profile, order, expedition, false, ""),
               id);
    else if (Frontier::TerritoryDispatch207::IsOperation(order->Operation))
      RefuseIf(Frontier::TerritoryDispatch207::ValidateReturn(reply.Account, state.Profile, order, expedition), id);
    if (order->HuntProtocol207 == 1)
      RefuseIf(Frontier::CreatureHuntDispatch::ValidateReturn(reply.Account, state.Profile, order, expedition), id);

    const Core::FleetSlotSaveData* slot = session.Slot(order->Slot);
    if (slot == nullptr || slot->State != Core::FleetSlotState::SharedWorld) Refuse(SlotLockText, id);
    // A refused expedition needs the slot lock, which Change releases, but no carrier, which
    // Change does not read for it.
    if (expedition->Error) continue;

    if (!expedition->Carrier) Refuse(CargoText, id);
    const Core::TestColony& carrier = *expedition->Carrier;
    // Summed over all resources because a gather order is limited by its total: with a capacity of
    // 1000, 600 Metal and 500 Ionex make 1100 and are refused.
    double carried = 0;
    for (const auto& [resource, amount] : carrier.Resources) {
      // Without a database any cargo entry is refused, since its resource cannot be confirmed; a
      // carrier with no entries still passes.
      if (!std::isfinite(amount) || amount < 0 || database == nullptr || database->GetResource(resource) == nullptr)
        Refuse(CargoText, id);
      carried += amount;
    }
    // A gather return has no validator of its own to bound its cargo.
    if (order->Operation == "gather" && carried > static_cast<double>(order->Capacity)) Refuse(CargoText, id);

    for (const Core::FleetInventoryEntry& entry : order->Fleet.Entries) {
      const std::string key = KeyOf(entry);
      const int64_t ready = CountOf(carrier.Ready, key);
      const int64_t damaged = CountOf(carrier.Damaged, key);
      // Losses are allowed, gains are not. Of 10 ships sent, 6 ready and 3 damaged pass with one
      // lost, while 8 ready and 4 damaged make 12 and are refused.
      if (ready < 0 || damaged < 0 || ready + damaged > entry.Count) Refuse(CountText, id);
    }

    // The report is filed after ships came home; what it needs is checked before anything.
    if (expedition->Battle && expedition->StrategicBattles.empty()) {
      // FileBattle will look up this side when it writes the report. Expeditions with strategic
      // battles are left out, as their reports go through ApplyStrategicReports.
      if (SideOf(*expedition->Battle, carrier.Id) == nullptr) Refuse(BattleText, id);
      if (expedition->CreatureLevel >= 1 && !CreatureFits(expedition->TargetX, expedition->TargetY,
                                                          expedition->CreatureLevel, expedition->CreatureVariant))
        Refuse(BattleText, id);
    }
  }
}

void ColonyWorldLink::LogRefusal(const ColonyLinkRefusal& refusal) {
  // The pair of text and order id is logged once for this link object, so a reply that is refused
  // repeatedly does not fill the log. The same text for another order is logged again.
  if (!loggedRefusals.emplace(refusal.what(), refusal.OrderId()).second) return;
  std::string line = "Colony-link reply refused: ";
  line += refusal.what();
  if (!refusal.OrderId().empty()) line += " (order " + refusal.OrderId() + ")";
  Engine::Log::Warning(line, "ColonyWorldLink");
}

void ColonyWorldLink::Apply(const Core::ColonyLinkReply* reply, std::optional<std::string_view> claim) {
  if (reply == nullptr) return;
  try {
    // Check is const and finishes before Change starts, so one bad return leaves the whole reply
    // unapplied and the pending orders as they were.
    Check(*reply);
  } catch (const ColonyLinkRefusal& refusal) {
    LogRefusal(refusal);
    throw;
  }
  Change(*reply, claim);
}

bool ColonyWorldLink::ApplyStrategicReports(const Core::ColonyLinkReply& reply) {
  // Without a report to deliver there is nothing the player's mail binding must vouch for.
  if (std::none_of(reply.Expeditions.begin(), reply.Expeditions.end(),
                   [](const Core::ColonyExpedition& expedition) { return !expedition.StrategicBattles.empty(); }))
    return false;
  return Mail::StrategicReportDelivery207::Apply(session.Mailbox(), &state, &reply, session.Identity().PlayerId);
}

void ColonyWorldLink::Change(const Core::ColonyLinkReply& reply, std::optional<std::string_view> claim) {
  // The binding is staged: the strategic delivery checks against it, and a refusal there takes
  // it back, so that a reply refused by the mailbox binds nothing.
  const std::optional<std::string> previousAccount = state.Account;
  // Taken before the assignment below. Binding a new account is a reason to save even if the reply
  // brings nothing else.
  bool changed = previousAccount != reply.Account;
  state.Account = reply.Account;
  try {
    changed |= ApplyStrategicReports(reply);
  } catch (const Mail::StrategicReportRefusalError& refusal) {
    state.Account = previousAccount;
    // The mailbox has its own exception type. It is converted and logged here because Apply's
    // handler covers Check alone.
    const ColonyLinkRefusal raised(refusal.Message());
    LogRefusal(raised);
    throw raised;
  } catch (...) {
    state.Account = previousAccount;
    throw;
  }
  const ServerIdentity identity = session.Identity();
  // A reply for an account other than the signed-in player stores protocol 0, which keeps
  // CanUseGatherReturn208 false. Bearer and address are noted as they are now, so a later change
  // of either no longer matches.
  gatherReturn = {reply.Account == identity.PlayerId ? reply.GatherReturnProtocol208 : 0, reply.Account, state.Profile,
                  identity.Bearer, identity.Url};
  // Replaced as a set, so a protocol this reply does not announce is no longer available to
  // Prepare, whatever an earlier reply said.
  protocols = {reply.HuntProtocol207,      reply.FluxProtocol207,  reply.RallyFluxProtocol207,
               reply.TerritoryProtocol207, reply.RallyProtocol207, reply.HarvestProtocol207};

  const bool serverEconomy = session.ServerColonyEconomy();
  if (state.Recalls) {
    // Walks a copy, because answered recalls are erased from the live list inside the loop.
    const std::vector<Core::ColonyRecall> queued = *state.Recalls;
    for (const Core::ColonyRecall& recall : queued) {
      const auto answered = std::find_if(
          reply.Expeditions.begin(), reply.Expeditions.end(), [&](const Core::ColonyExpedition& expedition) {
            // A recall stays queued until an expedition of this account and profile lists its id.
            // The presence of the id is the answer, even when the value under it is empty.
            return expedition.Owner == reply.Account && expedition.Profile == state.Profile &&
                   expedition.Order.Id == recall.Mission && expedition.Recalls.Find(recall.Id) != nullptr;
          });
      if (answered == reply.Expeditions.end()) continue;
      const std::optional<std::string>& answer = *answered->Recalls.Find(recall.Id);
      if (answer && !serverEconomy) session.Wallet().Refund(RecallPrice);
      auto& recalls = *state.Recalls;
      recalls.erase(std::remove(recalls.begin(), recalls.end(), recall), recalls.end());
      changed = true;
    }
  }

  Economy::FluxService& flux = session.Flux();
  // The pending entries move as applied ones leave the list: each is copied before that.
  std::vector<std::pair<const Core::ColonyExpedition*, Core::ColonyDispatch>> returns;
  for (const auto& [expedition, pending] : Returns(reply)) returns.emplace_back(expedition, *pending);
  for (const auto& [expedition, order] : returns) {
    Core::FleetSlotSaveData* slot = session.Slot(order.Slot);
    if (slot == nullptr || slot->State != Core::FleetSlotState::SharedWorld) Refuse(SlotLockLateText, order.Id);
    const bool refused = expedition->Error.has_value();
    // A fleet that gathered or was refused keeps its ships in the slot, which only has to be
    // unlocked. Any other fleet hands its survivors to the colony and leaves the slot empty.
    if (!refused && !Gathers(order.Operation)) {
      const Core::TestColony& carrier = *expedition->Carrier;
      for (const Core::FleetInventoryEntry& entry : order.Fleet.Entries) {
        const std::string key = KeyOf(entry);
        const int64_t ready = CountOf(carrier.Ready, key);
        const int64_t damaged = CountOf(carrier.Damaged, key);
        if (ready < 0 || damaged < 0 || ready + damaged > entry.Count) Refuse(CountLateText, order.Id);
        // Of 10 ships sent, 6 ready and 3 damaged add 9 to the colony. The lost ship needs no step
        // of its own, since the slot's entries are cleared below.
        if (entry.UnitId && ready + damaged > 0)
          session.AddShips(*entry.UnitId, entry.Tier, static_cast<int32_t>(ready), static_cast<int32_t>(damaged));
      }
      slot->Entries.clear();
      slot->AssignedCaptainId.reset();
      slot->Travel.reset();
      slot->State = Core::FleetSlotState::Empty;
    } else {
      slot->State = Core::FleetSlotState::Allocated;
      if (refused) {
        // For a refused expedition the refund is worked out from the order itself, not from a
        // figure in the reply.
        const int32_t refund = Frontier::CreatureHuntDispatch::RefusalRefund(order);
        if (refund > 0) flux.Refund(refund);
      }
    }
    if (!refused) {
      if (!serverEconomy) {
        // Cargo is parked in Unloaded and not put straight into storage, so what finds no room is
        // kept. Amounts add up: 200 held and 150 returned make 350.
        if (!state.Unloaded) state.Unloaded.emplace();
        for (const auto& [resource, amount] : expedition->Carrier->Resources) {
          const double* held = state.Unloaded->Find(resource);
          state.Unloaded->insert_or_assign(resource, (held != nullptr ? *held : 0.0) + amount);
        }
      }
      // Keeps the refund between 0 and what the order cost. For a cost of 20, a reported 35 gives
      // 20 and a reported -5 gives 0.
      const int32_t refund = std::min(order.FluxCost, std::max(0, expedition->FluxRefund));
      if (refund > 0) flux.Refund(refund);
      if (expedition->Battle && expedition->StrategicBattles.empty()) FileReturnReport(*expedition, order);
      session.SharedWorldReturned(*expedition);
    }
    if (!state.Applied) state.Applied.emplace();
    // The id enters Applied before the order leaves Pending, and the save at the end of Change
    // stores both. Returns uses Applied to pass over the same expedition in later replies.
    state.Applied->Insert(order.Id);
    auto& held = *state.Pending;
    held.erase(std::remove_if(held.begin(), held.end(),
                              [&order](const Core::ColonyDispatch& entry) { return entry.Id == order.Id; }),
               held.end());
    changed = true;
  }

  // `|=` evaluates its right side even when `changed` is already true, so none of these steps is
  // skipped; `||` would skip them.
  changed |= ApplyAutoRally(reply);
  changed |= Unload();
  changed |= ApplyMembership(reply.Membership ? &*reply.Membership : nullptr);

  for (const Core::SignalRallyReward& reward : reply.Rewards) {
    if (!reward.Claimed) continue;
    if (!state.AppliedRewards) state.AppliedRewards.emplace();
    // The same claimed reward may appear in several replies. Its remembered id means it is
    // credited once.
    if (state.AppliedRewards->Contains(reward.Id)) continue;
    // Under the server economy the crediting is skipped, but the id is still recorded and the
    // queued claim dropped.
    if (!serverEconomy) {
      if (reward.Count < 1) Refuse(RewardCountText);
      CreditReward(reward);
    }
    state.AppliedRewards->Insert(reward.Id);
    if (state.RewardClaims) std::erase(*state.RewardClaims, reward.Id);
    changed = true;
  }

  // A second pass, because the rewards just credited may have put more resources into Unloaded
  // after the first.
  const bool moved = Unload();
  // The refusal answers the claim this request carried, and only that one: a replayed reply
  // finds it gone and drops nothing else.
  if (reply.ClaimError && claim && state.RewardClaims) {
    auto& claims = *state.RewardClaims;
    const auto found = std::find(claims.begin(), claims.end(), *claim);
    if (found != claims.end()) {
      claims.erase(found);
      changed = true;
    }
  }
  // A reply that changed nothing causes no save here.
  if (changed || moved) session.SaveNow();
}

void ColonyWorldLink::FileReturnReport(const Core::ColonyExpedition& expedition, const Core::ColonyDispatch& order) {
  Core::FleetCargo reward;
  // The report names Metal and Ionex alone, in whole units. This does not touch the cargo, which
  // Change books separately.
  reward.Metal = WholeAmount(expedition.Carrier->Resources, "Metal");
  reward.Ionex = WholeAmount(expedition.Carrier->Resources, "Ionex");
  FileBattle(expedition, reward, order.FluxCost, order.Target);
}

void ColonyWorldLink::FileBattle(const Core::ColonyExpedition& expedition, const Core::FleetCargo& reward,
                                 int32_t fluxSpent, std::string_view target) {
  Mail::MailboxService* mail = session.Mailbox();
  // Without a mailbox the report is dropped silently, and the return still counts as applied.
  if (mail == nullptr) return;
  const Core::TestColony& carrier = *expedition.Carrier;
  const Combat::CombatReport& battle = *expedition.Battle;
  const Combat::CombatReportSide* side = SideOf(battle, carrier.Id);
  // One surviving ship is enough, and damaged ships count as survivors.
  const bool returning = TotalOf(carrier.Ready) + TotalOf(carrier.Damaged) > 0;
  if (expedition.CreatureLevel >= 1) {
    const World::CreatureSlot creature(0, Core::WorldCoordinate::At(expedition.TargetX, expedition.TargetY),
                                       expedition.CreatureLevel,
                                       static_cast<Core::CreatureVariant>(expedition.CreatureVariant));
    mail->FileBattleReport(battle.Timestamp, &creature, &battle, side, expedition.Debris, &reward, fluxSpent,
                           returning);
    return;
  }
  // A strategic target's report carries its site label and square, set before it is filed.
  Mail::MailboxService scratch;
  // The report is built in a temporary mailbox so that the label and square can be added before
  // the real one receives it. No creature is passed, as this target is not one.
  Core::MailMessageSaveData message = scratch.FileBattleReport(battle.Timestamp, nullptr, &battle, side,
                                                               expedition.Debris, &reward, fluxSpent, returning);
  if (message.Battle) {
    message.Battle->StrategicTarget = Mail::StrategicReportDelivery207::SiteLabel(target);
    message.Battle->Packed = Core::WorldCoordinate::At(expedition.TargetX, expedition.TargetY).PackedIndex();
  }
  mail->Add(std::move(message));
}

void ColonyWorldLink::CreditReward(const Core::SignalRallyReward& reward) {
  const Core::GameDatabase* database = session.Database();
  const std::string_view item = reward.Item;
  // Database resources are tested first and join the returned cargo in Unloaded, so they too wait
  // for storage room.
  if (database != nullptr && database->GetResource(item) != nullptr) {
    if (!state.Unloaded) state.Unloaded.emplace();
    const double* held = state.Unloaded->Find(item);
    state.Unloaded->insert_or_assign(reward.Item, (held != nullptr ? *held : 0.0) + reward.Count);
  } else if (item == "Diamond") {
    session.Wallet().Grant(reward.Count);
  } else if (std::find(SkillBookItems.begin(), SkillBookItems.end(), item) != SkillBookItems.end()) {
    session.CreditSkillBooks(item, reward.Count);
  } else if (item == ExperiencePaper) {
    // Three papers become 3000 reports. The count is widened before the multiplication, so a large
    // one does not overflow 32 bits.
    session.CreditTacticalReports(int64_t{reward.Count} * ReportsPerPaper);
  } else if (const int32_t minutes = SpeedupMinutes(item); minutes > 0) {
    session.CreditSpeedups(minutes, reward.Count);
  } else if (item.starts_with(SpeedupPrefix)) {
    // Stands ahead of the last branch so that an unknown speed-up is not stored as an ordinary
    // item.
    Refuse(SpeedupText);
  } else {
    // An item that no branch above recognises is counted under its own name and not lost.
    if (!state.StoredItems) state.StoredItems.emplace();
    const int64_t* held = state.StoredItems->Find(item);
    state.StoredItems->insert_or_assign(reward.Item, (held != nullptr ? *held : 0) + reward.Count);
  }
}

bool ColonyWorldLink::Unload() {
  // While the server owns the economy or is busy, the parked cargo is left as it stands for a
  // later call.
  if (session.ServerColonyEconomy() || session.ServerBusy()) return false;
  if (!state.Unloaded || state.Unloaded->empty()) return false;
  const Core::GameDatabase* database = session.Database();
  bool moved = false;
  bool dropped = false;
  Engine::Json::InsertionOrderedMap<double> kept;
  for (const auto& [resource, amount] : *state.Unloaded) {
    // A resource the database does not know, or any resource when there is no database, stays
    // parked in full.
    if (database == nullptr || database->GetResource(resource) == nullptr) {
      kept.insert_or_assign(resource, amount);
      continue;
    }
    // Store returns what it could not take: of 25 offered with room for 10, 15 stay parked. A zero
    // or negative amount is not offered, and its entry disappears from the map.
    const double rest = amount > 0 ? session.Store(resource, amount) : amount;
    if (rest != amount) moved = true;
    if (rest > 0)
      kept.insert_or_assign(resource, rest);
    else
      dropped = true;
  }
  // The remainder is collected apart because the map cannot be altered while it is walked.
  // Dropping a zero entry replaces the map too, but is not reported as a move.
  if (moved || dropped) *state.Unloaded = std::move(kept);
  return moved;
}

bool ColonyWorldLink::ApplyMembership(const Core::WorldChatReply* reply) {
  const std::optional<std::string_view> bound = state.LinkedAccount();
  // The membership must name the account this colony is bound to; one without a player id, or for
  // another player, leaves the alliance as it is.
  if (reply == nullptr || !bound || !reply->PlayerId || *reply->PlayerId != *bound) return false;
  Alliance::AllianceService* alliance = session.AllianceService();
  if (alliance == nullptr) return false;
  // A rank outside 1..5 makes no membership, as no alliance does.
  const bool member = reply->AllianceId && !Core::IsBlank(*reply->AllianceId) && reply->Rank >= 1 && reply->Rank <= 5;
  const Alliance::AllianceMembership& held = alliance->Membership();
  if (member) {
    const auto rank = static_cast<Core::AllianceRank>(reply->Rank);
    // The same alliance, rank and name as already held means no change, so repeated replies
    // neither join again nor cause a save.
    if (held.AllianceId() == reply->AllianceId && held.Rank() == rank &&
        alliance->LocalDisplayName == reply->AllianceName)
      return false;
    alliance->Join(reply->AllianceId, rank);
    alliance->LocalDisplayName = reply->AllianceName;
    return true;
  }
  // A display name left without a membership still counts as something to clear.
  if (!held.IsMember() && !alliance->LocalDisplayName) return false;
  alliance->Leave();
  alliance->LocalDisplayName.reset();
  return true;
}

std::optional<std::string> ColonyWorldLink::ClaimReward(std::string_view id) {
  if (session.ServerBusy()) return Text(ClaimBusyText);
  if (session.IsSaveBlocked()) return Text(ClaimSaveBlockedText);
  // A reward already applied, or already queued further down, is a success with nothing to save.
  if (state.AppliedRewards && state.AppliedRewards->Contains(std::string(id))) return std::nullopt;
  if (!state.RewardClaims) state.RewardClaims.emplace();
  if (std::find(state.RewardClaims->begin(), state.RewardClaims->end(), id) != state.RewardClaims->end())
    return std::nullopt;
  // The claim stays queued until Change sees the reward as claimed, or a claim error answers it.
  state.RewardClaims->emplace_back(id);
  try {
    session.SaveNow();
  } catch (...) {
    auto& claims = *state.RewardClaims;
    // If the save throws, the claim is withdrawn. Left in the queue, it would make the next
    // attempt return early as if it had been saved.
    const auto queued = std::find(claims.begin(), claims.end(), id);
    if (queued != claims.end()) claims.erase(queued);
    throw;
  }
  return std::nullopt;
}

}  // namespace QuarnHalvane::ColonyLink
