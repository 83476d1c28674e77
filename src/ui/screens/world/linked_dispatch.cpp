/*
 * Draws the card from which a fleet is sent to a target of the shared world, and sends it. The id
 * is looked up as a strategic site, a harvest field or a spawn, and the result is kept in one Card
 * that the fleet choice, the footer button and the live refresh share. What may block a dispatch
 * is worked out anew from the current state each time it is asked, once more just before sending.
 * The order is then prepared through the colony link and handed to a sync pass. Sheets opened from
 * the card lead back by drawing it afresh from its id, operation and rally.
 */
#include "ui/screens/world/linked_dispatch.h"

#include <cmath>
#include <functional>
#include <utility>

#include "colony_link/colony_link_sync.h"
#include "colony_link/colony_world_link.h"
#include "core/save/colony_dispatch.h"
#include "core/save/fleet_save_data.h"
#include "core/save/test_world_state.h"
#include "economy/wallet/flux_service.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_mesh.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "fleets/fleet_travel_service.h"
#include "fleets/world_gathering.h"
#include "frontier/frontier_layout.h"
#include "frontier/frontier_site.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/hooks/guide_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/hooks/shared_world_hooks.h"
#include "ui/hud/host/hud_busy_flags.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/texts/unit_texts.h"
#include "ui/hud/widgets/dispatch_target_184.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/ui_builder.h"
#include "ui/screens/world/dispatch_preparation.h"
#include "ui/screens/world/dispatch_selection.h"
#include "ui/screens/world/frontier_screen.h"
#include "ui/screens/world/frontier_targets.h"
#include "ui/screens/world/mission_dispatch_sheets.h"
#include "ui/screens/world/world_atlas_symbols.h"
#include "ui/screens/world/world_texts.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;
using Rules = LinkedDispatchRules;

namespace {

constexpr Engine::Color Muted{0.62f, 0.7f, 0.76f, 1};
// A fixed height, so that the hint can change its text during a refresh without moving the rows
// below it.
constexpr float HintHeight = 98;
constexpr float ButtonHeight = 44;

// Points into the client's own state, which a later reply may replace. Callers ask again each
// time, and the card does not keep the pointer.
const Core::TestWorldState* StateOf(const SharedWorldClient& client) {
  return client.HomeState() ? &*client.HomeState() : nullptr;
}

// Rounded down to whole units, so 1000.9 counts as 1000 and a moment is not treated as reached
// early.
int64_t Now(const SharedWorldClient& client) { return static_cast<int64_t>(std::floor(client.HomePreciseNow())); }

// Empty while there is no remote client.
std::string PlayerId(const HudContext& context) {
  const Server::ArenaRemoteClient* remote = context.Remote();
  return remote ? remote->Connection().PlayerId : std::string();
}

}  // namespace

// One drawn card: what its actions and refresh read for as long as it is shown.
struct LinkedDispatch::Card {
  std::string id;
  std::string operation;
  std::optional<std::string> rallyId;
  // A copy, so the card does not depend on the layout it was found in. Set only when the id names
  // a strategic site.
  std::optional<Frontier::FrontierSite> strategic;
  // Where the fleet would go, as it was at drawing. Empty means that the target has expired, and
  // then the card offers no dispatch.
  std::optional<Core::FrontierSpawn> target;
  // What identified the target when the card was drawn. The block rules get it together with the
  // current state, whatever the operation.
  Rules::TargetIdentity gatherTarget;
  // The alliance at the time of drawing; empty without a reply or a membership. It is not updated
  // while the card is open.
  std::optional<std::string> openingAlliance;
  bool gather = false;
  std::shared_ptr<DispatchSelection> choice;
  // Set for the hunt only; for other operations the refresh finds it null and skips it.
  Engine::Handle<Engine::UI::Text> huntHint;
  Engine::Handle<Engine::UI::Button> send;
  // The screen's details number at drawing. Once the screen's number differs, the footer button
  // and the refresh of this card do nothing.
  int32_t revision = 0;
};

LinkedDispatch::LinkedDispatch(HudContext& context, SheetWidgets& sheet, UnitTexts& units, FrontierScreen& screen)
    : context(context), sheet(sheet), units(units), screen(screen) {
  // The hook keeps a pointer to this object, so the object must live for as long as the hook can
  // be called.
  context.HooksOf<FrontierHooks>().ShowLinkedDispatch = [this](const std::string& id, const std::string& operation,
                                                               const std::optional<std::string>& rallyId) {
    ShowLinkedDispatch(id, operation, rallyId);
  };
}

// The gathering operations are recognised by the same rule that sets the card's gather flag, so
// caption and card agree. What no test matches, such as hq-support, reads SEND.
std::string LinkedDispatch::SendCaption(const std::string& operation, bool english) {
  if (operation == "rally-open") return english ? "START RALLY · 25 FLUX" : "RALLY AÇ · 25 FLUX";
  if (operation == "rally-join") return english ? "JOIN RALLY" : "RALLY'YE KATIL";
  if (operation == "hunt") return english ? "ATTACK · 10 FLUX" : "SALDIR · 10 FLUX";
  if (Rules::Gather(operation)) return english ? "GATHER" : "TOPLA";
  return english ? "SEND" : "GÖNDER";
}

// Used for strategic sites only; an operation that is not one of the three named here is shown as
// an attack.
std::string LinkedDispatch::StrategicSubtitle(const std::string& operation, bool english) {
  if (operation == "hq-support") return english ? "Supporting HQ construction" : "HQ inşa desteği";
  if (operation == "hq-demolish") return english ? "HQ demolition mission" : "HQ yıkım seferi";
  if (operation == "sector-garrison") return english ? "Garrison support" : "Garnizon desteği";
  return english ? "Control facility attack" : "Kontrol tesisi saldırısı";
}

// Sets what was true at drawing (target identity, alliance) beside what is true now (state, reply,
// flux, time). The result points into the card and the client's state, so it is to be used at once
// and not stored.
Rules::BlockFacts LinkedDispatch::Facts(const Card& card) const {
  SharedWorldClient& client = context.SharedWorld();
  const Core::TestWorldState* state = StateOf(client);
  const Core::TestColony* own = FrontierTargets::FrontierPlayer(state, client.HomeColonyId());
  Rules::BlockFacts facts;
  facts.operation = card.operation;
  facts.id = card.id;
  facts.rallyId = card.rallyId;
  facts.state = state;
  facts.reply = client.LinkSync().ColonyReply() ? &*client.LinkSync().ColonyReply() : nullptr;
  facts.playerId = PlayerId(context);
  facts.homeColonyId = client.HomeColonyId();
  facts.colonyKnown = own != nullptr;
  facts.strategic = card.strategic ? &*card.strategic : nullptr;
  facts.openingAlliance = card.openingAlliance;
  facts.drawn = card.gatherTarget;
  facts.now = Now(client);
  // Has to follow the line that sets the time, which it copies.
  facts.attack = {state, own, client.LinkSync().ColonyLinked(), facts.now};
  const Session::GameSession* session = context.Session();
  const Economy::FluxService* flux = session ? session->Flux() : nullptr;
  // Without a session or its flux service the balance counts as 0.
  facts.flux = flux ? flux->Balance() : 0;
  return facts;
}

// Works out the travel line for one fleet slot; the preparation rows call it through a weak
// reference to the card.
std::string LinkedDispatch::Journey(const Card& card, const Core::FleetSlotSaveData& slot) const {
  const bool english = context.English();
  SharedWorldClient& client = context.SharedWorld();
  const Core::TestColony* own = FrontierTargets::FrontierPlayer(StateOf(client), client.HomeColonyId());
  if (!own || !card.target) return english ? "Waiting for colony data." : "Koloni bilgisi bekleniyor.";
  // Distance in a straight line from the own colony: 30 across and 40 down give 50. The target's
  // place is the one kept at drawing, the colony's is the current one.
  const double distance = std::hypot(card.target->X - own->X, card.target->Y - own->Y);
  const Session::GameSession* session = context.Session();
  const Fleets::FleetTravelService* travel = session ? session->Travel() : nullptr;
  int64_t seconds = 0;
  // Without a travel service the time stays 0 and the text is still built.
  if (travel) {
    const Core::ColonyLinkReply* reply = client.LinkSync().ColonyReply() ? &*client.LinkSync().ColonyReply() : nullptr;
    // The rules choose the formula from the operation, the target's kind and the colony reply, so
    // the same distance can take a different time in each case.
    switch (Rules::JourneyFormula(card.operation, card.target->Kind, reply, client.HomeColonyId(), PlayerId(context))) {
      case Rules::Journey::GatherOutbound:
        seconds = travel->GatherOutboundSecondsFor208(slot, distance);
        break;
      case Rules::Journey::CreatureHunt:
        seconds = travel->CreatureHuntOutboundSecondsFor(slot, distance);
        break;
      case Rules::Journey::General:
        // All that is not gathering is timed as a creature target here, strategic sites included;
        // a rally is passed on as a flag of its own.
        seconds = travel->TravelSecondsFor(slot, distance,
                                           card.gather ? Core::TargetKind::WorldResource : Core::TargetKind::Creature,
                                           false, Rules::Rally(card.operation));
        break;
    }
  }
  const Fleets::WorldGathering* gathering = session ? session->WorldGathering() : nullptr;
  const int64_t capacity = gathering ? gathering->Capacity(&slot) : 0;
  return Rules::JourneyText(card.operation, seconds, capacity, english);
}

// Also serves as the redraw after a send: it builds a new Card each time and changes nothing in an
// old one.
void LinkedDispatch::ShowLinkedDispatch(const std::string& id, const std::string& operation,
                                        const std::optional<std::string>& rallyId) {
  const bool english = context.English();
  SharedWorldClient& client = context.SharedWorld();
  const Core::TestWorldState* state = StateOf(client);
  // Shared, because the callbacks below are called long after this method has returned.
  auto card = std::make_shared<Card>();
  card->id = id;
  card->operation = operation;
  card->rallyId = rallyId;
  card->gather = Rules::Gather(operation);
  const Frontier::FrontierLayout& layout = Frontier::FrontierLayout::Shared();
  if (const Frontier::FrontierSite* site = layout.Find(id)) card->strategic = *site;
  // Points into the current state and is used only while drawing; what is needed later is copied
  // into the card's target.
  const Core::HarvestMarker* harvest = nullptr;
  if (state)
    for (const Core::HarvestMarker& field : state->HarvestFields)
      if (field.Id == id) harvest = &field;

  // The old details and footer go first, so a card that ends early below, on an expired target,
  // does not keep the send button of the one before.
  screen.ClearWorldDetails();
  sheet.ClearCardFooter();
  screen.BeginFrontierCard(
      card->gather ? context.L("TOPLAMA FİLOSU", "GATHERING FLEET") : context.L("SAVAŞ FİLOSU", "BATTLE FLEET"),
      Height);
  const FrontierHooks& hooks = context.HooksOf<FrontierHooks>();
  if (harvest) {
    // The harvest card is another family's; while it has not joined, back goes to the map.
    if (hooks.ShowHarvestMarker)
      screen.SetFrontierBack(
          [this, id] { context.Call("ShowHarvestMarker", context.HooksOf<FrontierHooks>().ShowHarvestMarker, id); });
  } else if (card->strategic) {
    // The hook is tested now to decide whether there is a way back, and looked up again at the
    // tap, so that the function in place at that time is the one called.
    if (hooks.DrawStrategicSite)
      screen.SetFrontierBack(
          [this, id] { context.Call("DrawStrategicSite", context.HooksOf<FrontierHooks>().DrawStrategicSite, id); });
  } else {
    screen.SetFrontierBack([this, id] {
      context.Call("ShowFrontierSpawn", context.HooksOf<FrontierHooks>().ShowFrontierSpawn, id, false);
    });
  }
  // Without rows there is nowhere to draw, so no choice, send button or refresh is set up either.
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;

  // The target header.
  const Core::FrontierSpawn* spawn = nullptr;
  // A spawn whose coordinates are not finite counts as not found, since no distance or travel time
  // could be worked out for it.
  if (state && state->Frontier)
    for (const Core::FrontierSpawn& candidate : state->Frontier->Spawns)
      if (candidate.Id == id && std::isfinite(candidate.X) && std::isfinite(candidate.Y)) spawn = &candidate;
  const std::string level = context.L("Sv. ", "Lv. ");
  if (card->strategic) {
    DispatchTarget184(*rows, Frontier::FrontierLayout::SectorName(card->strategic->Sector),
                      StrategicSubtitle(operation, english), nullptr);
  } else if (harvest) {
    DispatchTarget184(*rows, context.ResourceTitle(harvest->Resource) + " · " + level + std::to_string(harvest->Level),
                      context.L("Birlik Hasat Sahası", "Alliance Harvest Field"), nullptr);
  } else if (spawn) {
    // A spent spawn still gets its title and place here, so the notice below it says which target
    // has expired.
    std::string title = spawn->Kind == "resource"
                            ? WorldTexts::ResourceSiteTitle208(context, spawn->Resource.value_or(""))
                        : spawn->Kind == "colossal" ? std::string("Colossal")
                                                    : context.L("Yaratık", "Creature");
    title += " · " + level + std::to_string(spawn->Level);
    const std::string where =
        "X: " + Engine::FormatNumber(spawn->X, "0") + "   Y: " + Engine::FormatNumber(spawn->Y, "0");
    DispatchTarget184(*rows, title, where,
                      KitResources::Load(std::string(WorldAtlasSymbols::CreaturePictures) +
                                         MissionDispatchSheets::HeroArtKey(*spawn)));
  }

  // The target, as the card sends to it.
  if (card->strategic) {
    // Only the id and the place are filled in; the other fields keep their defaults, because
    // distance and order need no more for a site.
    Core::FrontierSpawn site;
    site.Id = card->strategic->Id;
    site.X = card->strategic->X;
    site.Y = card->strategic->Y;
    card->target = site;
  } else if (harvest) {
    // Takes the resource along as well, since the order names it when it is prepared.
    Core::FrontierSpawn field;
    field.Id = harvest->Id;
    field.X = harvest->X;
    field.Y = harvest->Y;
    field.Resource = harvest->Resource;
    card->target = field;
  } else if (spawn && !spawn->Spent) {
    card->target = *spawn;
  }
  // The target is unknown or spent: the card ends with a notice and a button to search again. No
  // footer and no refresh follow, so nothing can be sent from it.
  if (!card->target) {
    if (Engine::UI::Text* text =
            sheet.Notice(context.L("Hedef sona erdi. Yeni bir hedef ara.", "Target expired. Search for a new target.")))
      text->SetSupportRichText(false);
    std::function<void()> search;
    if (hooks.ShowFrontierSearch)
      search = [this] { context.Call("ShowFrontierSearch", context.HooksOf<FrontierHooks>().ShowFrontierSearch); };
    UiBuilder::FixedHeight(
        screen.MapButton(*rows, "LinkedSearch", context.L("Hedef ara", "Find target"), search, {}, 20).GetGameObject(),
        ButtonHeight);
    return;
  }
  // Starts empty; the first run of the refresh at the end of this method fills it.
  if (operation == "hunt") {
    Engine::UI::Text& hint = HudWidgets::Label(*rows, "HuntDraftHint208", "", 12, Muted);
    hint.SetAlignment(Engine::UI::TextAnchor::MiddleLeft);
    UiBuilder::FixedHeight(hint.GetGameObject(), HintHeight);
    card->huntHint = &hint;
  }
  // From the copied target, so it stays what was drawn even when the shared state moves on.
  card->gatherTarget = Rules::IdentityOf(*card->target);
  if (const auto& reply = client.LinkSync().ColonyReply(); reply && reply->Membership)
    card->openingAlliance = reply->Membership->AllianceId;
  // Read after the old details were cleared and this card was begun, so that it is the number
  // belonging to this card.
  card->revision = screen.DetailsRevision();

  // The card owns the choice and the choice owns the callbacks below. A strong reference in them
  // would close the circle and keep the card alive for good.
  const std::weak_ptr<Card> weak = card;
  const Core::GameDatabase* database = context.Session() ? context.Session()->Database() : nullptr;
  // Hands over three things: which slots suit the operation, the travel line for a slot, and how
  // to open the roster. The roster's way back carries the plain values instead of the card,
  // because by then the card may be gone.
  card->choice = DispatchPreparation::DrawDispatchPreparation184(
      context, "Linked", card->gather,
      [operation, database](const Core::FleetSlotSaveData& slot) {
        return Rules::Compatible(slot, operation, database);
      },
      [this, weak](const Core::FleetSlotSaveData& slot) {
        const std::shared_ptr<Card> shown = weak.lock();
        return shown ? Journey(*shown, slot) : std::string();
      },
      [this, id, operation, rallyId] {
        MissionDispatchSheets::OpenDispatchRoster208(
            context, [this, id, operation, rallyId] { Resume(id, operation, rallyId); });
      });
  // False once the card is gone. Otherwise it asks the rules again each time, so a block that
  // appears or ends while the card is open takes effect.
  card->choice->CanStart = [this, weak] {
    const std::shared_ptr<Card> shown = weak.lock();
    return shown && !Rules::DispatchBlock184(Facts(*shown), context.English());
  };
  card->choice->StatusReason = [this, weak]() -> std::optional<std::string> {
    const std::shared_ptr<Card> shown = weak.lock();
    if (!shown) return std::nullopt;
    const std::optional<std::string>& error = context.SharedWorld().HomeError();
    const std::optional<std::string> block = Rules::DispatchBlock184(Facts(*shown), context.English());
    // A rally names its block before the last error, the others the error before the block. With
    // error A and block B a rally shows B and a hunt shows A; when only one is there, both show
    // that one.
    if (Rules::Rally(shown->operation)) return block ? block : error;
    return error ? error : block;
  };

  const bool gather = card->gather;
  UiBuilder::FixedHeight(
      screen
          .MapButton(
              *rows, "LinkedProduction",
              gather ? context.L("Hauler üretimi / teslim al", "Hauler production / collect")
                     : context.L("Gemi üretimi / onarım", "Ship production / repair"),
              [this, id, operation, rallyId, gather] { OpenLinkedProduction(id, operation, rallyId, gather); }, {}, 20)
          .GetGameObject(),
      ButtonHeight);
  if (operation == "hunt") {
    // Stays empty while nothing answers the guide hook; the row is drawn all the same.
    std::function<void()> guide;
    if (context.HooksOf<GuideHooks>().OpenFirstFleetGuide208)
      guide = [this, id, operation, rallyId] {
        context.Call("OpenFirstFleetGuide208", context.HooksOf<GuideHooks>().OpenFirstFleetGuide208,
                     std::function<void()>([this, id, operation, rallyId] { Resume(id, operation, rallyId); }));
      };
    UiBuilder::FixedHeight(
        screen
            .MapButton(*rows, "LinkedSupplies",
                       context.L("İlk filo · Görev ödülü ve kaynaklar", "First fleet · Mission reward and resources"),
                       guide, {}, 20)
            .GetGameObject(),
        ButtonHeight);
  }

  card->send = sheet.CardFooter("LinkedSend", SendCaption(operation, english), [this, weak] {
    const std::shared_ptr<Card> shown = weak.lock();
    // A tap that arrives after the card was replaced must not send a fleet to the former target.
    if (!shown || shown->revision != screen.DetailsRevision()) return;
    const std::string id = shown->id;
    const std::string operation = shown->operation;
    const std::optional<std::string> rallyId = shown->rallyId;
    // The routine holds the card strongly through the dispatch function, so the card lasts until
    // the sending is over even if the sheet moves on.
    context.StartRoutine(MissionDispatchSheets::SendSelectedFleet(
        context, shown->choice, [this, shown](int32_t slot) { return Dispatch(shown, slot); },
        [this, id, operation, rallyId] { ShowLinkedDispatch(id, operation, rallyId); }));
  });
  // The hunt has a fixed warning. Plain gathering starts with a single space as a placeholder,
  // which the refresh below replaces with the line for the present state of the link.
  std::optional<std::string> warning;
  if (operation == "hunt")
    warning = context.L("Zafer garanti değil. Gemi kaybedebilirsin; yenilgide ganimet yok.",
                        "Victory is not guaranteed. Ships can be lost; defeat gives no loot.");
  else if (operation == "gather")
    warning = std::string(" ");
  DispatchPreparation::PinDispatchTravel184(context, "Linked", warning);

  // Run by the HUD's refresh while the card is open. The fleet choice is brought up to date first,
  // because the hint and the send button read their values from it.
  std::function<void()> live = [this, weak] {
    const std::shared_ptr<Card> shown = weak.lock();
    if (!shown || shown->revision != screen.DetailsRevision()) return;
    DispatchSelection::Run(shown->choice->Refresh);
    SharedWorldClient& shared = context.SharedWorld();
    if (Engine::UI::Text* hint = shown->huntHint.Get()) {
      const Core::TestWorldState* now = StateOf(shared);
      // Looked up again by id in the current state; a creature that has gone is passed to the hint
      // as null.
      const Core::FrontierSpawn* creature = nullptr;
      if (now && now->Frontier)
        for (const Core::FrontierSpawn& candidate : now->Frontier->Spawns)
          if (candidate.Id == shown->id) creature = &candidate;
      // A preview is taken only while the baseline matches. It is kept in a variable of its own,
      // because the hint receives a pointer to it.
      std::optional<Core::FleetSlotSaveData> preview;
      if (DispatchSelection::Holds(shown->choice->BaselineMatches) && shown->choice->Preview)
        preview = shown->choice->Preview();
      const Session::GameSession* session = context.Session();
      const std::string text = Rules::CreatureDraftHint208(
          creature, now, Now(shared), session ? session->Database() : nullptr,
          [this](std::string_view unit) { return units.UnitTitle(unit); }, preview ? &*preview : nullptr,
          context.English());
      // Written only on a change, so an unchanged text does not cause new layout work at every
      // refresh.
      if (hint->GetText() != text) hint->SetText(text);
    }
    // Tests the plain operation by name, as the warning above does, and not the wider gather flag:
    // only there was the placeholder line asked for.
    if (shown->operation == "gather")
      if (Engine::GameObject* card = screen.FrontierCard())
        if (Engine::GameObject* line = card->Find("PinnedActions/LinkedTravelWarning")) {
          const Session::GameSession* session = context.Session();
          const ColonyLink::ColonyWorldLink* link = session ? session->ColonyLink() : nullptr;
          const std::string text =
              link && link->CanUseGatherReturn208()
                  ? context.L("Yeni gönderimde dönüş hazırlığı yok.", "No return preparation for new dispatches.")
                  : std::string();
          if (auto* warning = line->GetComponent<Engine::UI::Text>(); warning && warning->GetText() != text)
            warning->SetText(text);
        }
    if (Engine::UI::Button* send = shown->send.Get()) {
      // All five must hold: no home action or dispatch preparation running, edits allowed during a
      // refresh, the choice ready, and no block by the rules. It is worked out anew on each
      // refresh, so the button comes back by itself.
      const bool enabled = !context.Busy().homeBusy && !context.Busy().dispatchPreparing &&
                           HudEditGates(context).CanEditDuringRefresh() &&
                           DispatchSelection::Holds(shown->choice->Ready) &&
                           DispatchSelection::Holds(shown->choice->CanStart);
      send->SetInteractable(enabled);
    }
    screen.PollFrontier();
  };
  // The card keeps itself for as long as its refresh is the HUD's.
  context.Sheets().SetRefreshDetails([card, live] { live(); });
  // Run once now, so that the hint and the button are right from the start and do not wait for the
  // HUD's next refresh.
  live();
}

// Takes the card by value: the routine can pause at the sync, and its own share keeps the card
// alive until it ends.
Engine::Routine LinkedDispatch::Dispatch(std::shared_ptr<Card> card, int32_t slot) {
  if (!DispatchSelection::Holds(card->choice->IsCurrent)) co_return;
  SharedWorldClient& client = context.SharedWorld();
  // Asked again, since the state may have changed after the button was enabled. The reason goes
  // into the home error, and the refresh lets the card show it.
  if (std::optional<std::string> block = Rules::DispatchBlock184(Facts(*card), context.English())) {
    client.SetHomeError(block);
    DispatchSelection::Run(card->choice->Refresh);
    co_return;
  }
  Session::GameSession* session = context.Session();
  ColonyLink::ColonyWorldLink* link = session ? session->ColonyLink() : nullptr;
  if (!link) co_return;
  std::optional<Core::ColonyDispatch> order;
  const std::string resource = card->target ? card->target->Resource.value_or("") : std::string();
  // A view into the card's own string, valid because this routine holds the card.
  std::optional<std::string_view> rally;
  if (card->rallyId) rally = *card->rallyId;
  // A returned text is a refusal and ends the dispatch; without one the order has been accepted
  // and is in `order`.
  if (std::optional<std::string> refusal = link->Prepare(slot, card->operation, card->id, resource, order, rally)) {
    client.SetHomeError(refusal);
    // The error is kept in either case, but a choice that is no longer current is not redrawn.
    if (DispatchSelection::Holds(card->choice->IsCurrent)) DispatchSelection::Run(card->choice->Refresh);
    co_return;
  }
  // Taken by value for the callback below, which runs after the sync.
  const std::string orderId = order ? order->Id : std::string();
  const auto& sync = context.HooksOf<SharedWorldHooks>().SyncColonyLink;
  if (!sync) co_return;
  // The order is on disk already: a pass that cannot start or fails leaves it for the next.
  Engine::Routine pass =
      context.Call("SyncColonyLink", sync, std::function<void()>([this, card, orderId] {
                     // By the time the sync is done the player may have gone elsewhere; then
                     // neither the markers are redrawn nor the missions opened over the new sheet.
                     if (!DispatchSelection::Holds(card->choice->IsCurrent)) return;
                     screen.RefreshFrontierLiveMarkers();
                     // A rally does not go on to the missions list; only the live markers are
                     // brought up to date.
                     if (Rules::Rally(card->operation)) return;
                     context.Call("ShowLinkedMissions", context.HooksOf<FrontierHooks>().ShowLinkedMissions, orderId);
                   }));
  co_await std::move(pass);
}

// The way back from the roster, the guide and production. The map is opened first, because the
// card is drawn into its sheet.
void LinkedDispatch::Resume(const std::string& id, const std::string& operation,
                            const std::optional<std::string>& rallyId) {
  context.Call("ShowWorldMap", context.HooksOf<ReopenHooks>().ShowWorldMap);
  SharedWorldClient& client = context.SharedWorld();
  const Core::TestWorldState* state = StateOf(client);
  // Without a frontier or the own colony in the state no journey could be worked out, so the
  // search opens instead. A target that expired meanwhile is not tested here; drawing the card
  // deals with it.
  if (state && state->Frontier && FrontierTargets::FrontierPlayer(state, client.HomeColonyId()))
    ShowLinkedDispatch(id, operation, rallyId);
  else
    context.Call("ShowFrontierSearch", context.HooksOf<FrontierHooks>().ShowFrontierSearch);
}

void LinkedDispatch::OpenLinkedProduction(const std::string& id, const std::string& operation,
                                          const std::optional<std::string>& rallyId, bool gather) {
  const auto& open = context.HooksOf<BuildingHooks>().OpenBuildingType;
  // Leaves before navigating, so the card stays open when nothing can show the building.
  if (!open) return;
  // Kept only to be compared on the way back and never used to reach the session, which may have
  // been replaced by then.
  const Session::GameSession* session = context.Session();
  const std::string colony = context.SharedWorld().HomeColonyId();
  const std::string type = gather ? "CivilianShipyard" : "SpaceShipyard";
  context.Sheets().Navigate(
      [this, type] { context.Call("OpenBuildingType", context.HooksOf<BuildingHooks>().OpenBuildingType, type); },
      [this, session, colony, id, operation, rallyId] {
        // The id, operation and rally belong to the session and colony they were chosen in. If
        // either has changed, the way back ends at the map and the card is not drawn.
        if (context.Session() != session || context.SharedWorld().HomeColonyId() != colony) {
          context.Call("ShowWorldMap", context.HooksOf<ReopenHooks>().ShowWorldMap);
          return;
        }
        Resume(id, operation, rallyId);
      });
}

}  // namespace QuarnHalvane::UI
