/*
 * Draws the frontier cards that send a fleet to hunt a creature, gather a resource or attack a
 * colony, and runs the save-then-send step for a selected fleet. Each card is built from the
 * shared world's home state and then registers a refresh closure with the sheet host; the closure
 * reads the facts again, passes them to a verdict function and updates the send button and a
 * notice. The send callbacks ask that verdict once more before starting a request, so the button's
 * look and the effect of a press follow one rule. Closures remember the frontier's details
 * revision and do nothing once it has moved on. Gathering takes an extra pass: without a preview
 * the sheet requests one and calls itself again with the reply.
 */
#include "ui/screens/world/mission_dispatch_sheets.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "colony_link/colony_link_sync.h"
#include "core/save/frontier_ecology_state.h"
#include "core/save/test_world_state.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "engine/render/sprite_mesh.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/hooks/sheet_host_hooks.h"
#include "ui/hud/host/hud_busy_flags.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/screen_identity.h"
#include "ui/hud/rules/hud_rules.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/texts/unit_texts.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/hud/widgets/ship_summary.h"
#include "ui/kit/hud_reference_art.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_widget_parts.h"
#include "ui/screens/world/dispatch_draft_saving.h"
#include "ui/screens/world/dispatch_selection.h"
#include "ui/screens/world/frontier_range.h"
#include "ui/screens/world/frontier_screen.h"
#include "ui/screens/world/frontier_targets.h"
#include "ui/screens/world/world_atlas_symbols.h"
#include "ui/screens/world/world_creature_art.h"
#include "ui/screens/world/world_texts.h"

namespace QuarnHalvane::UI {

namespace Json = Engine::Json;
using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::Text;

namespace {

// Placeholder in the gathering sheet's stat cards until the first refresh writes real figures over
// it.
constexpr const char* Dash = "—";
// The hauler's ship art class.
constexpr int HaulerClass = 3;

// Takes the Turkish text first and the English second, the same order as context.L, for code that
// has already read the language once.
std::string L(bool english, const char* tr, const char* en) { return english ? en : tr; }

// Null while the client has no home state. The pointer leads into the client's own optional, so
// the refresh and send closures call this again instead of keeping the result across frames.
const Core::TestWorldState* StateOf(const HudContext& context) {
  const auto& state = context.SharedWorld().HomeState();
  return state ? &*state : nullptr;
}

const Core::TestColony* PlayerOf(const HudContext& context) {
  return FrontierTargets::FrontierPlayer(StateOf(context), context.SharedWorld().HomeColonyId());
}

// Linear search that returns the first spawn with the id, or null when there is no state, no
// frontier or no match. With spentToo false a spent spawn counts as missing, which is how the
// verdicts come to call it expired.
const Core::FrontierSpawn* SpawnOf(const Core::TestWorldState* state, const std::string& id, bool spentToo) {
  if (!state || !state->Frontier) return nullptr;
  for (const Core::FrontierSpawn& spawn : state->Frontier->Spawns)
    if (spawn.Id == id && (spentToo || !spawn.Spent)) return &spawn;
  return nullptr;
}

// A number the server sent that cannot be shown or counted with reads 0.
double Sane(double value) { return std::isfinite(value) && value > 0 ? value : 0; }

// Builds the one-field body shared by the hunt, gather-preview and attack requests. The gather
// request builds its own because it also carries a ship count.
Json::Value Target(const std::string& id) {
  Json::Object body;
  body.Set("target", id);
  return Json::Value(std::move(body));
}

// Turns off rich text so that markup inside a name or a server message shows as literal
// characters. Null passes straight through and the same pointer comes back, so the call can wrap
// the expression that creates the text.
Text* Plain(Text* text) {
  if (text) text->SetSupportRichText(false);
  return text;
}

// The notice's panel: shown and hidden as a whole.
GameObject* PanelOf(Text* message) { return message ? message->GetGameObject().Parent() : nullptr; }

void SetShown(const Engine::Handle<Text>& message, bool shown) {
  if (Text* live = message.Get()) Show(PanelOf(live), shown);
}

// Compares before setting, so a refresh that finds nothing new leaves the text untouched. A handle
// whose text is gone or was never assigned is skipped.
void Write(const Engine::Handle<Text>& text, const std::string& value) {
  if (Text* live = text.Get(); live && live->GetText() != value) live->SetText(value);
}

void Enable(const Engine::Handle<Engine::UI::Button>& button, bool on) {
  if (Engine::UI::Button* live = button.Get()) SetInteractable(live, on);
}

RectTransform& Row(const std::string& name, RectTransform& parent, float height, float spacing) {
  RectTransform& row = UiBuilder::Create(name, parent);
  UiBuilder::FixedHeight(row.GetGameObject(), height);
  UiBuilder::HorizontalGroup(row.GetGameObject(), spacing, {});
  return row;
}

// Gives a button minimum width 0, preferred width 1 and flexible width 1. Two buttons treated this
// way share a row evenly, whatever the length of their captions. An existing LayoutElement is
// reused rather than doubled.
void Flexible(Engine::UI::Button& button) {
  GameObject& object = button.GetGameObject();
  auto* element = object.GetComponent<Engine::UI::LayoutElement>();
  if (!element) element = object.AddComponent<Engine::UI::LayoutElement>();
  element->SetFlexibleWidth(1);
  element->SetPreferredWidth(1);
  element->SetMinWidth(0);
}

}  // namespace

// The drawn gathering sheet's parts, kept by the frontier's scope.
struct MissionDispatchSheets::Gather {
  std::string id;
  // The server's preview, with Available already raised to at least 0 by DrawGather.
  Core::FrontierDispatchPreview preview;
  Engine::Handle<Engine::UI::Slider> slider;
  Engine::Handle<Text> label;
  Engine::Handle<Text> capacity;
  Engine::Handle<Text> cargo;
  Engine::Handle<Text> outbound;
  Engine::Handle<Text> gathering;
  Engine::Handle<Engine::UI::Button> send;
  Engine::Handle<Text> blocking;
  // The frontier's details revision when the sheet was drawn; a different current value means that
  // this sheet's closures must stay idle.
  int32_t revision = 0;
};

// Keeps references only, so all three objects must outlive this one. The closures registered by
// the sheets capture this, so this object must in turn outlive them.
MissionDispatchSheets::MissionDispatchSheets(HudContext& context, SheetWidgets& sheet, FrontierScreen& frontier)
    : context(context), sheet(sheet), frontier(frontier) {}

// Lists the ready ships that can fight, in the order of the Ready container. Haulers and counts
// below 1 are left out: 4 haulers, 3 of one warship and 0 of another yield a single entry with
// count 3. A null colony gives an empty list, so callers need no check of their own.
std::vector<std::pair<std::string, int32_t>> MissionDispatchSheets::Warships(const Core::TestColony* colony) {
  std::vector<std::pair<std::string, int32_t>> ships;
  if (!colony) return ships;
  for (const auto& [unit, count] : colony->Ready)
    if (count >= 1 && unit != HaulerUnit) ships.emplace_back(unit, count);
  return ships;
}

// Integer half, raised to at least one: 7 ready ships give 3, and a single ship gives 1 / 2 = 0,
// which becomes 1.
int32_t MissionDispatchSheets::AttackCount(int32_t ready) { return std::max(1, ready / 2); }

// Maps a spawn to an art key. The resource text from the server is only compared, never copied
// into the key; an absent or unknown resource falls through to CrystalCamp.
std::string MissionDispatchSheets::HeroArtKey(const Core::FrontierSpawn& spawn) {
  if (spawn.Kind == "resource") {
    const std::string resource = spawn.Resource.value_or("");
    if (resource == "Metal") return "MetalCamp";
    if (resource == "Ionex") return "IonexCamp";
    if (resource == "Water") return "WaterCamp";
    return "CrystalCamp";
  }
  return std::string(WorldCreatureArt::ModelKey(spawn.Kind == "colossal", spawn.Level));
}

// Decides whether the hunt button can be pressed and which text stands beside it. The pressable
// test comes first; the branches after it only explain a refusal, and the first that matches wins,
// so their order sets which reason the player reads when several apply.
MissionDispatchSheets::Verdict MissionDispatchSheets::HuntVerdict(const HuntFacts& facts, bool english) {
  const Core::FrontierSpawn* spawn = facts.spawn;
  const Core::TestColony* player = facts.player;
  const bool ships = !Warships(player).empty();
  // The creature's level may equal the command center's but not exceed it: with a level 5 center,
  // level 5 passes and level 6 does not. A missing player fails here and also yields no ships.
  const bool pressable = !facts.homeBusy && spawn && player && !player->March && !spawn->InCombat &&
                         spawn->Kind == "creature" && spawn->Level <= FrontierTargets::CommandCenterLevel(player) &&
                         ships;
  // An earlier request error travels along even when the button is enabled, so the player can read
  // what went wrong and still try again.
  if (pressable) return {true, facts.homeError};
  if (facts.homeError) return {false, facts.homeError};
  if (facts.homeBusy) return {false, L(english, "İşlem sürüyor…", "Action in progress…")};
  if (!ships) return {false, L(english, "Hazır savaş gemisi gerekiyor.", "Ready warships required.")};
  if (!spawn) return {false, L(english, "Hedef sona erdi.", "Target expired.")};
  if (spawn->InCombat) return {false, L(english, "Hedef zaten çatışmada.", "Target is already in combat.")};
  if (player && player->March)
    return {false, L(english, "Filon görevde; dönüşünü bekle.", "Your fleet is deployed; wait for its return.")};
  // By now the ships, the spawn, combat, the march and the busy flag have been ruled out, so what
  // remains is a spawn that is not a creature or one whose level is too high.
  return {false, L(english, "Bu hedefe şu anda saldırılamaz.", "This target cannot be attacked right now.")};
}

// The gathering counterpart of HuntVerdict. Here a pressable result carries no notice, because the
// sheet hides its blocking line whenever sending is possible.
MissionDispatchSheets::Verdict MissionDispatchSheets::GatherVerdict(const GatherFacts& facts, bool english) {
  // A preview without haulers offers nothing to send, whatever the slider reads.
  const bool ships = facts.available >= 1 && facts.ships >= 1 && facts.ships <= facts.available;
  const bool pressable =
      !facts.homeBusy && facts.spawn && !(facts.player && facts.player->March) && !facts.spawn->Occupant && ships;
  if (pressable) return {true, std::nullopt};
  if (facts.homeError) return {false, facts.homeError};
  if (!facts.spawn) return {false, L(english, "Hedef sona erdi.", "Target expired.")};
  if (facts.spawn->Occupant) return {false, L(english, "Kaynak doldu.", "Resource occupied.")};
  // Blames missing haulers only when nothing else is in the way. During a march or a running
  // action the ships may simply be away, so those cases fall through to the last message.
  if (!ships && !facts.homeBusy && !(facts.player && facts.player->March))
    return {false, L(english, "Hazır Hauler yok.", "No ready haulers.")};
  return {false, L(english, "Filo görevde veya işlem sürüyor.", "Fleet deployed or an action is in progress.")};
}

// Works out the figures for the chosen ship count. With 500 per ship, 3 ships, 1200 remaining and
// 600 per hour, the capacity is 1500, the cargo is min(1200, 1500) = 1200 and the time is 1200 /
// 600 * 3600 = 7200 seconds.
MissionDispatchSheets::GatherEstimate MissionDispatchSheets::EstimateGather(
    const Core::FrontierDispatchPreview& preview, int32_t ships, const Core::FrontierSpawn* spawn) {
  GatherEstimate estimate;
  // Sane turns a negative, infinite or NaN capacity into 0 and the ship count is held at 0 or
  // more, so the product cannot be negative.
  const double capacity = std::floor(Sane(preview.CapacityPerShip) * std::max(0, ships));
  // Past what a count can hold the capacity is no longer a number a player reads.
  estimate.capacity = capacity < 9.0e15 ? static_cast<int64_t>(capacity) : 0;
  // A missing spawn or a negative remainder counts as nothing left, which makes the cargo 0 as
  // well.
  const int64_t remaining = spawn ? std::max<int64_t>(0, spawn->Remaining) : 0;
  estimate.cargo = std::min(remaining, estimate.capacity);
  const double perHour = Sane(preview.GatherPerHour);
  // Without a usable rate the division is skipped and seconds keeps its default.
  if (perHour > 0) {
    const double seconds = std::ceil(static_cast<double>(estimate.cargo) / perHour * 3600);
    // Converting a double that does not fit into int64_t is undefined, so the bound is tested
    // before the cast; larger values read 0.
    estimate.seconds = seconds < 9.0e15 ? static_cast<int64_t>(seconds) : 0;
  }
  return estimate;
}

// Returns the first reason that forbids a colony attack, or nullopt when none applies. The send
// callback and the refresh both treat an empty result as permission.
std::optional<std::string> MissionDispatchSheets::AttackBlock(const AttackFacts& facts) {
  if (!facts.warEnabled) return "Savaşlar kapalı.";
  if (facts.player && facts.player->March) return "Filon görevde.";
  // Protection is measured against the world state's settled time rather than the device clock.
  // The comparison is strict: with ProtectedUntil at 100, a settled time of 99 is blocked and 100
  // is not.
  if (facts.target && facts.settledAt < facts.target->ProtectedUntil) return "Hedef koruma altında.";
  if (Warships(facts.player).empty()) return "Hazır savaş gemisi gerekiyor.";
  if (facts.homeBusy) return "İşlem sürüyor…";
  return std::nullopt;
}

// Finds a target that can still be acted on; spent spawns are excluded.
const Core::FrontierSpawn* MissionDispatchSheets::TargetSpawn(const std::string& id) const {
  return SpawnOf(StateOf(context), id, false);
}

void MissionDispatchSheets::Overview() { frontier.FrontierOverview(); }

void MissionDispatchSheets::Poll() { frontier.PollFrontier(); }

// Returns to the spawn's own card through the hook, or to the overview when no hook is set, so a
// back press still leads somewhere.
void MissionDispatchSheets::BackToSpawn(const std::string& id) {
  const auto& open = context.HooksOf<FrontierHooks>().ShowFrontierSpawn;
  if (open)
    context.Call("ShowFrontierSpawn", open, id, false);
  else
    Overview();
}

void MissionDispatchSheets::FrontierBack(std::function<void()> action) { frontier.SetFrontierBack(std::move(action)); }

void MissionDispatchSheets::FrontierTargetHero(const std::string& id) {
  // Spent spawns are accepted here, unlike in TargetSpawn, so a card can still show its heading
  // for a target that has just been used up. An unknown id draws no heading.
  const Core::FrontierSpawn* spawn = SpawnOf(StateOf(context), id, true);
  if (!spawn) return;
  const bool english = context.English();
  std::string title;
  if (spawn->Kind == "resource")
    title = WorldTexts::ResourceSiteTitle208(context, spawn->Resource.value_or(""));
  else if (spawn->Kind == "colossal")
    title = "Colossal";
  else
    title = L(english, "Yaratık", "Creature");
  title += L(english, " · Sv ", " · Lv ") + std::to_string(spawn->Level);
  const std::string where =
      "X: " + Engine::FormatNumber(spawn->X, "0") + "   Y: " + Engine::FormatNumber(spawn->Y, "0");
  // Only keys of the fixed table reach the path: nothing the server sends names a file.
  const std::shared_ptr<const Engine::Sprite> art =
      KitResources::Load(std::string(WorldAtlasSymbols::CreaturePictures) + HeroArtKey(*spawn));
  sheet.HeroCard("TargetHero", title, where, art ? art->texture : Engine::NoTexture, {}, 88);
  // The heading is looked up by path, so this must run after HeroCard has built it. Each step is
  // checked, and a missing node leaves the text as it is.
  if (RectTransform* rows = context.Sheets().Content())
    if (GameObject* heading = rows->GetGameObject().Find("TargetHero/Heading")) Plain(heading->GetComponent<Text>());
}

// Draws the hunt card. A linked colony is passed on to the ShowLinkedDispatch hook instead, or to
// the overview when that hook is unset, and none of the code below runs for it.
void MissionDispatchSheets::ShowHuntDispatch(const std::string& id) {
  if (context.SharedWorld().LinkSync().ColonyLinked()) {
    const auto& linked = context.HooksOf<FrontierHooks>().ShowLinkedDispatch;
    if (linked)
      context.Call("ShowLinkedDispatch", linked, id, std::string("hunt"), std::optional<std::string>());
    else
      Overview();
    return;
  }
  // Tested before ClearWorldDetails, so a call made while the frontier is closed leaves the
  // existing details alone.
  if (!frontier.FrontierFullscreen()) {
    Engine::Log::Warning("[ColonyHud] The hunt sheet needs the frontier open; nothing was drawn");
    return;
  }
  const bool english = context.English();
  frontier.ClearWorldDetails();
  frontier.BeginFrontierCard(L(english, "SAVAŞ FİLOSU", "BATTLE FLEET"), HuntHeight);
  // The id is captured by value because the parameter is a reference that need not outlive this
  // call.
  FrontierBack([this, id] { BackToSpawn(id); });
  FrontierTargetHero(id);

  const std::vector<std::pair<std::string, int32_t>> ships = Warships(PlayerOf(context));
  if (ships.empty()) {
    sheet.Notice(L(english, "Hazır savaş gemisi yok. Önce gemi üret ve teslim al.",
                   "No ready warships. Produce and collect ships first."));
  } else {
    sheet.Section(nullptr, L(english, "GÖNDERİLECEK GEMİLER", "SHIPS TO DEPLOY"));
    const UnitTexts texts(context);
    const Session::GameSession* session = context.Session();
    const Core::GameDatabase* database = session ? session->Database() : nullptr;
    for (const auto& [unit, count] : ships)
      ShipSummary(context, "Hunt_" + unit, texts.UnitTitle(unit), count, HudRules::ShipClassIndex(unit, database));
  }
  // Summed in 64 bits, since adding several int32_t counts could overflow an int32_t.
  int64_t total = 0;
  for (const auto& entry : ships) total += entry.second;
  sheet.StatCards("ForceSummary", {L(english, "Toplam gemi", "Total ships"), L(english, "Hedef", "Target")},
                  {Engine::FormatNumber(static_cast<double>(total), "N0"), L(english, "Yaratık", "Creature")});
  const Engine::Handle<Text> notice(
      Plain(sheet.Notice(L(english, "Bu dünyada hazır savaş gemileri birlikte gönderilir. Hauler’lar kolonide kalır.",
                           "Ready warships in this world deploy together. Haulers remain at the colony."))));

  // Read after the card has begun, so it belongs to this card. Reading it before ClearWorldDetails
  // and BeginFrontierCard could record a value that those calls replace, and the closures would
  // then take their own card for an outdated one.
  const int32_t revision = frontier.DetailsRevision();
  const auto live = [this, revision] {
    return frontier.FrontierFullscreen() && frontier.DetailsRevision() == revision;
  };
  // Collects everything afresh on each call. The spawn and player pointers lead into the current
  // home state, so the result is meant to be used at once and not stored.
  const auto facts = [this, id] {
    HuntFacts facts;
    facts.homeBusy = context.Busy().homeBusy;
    facts.homeError = context.SharedWorld().HomeError();
    facts.spawn = TargetSpawn(id);
    facts.player = PlayerOf(context);
    return facts;
  };
  const Engine::Handle<Engine::UI::Button> send(
      sheet.CardFooter("HuntSend", L(english, "SALDIRIYI BAŞLAT", "START ATTACK"), [this, id, live, facts] {
        // The state may have changed since the last refresh enabled the button, so the press
        // repeats both the revision test and the verdict.
        if (!live() || !HuntVerdict(facts(), context.English()).pressable) return;
        context.StartRoutine(context.SharedWorld().HomeRequest("hunt", Target(id), [this, id] {
          frontier.RefreshFrontierLiveMarkers();
          BackToSpawn(id);
        }));
      }));
  const std::function<void()> refresh = [this, live, facts, send, notice] {
    if (!live()) return;
    const Verdict verdict = HuntVerdict(facts(), context.English());
    Enable(send, verdict.pressable);
    if (verdict.notice) Write(notice, *verdict.notice);
    Poll();
  };
  context.Sheets().SetRefreshDetails(refresh);
  // Runs once straight away so that the button and notice are right from the start, without
  // waiting for the host's next refresh.
  refresh();
}

// Draws the gathering card in one of three forms, depending on the preview: absent shows a waiting
// notice and starts the request, one with an error shows the message and a retry button, and a
// usable one goes on to DrawGather.
void MissionDispatchSheets::ShowGatherDispatch(const std::string& id,
                                               std::optional<Core::FrontierDispatchPreview> preview) {
  if (context.SharedWorld().LinkSync().ColonyLinked()) {
    const auto& linked = context.HooksOf<FrontierHooks>().ShowLinkedDispatch;
    if (linked)
      context.Call("ShowLinkedDispatch", linked, id, std::string("gather"), std::optional<std::string>());
    else
      Overview();
    return;
  }
  if (!frontier.FrontierFullscreen()) {
    Engine::Log::Warning("[ColonyHud] The gathering sheet needs the frontier open; nothing was drawn");
    return;
  }
  // Each drawing takes a new number, and a reply is used only if its number is still the latest.
  // If target A takes 1 and target B is then opened and takes 2, the late reply for A compares 1
  // with 2 and is dropped.
  const int32_t serial = ++gatherPreviewSerial;
  const bool english = context.English();
  frontier.ClearWorldDetails();
  frontier.BeginFrontierCard(L(english, "TOPLAMA FİLOSU", "GATHERING FLEET"), GatherHeight);
  FrontierBack([this, id] { BackToSpawn(id); });
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;
  if (auto* group = rows->GetGameObject().GetComponent<Engine::UI::VerticalLayoutGroup>()) {
    group->SetSpacing(6);
    // The padding is read, changed at the bottom only and written back, so the other three sides
    // keep their values.
    Engine::UI::RectOffset padding = group->Padding();
    padding.bottom = 4;
    group->SetPadding(padding);
  }

  // Checked once the card exists, so that the expired message and the search button have somewhere
  // to appear, and before any preview is requested.
  if (!TargetSpawn(id)) {
    sheet.Paragraph(L(english, "Hedef sona erdi.", "Target expired."));
    sheet.ActionButton("GatherBack", L(english, "Hedef ara", "Find target"), [this] {
      const auto& search = context.HooksOf<FrontierHooks>().ShowFrontierSearch;
      if (search)
        context.Call("ShowFrontierSearch", search);
      else
        Overview();
    });
    return;
  }
  FrontierTargetHero(id);

  if (!preview) {
    sheet.Notice(L(english, "Hazır gemiler ve yol süresi hesaplanıyor…", "Calculating ready ships and travel time…"));
    // Held as handles because the reply arrives later, when these objects may already have been
    // destroyed.
    const Engine::Handle<RectTransform> content(rows);
    const Engine::Handle<GameObject> card(context.Call("FrontierCard", context.HooksOf<SheetHostHooks>().FrontierCard));
    context.StartRoutine(context.SharedWorld().WorldAuxRequest<Core::FrontierDispatchPreview>(
        "gather-preview", Target(id),
        [this, id, serial, content, card](std::optional<Core::FrontierDispatchPreview> reply,
                                          std::optional<std::string> error) {
          // The reply may redraw only the sheet that asked for it. The tests from here on require
          // the latest serial, an open frontier, the same content object, an active card and a
          // title that still reads as the gathering sheet's.
          if (serial != gatherPreviewSerial || !frontier.FrontierFullscreen()) return;
          if (!content.Get() || context.Sheets().Content() != content.Get()) return;
          GameObject* shown = card.Get();
          if (!shown || !shown->ActiveInHierarchy()) return;
          GameObject* title = shown->Find("CardHeader/CardTitle");
          const Text* caption = title ? title->GetComponent<Text>() : nullptr;
          if (!caption || caption->GetText() != context.L("TOPLAMA FİLOSU", "GATHERING FLEET")) return;
          if (!reply) {
            // A failed request is turned into a preview that holds just the target and an error,
            // so the next pass draws the retry card through the normal path.
            reply.emplace();
            reply->Target = id;
            reply->Error = error.value_or(context.L("Önizleme alınamadı.", "Preview unavailable."));
          }
          // The second pass clears the waiting card and takes a new serial, so this request's
          // number is out of date from then on.
          ShowGatherDispatch(id, std::move(reply));
        }));
    return;
  }

  // Retry calls the sheet without a preview, which starts a new request; the other button returns
  // to the resource.
  if (preview->Error) {
    Plain(sheet.Notice(*preview->Error));
    sheet.CardFooter("GatherRetry", L(english, "YENİLE", "REFRESH"), [this, id] { ShowGatherDispatch(id); });
    sheet.ActionButton("GatherBack", L(english, "Kaynağa dön", "Back to resource"), [this, id] { BackToSpawn(id); });
    return;
  }
  DrawGather(id, *preview);
}

// Builds the slider, stat cards and buttons for a usable preview. The widgets and the preview live
// in one shared Gather, which the refresh and the button callbacks work from.
void MissionDispatchSheets::DrawGather(const std::string& id, const Core::FrontierDispatchPreview& preview) {
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;
  const bool english = context.English();
  // Held by the live refresh (the sheet's and the slider's): the next card lets it go.
  const std::shared_ptr<Gather> state = std::make_shared<Gather>();
  state->id = id;
  state->preview = preview;
  // A negative count is raised to 0 here once, and later code reads the count from state->preview
  // instead of the parameter.
  state->preview.Available = std::max(0, preview.Available);
  state->revision = frontier.DetailsRevision();
  const int32_t available = state->preview.Available;

  ShipSummary(context, "GatherShip", "Hauler", available, HaulerClass);
  RectTransform& ships = Row("GatherShips", *rows, 48, 6);
  Text* label = nullptr;
  // The lower end is 1 even when no hauler is available. GatherVerdict covers that case by
  // requiring available to be at least 1, whatever the slider reads.
  Engine::UI::Slider& slider = FrontierRange::Build(ships, "GatherHauler", 1, available, &label);
  state->slider = &slider;
  state->label = label;
  const std::vector<Text*> cargo = sheet.StatCards(
      "CargoStats", {L(english, "Taşıma kapasitesi", "Cargo capacity"), L(english, "Tahmini yük", "Est. cargo")},
      {Dash, Dash});
  const std::vector<Text*> travel = sheet.StatCards(
      "TravelStats", {L(english, "Gidiş süresi", "Outbound time"), L(english, "Tahmini toplama", "Est. gathering")},
      {Dash, Dash});
  // The texts are indexed only when both were returned. Otherwise the handles stay empty and Write
  // skips them.
  if (cargo.size() == 2) {
    state->capacity = cargo[0];
    state->cargo = cargo[1];
  }
  if (travel.size() == 2) {
    state->outbound = travel[0];
    state->gathering = travel[1];
  }
  // The button callbacks and facts hold the state weakly, so the refresh closure alone decides how
  // long it lives.
  const std::weak_ptr<Gather> weak = state;
  const auto facts = [this, weak] {
    GatherFacts facts;
    const std::shared_ptr<Gather> live = weak.lock();
    if (!live) return facts;
    facts.homeBusy = context.Busy().homeBusy;
    facts.homeError = context.SharedWorld().HomeError();
    facts.spawn = TargetSpawn(live->id);
    facts.player = PlayerOf(context);
    facts.available = live->preview.Available;
    const Engine::UI::Slider* bar = live->slider.Get();
    // The slider holds a float, so the value is rounded to the nearest whole ship: 2.6 becomes 3.
    // A missing slider gives 0, which the verdict refuses.
    facts.ships = bar ? static_cast<int32_t>(std::lround(bar->Value())) : 0;
    return facts;
  };
  state->send = sheet.CardFooter("GatherSend", L(english, "FİLOYU GÖNDER", "SEND FLEET"), [this, weak, facts] {
    const std::shared_ptr<Gather> live = weak.lock();
    if (!live || live->revision != frontier.DetailsRevision()) return;
    // Read once and used for both the verdict and the request body, so the ship count that was
    // checked is the one sent.
    const GatherFacts now = facts();
    if (!GatherVerdict(now, context.English()).pressable) return;
    Json::Object body;
    body.Set("target", live->id);
    body.Set("ships", now.ships);
    context.StartRoutine(
        context.SharedWorld().HomeRequest("gather", Json::Value(std::move(body)), [this, id = live->id] {
          frontier.RefreshFrontierLiveMarkers();
          BackToSpawn(id);
        }));
  });

  RectTransform& options = Row("GatherOptions", *rows, 44, 6);
  Engine::UI::Button& automatic = frontier.MapButton(
      options, "GatherAuto", L(english, "Otomatik", "Automatic"),
      [weak] {
        const std::shared_ptr<Gather> live = weak.lock();
        // SetValue notifies the subscriber added below, so the figures and the send button follow
        // the recommended count without an extra call.
        if (Engine::UI::Slider* bar = live ? live->slider.Get() : nullptr)
          bar->SetValue(static_cast<float>(live->preview.Recommended));
      },
      {}, 20);
  Flexible(automatic);
  Engine::UI::Button& back = frontier.MapButton(
      options, "GatherBack", L(english, "Geri", "Back"), [this, id] { BackToSpawn(id); }, {}, 20);
  Flexible(back);
  state->blocking = Plain(sheet.Notice(""));
  SetShown(state->blocking, false);

  // Captures the state strongly. The copies stored in the sheet host and the slider's event keep
  // Gather alive after this method returns.
  const std::function<void()> refresh = [this, state, facts] {
    const std::shared_ptr<Gather>& live = state;
    if (live->revision != frontier.DetailsRevision() || !frontier.FrontierFullscreen()) return;
    const GatherFacts now = facts();
    const GatherEstimate estimate = EstimateGather(live->preview, now.ships, now.spawn);
    Write(live->label, "Hauler " + std::to_string(now.ships) + " / " + std::to_string(live->preview.Available));
    Write(live->capacity, Engine::FormatNumber(static_cast<double>(estimate.capacity), "N0"));
    Write(live->cargo, Engine::FormatNumber(static_cast<double>(estimate.cargo), "N0"));
    // A negative travel time is shown as zero.
    Write(live->outbound, UiFormat::Duration(std::max<int64_t>(0, live->preview.TravelSeconds)));
    Write(live->gathering, "~" + UiFormat::Duration(estimate.seconds));
    const Verdict verdict = GatherVerdict(now, context.English());
    Enable(live->send, verdict.pressable);
    // The blocking line is visible exactly when sending is refused; its text is updated either
    // way.
    SetShown(live->blocking, !verdict.pressable);
    Write(live->blocking, verdict.notice.value_or(""));
    Poll();
  };
  slider.OnValueChanged().Subscribe([refresh](float) { refresh(); });
  context.Sheets().SetRefreshDetails(refresh);
  // Set without notifying because the refresh below writes all the figures anyway. A
  // recommendation of 0 or less starts at 1, the slider's lower end.
  slider.SetValueWithoutNotify(static_cast<float>(std::max(1, preview.Recommended)));
  refresh();
}

// Draws the attack card for the colony at this position in the current state. The index is used
// only while drawing; the closures afterwards find the colony by its id, since the order may
// differ in a later state.
void MissionDispatchSheets::ShowColonyAttackDispatch(int32_t index) {
  if (!context.SharedWorld().HomeAdminEnabled()) {
    // The colony attack dispatch has not joined the HUD: the map stays.
    Overview();
    return;
  }
  const Core::TestWorldState* state = StateOf(context);
  // The negative test comes before the cast to size_t, which would turn -1 into a huge number. A
  // bad index is logged and leads to the overview.
  if (!state || index < 0 || static_cast<size_t>(index) >= state->Colonies.size()) {
    Engine::Log::Warning("[ColonyHud] No colony at index " + std::to_string(index) + " to attack");
    Overview();
    return;
  }
  if (!frontier.FrontierFullscreen()) {
    Engine::Log::Warning("[ColonyHud] The colony attack sheet needs the frontier open; nothing was drawn");
    return;
  }
  // Copied, so the card does not depend on the state's colony list staying in place while it is
  // being built.
  const Core::TestColony colony = state->Colonies[static_cast<size_t>(index)];
  frontier.ClearWorldDetails();
  frontier.BeginFrontierCard(std::string("KOLONİ SALDIRISI"), AttackHeight);
  FrontierBack([this] { Overview(); });

  const std::shared_ptr<const Engine::Sprite> art = HudReferenceArt::Building("CommandCenter");
  sheet.HeroCard("AttackTarget", colony.Name.value_or(""),
                 "X: " + std::to_string(colony.X) + "   Y: " + std::to_string(colony.Y),
                 art ? art->texture : Engine::NoTexture, {}, 98);
  if (RectTransform* rows = context.Sheets().Content())
    if (GameObject* heading = rows->GetGameObject().Find("AttackTarget/Heading")) Plain(heading->GetComponent<Text>());

  sheet.Section(nullptr, "GÖNDERİLECEK GEMİLER");
  const UnitTexts texts(context);
  const Session::GameSession* session = context.Session();
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  for (const auto& [unit, count] : Warships(PlayerOf(context)))
    ShipSummary(context, "AttackShip_" + unit, texts.UnitTitle(unit), AttackCount(count),
                HudRules::ShipClassIndex(unit, database));
  sheet.Notice("Koloni saldırısı hazır savaş gemilerinin yarısını gönderir. Hauler’lar kolonide kalır.");
  // A second notice reserved for errors and block reasons. It stays hidden until the refresh has
  // something to say, while the one above it remains as a fixed explanation.
  const Engine::Handle<Text> notice(Plain(sheet.Notice("")));
  SetShown(notice, false);

  const std::optional<std::string> colonyId = colony.Id;
  const int32_t revision = frontier.DetailsRevision();
  const auto live = [this, revision] {
    return frontier.FrontierFullscreen() && frontier.DetailsRevision() == revision;
  };
  // Looks up the current state each time, so war, protection and fleet changes that arrive while
  // the card is open take effect at the next refresh or press.
  const auto block = [this, colonyId] {
    AttackFacts facts;
    const Core::TestWorldState* now = StateOf(context);
    facts.warEnabled = now && now->WarEnabled;
    facts.settledAt = now ? now->SettledAt : 0;
    facts.homeBusy = context.Busy().homeBusy;
    facts.player = PlayerOf(context);
    if (now)
      for (const Core::TestColony& held : now->Colonies)
        if (held.Id == colonyId) facts.target = &held;
    return AttackBlock(facts);
  };
  const Engine::Handle<Engine::UI::Button> send(
      sheet.CardFooter("HomeAttackSend", "SALDIRIYI BAŞLAT", [this, live, block, colonyId] {
        // The request names its target by id, so a colony without one sends nothing.
        if (!live() || block() || !colonyId) return;
        context.StartRoutine(context.SharedWorld().HomeRequest("attack", Target(*colonyId), [this] { Overview(); }));
      }));
  const std::function<void()> refresh = [this, live, block, send, notice] {
    if (!live()) return;
    const std::optional<std::string> blocked = block();
    Enable(send, !blocked);
    const std::optional<std::string>& error = context.SharedWorld().HomeError();
    // A request error takes precedence over the block reason in the notice, but the button follows
    // the block reason alone. After a failed attack with nothing blocking, the error is shown and
    // the button stays enabled.
    const std::string shown = error ? *error : blocked.value_or("");
    Write(notice, shown);
    SetShown(notice, !shown.empty());
    Poll();
  };
  context.Sheets().SetRefreshDetails(refresh);
  refresh();
}

// Saves the draft, checks again and then awaits the sender with the choice's slot. The coroutine
// owns the choice through its shared_ptr but holds the context by reference, so the context must
// live until it finishes.
Engine::Routine MissionDispatchSheets::SendSelectedFleet(HudContext& context, std::shared_ptr<DispatchSelection> choice,
                                                         Sender send, std::function<void()> failed) {
  // Refuses to start without a choice, while another dispatch is being prepared, when edits are
  // not allowed or when the choice is not ready. An absent CanStart counts as no objection.
  if (!choice || context.Busy().dispatchPreparing || !HudEditGates(context).CanEditDuringRefresh() ||
      !DispatchSelection::Holds(choice->Ready) || (choice->CanStart && !choice->CanStart()))
    co_return;
  // Captured before the first await, so later checks can tell whether the screen is still the one
  // the player started from.
  const ScreenIdentity identity = ScreenIdentity::Capture(context);
  const auto current = [&context, &identity, &choice] {
    return identity.Current(context) && DispatchSelection::Holds(choice->IsCurrent);
  };
  bool sent = false;
  {
    // Declared before the busy scope: the flag is already clear when the status repaints.
    struct StatusEnd {
      DispatchSelection& choice;
      ~StatusEnd() { DispatchDraftSaving::SetDispatchStatus208(choice, std::nullopt); }
    } statusEnd{*choice};
    // Held across both awaits, so a second call in the meantime stops at the dispatchPreparing
    // test above.
    const HudBusyScope preparing(context.Busy().dispatchPreparing);
    bool saved = false;
    // The saved flag changes only if the save runs its callback; otherwise the send is skipped.
    // Capturing it by reference works because the flag lives in this coroutine's frame while the
    // save is awaited.
    co_await DispatchDraftSaving::SaveDispatchDraft184(context, choice, [&saved] { saved = true; });
    // The conditions from the start are tested again, because the player, the screen or the
    // selection may have changed during the save.
    if (saved && current() && DispatchSelection::Holds(choice->Ready) && HudEditGates(context).CanEditDuringRefresh() &&
        (!choice->CanStart || choice->CanStart()) && send) {
      DispatchDraftSaving::SetDispatchStatus208(
          *choice, context.L("Hesap eşitleniyor ve filo gönderiliyor…", "Synchronising account and sending fleet…"));
      // Set before the await, so a dispatch counts as sent once the sender has been called,
      // whatever its outcome, and the failed callback is not run for it.
      sent = true;
      co_await send(choice->Slot);
    }
  }
  // The caller redraws its card after a save or a check that stopped the send; never after one.
  if (!sent && failed && current()) context.Call("SendSelectedFleet failed", failed);
}

// Opens the duty roster with a back action that resumes the caller, but only if that back is still
// the one in place and the session and player are unchanged. Without the hook nothing opens and
// resume is not called.
void MissionDispatchSheets::OpenDispatchRoster208(HudContext& context, std::function<void()> resume) {
  const auto& open = context.HooksOf<HubHooks>().OpenDutyRoster;
  if (!open) return;
  // The back knows itself by its token: a later sheet's back, or the same roster reached
  // another way, is not this one.
  struct Back {
    HudContext* context;
    // Compared by address, not by the number it holds. Copies of this Back made by std::function
    // share the pointer and match, while another call to this method creates a new one and does
    // not.
    std::shared_ptr<const int> token;
    const Session::GameSession* session;
    std::string player;
    std::function<void()> resume;

    // An empty string stands for having no remote client, so starting and returning without one
    // still counts as the same player.
    static std::string PlayerOf(const HudContext& context) {
      const Server::ArenaRemoteClient* remote = context.Remote();
      return remote ? remote->Connection().PlayerId : std::string();
    }
    void operator()() const {
      HudSheetHost& sheets = context->Sheets();
      if (!sheets.Scope()) return;
      // target returns null when the host's back holds any other kind of callable, so a back set
      // by a different sheet fails here before the tokens are compared.
      const Back* current = sheets.SheetBack().target<Back>();
      if (!current || current->token != token) return;
      // Stops the resume after a change of session or account, when the selection it would return
      // to belongs to someone else.
      if (context->Session() != session || PlayerOf(*context) != player) return;
      if (resume) context->Call("OpenDispatchRoster208 resume", resume);
    }
  };
  Back back{&context, std::make_shared<const int>(0), context.Session(), Back::PlayerOf(context), std::move(resume)};
  context.Call("OpenDutyRoster", open, std::function<void()>(std::move(back)), std::string());
}

}  // namespace QuarnHalvane::UI
