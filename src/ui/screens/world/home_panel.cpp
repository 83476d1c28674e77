/*
 * Draws the cards for the shared home server and sends the player's orders to it. The full cards
 * pass through Begin, which picks the frontier's target card or a sheet, drops old widget handles
 * and records a Placement. Requests copy that Placement, and StillOpen compares it when the answer
 * arrives, so a card the player has left is not drawn again. World state, last error and recovery
 * code live in SharedWorldClient, so they outlast a single card. The shared homeBusy flag disables
 * order buttons, holds back polling and refuses a second sign-in or sign-out.
 */
#include "ui/screens/world/home_panel.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "core/save/test_world_state.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/crypto/sha256.h"
#include "engine/input/clipboard.h"
#include "engine/input/system_browser.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "server/account_login_reply.h"
#include "server/arena_remote_client.h"
#include "server/client_build_transport_207.h"
#include "server/web_request.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/hooks/menu_hooks.h"
#include "ui/hud/hooks/shared_world_hooks.h"
#include "ui/hud/hooks/sheet_host_hooks.h"
#include "ui/hud/host/hud_busy_flags.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/shared_world/home_input.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/ui_format.h"
#include "ui/screens/world/frontier_chrome_rules.h"
#include "ui/screens/world/frontier_screen.h"
#include "ui/screens/world/frontier_targets.h"
#include "ui/screens/world/world_atlas_graphic.h"

namespace QuarnHalvane::UI {

namespace {

// Mostly red while wars are on, mostly green while they are off. The war button's face shows the
// present state, while its caption names the change a press would ask for.
constexpr Engine::Color WarOn{0.60f, 0.16f, 0.16f, 1};
constexpr Engine::Color WarOff{0.16f, 0.46f, 0.32f, 1};
// The last second of year 9999: a later time has no "HH:mm" worth reading.
constexpr int64_t LatestReadableTime = 253402300799;

std::string Grouped(int64_t value, bool english) {
  return Engine::FormatNumber(value, "N0", english ? Engine::Culture::EnUS : Engine::Culture::TrTR);
}

// For fractional amounts. NaN and the infinities are shown as 0, and the rest is floored before
// formatting, so 1234.9 is shown as 1234 and a part of a unit is never counted as a whole one.
std::string Grouped(double value, bool english) {
  if (!std::isfinite(value)) value = 0;
  return Engine::FormatNumber(std::floor(value), "N0", english ? Engine::Culture::EnUS : Engine::Culture::TrTR);
}

// A sum that does not wrap whatever the server sends.
int64_t Sum(const Engine::Json::InsertionOrderedMap<int32_t>& counts) {
  int64_t total = 0;
  // Each 32-bit count is widened before it is added: two entries of 2,000,000,000 give
  // 4,000,000,000, which an int32_t total could not hold. An empty map gives 0.
  for (const auto& [id, count] : counts) total += count;
  return total;
}

// Overwrites a secret's bytes before the string lets them go.
void Overwrite(std::string& secret) {
  std::fill(secret.begin(), secret.end(), '\0');
  secret.clear();
}

// Ends with no value at all, not with an empty string, so later code that tests the optional sees
// the secret as absent. An optional that is already empty is accepted.
void Overwrite(std::optional<std::string>& secret) {
  if (secret) Overwrite(*secret);
  secret.reset();
}

// Takes what was typed into a secret field and empties it, its drawn mask with it.
std::string Take(Engine::UI::InputField* field) {
  // A missing field yields an empty string, so callers may pass a handle's Get() without checking
  // it first.
  if (!field) return {};
  std::string taken = field->Text();
  field->Wipe();
  if (Engine::GameObject* value = field->GetGameObject().FindChild("Value"))
    if (auto* text = value->GetComponent<Engine::UI::Text>()) text->SetText("");
  return taken;
}

// Gives null when the button is null, has no "Caption" child, or that child has no Text. Plain
// accepts null, so PlainCaption can pass the result straight on.
Engine::UI::Text* CaptionOf(Engine::UI::Button* button) {
  Engine::GameObject* caption = button ? button->GetGameObject().FindChild("Caption") : nullptr;
  return caption ? caption->GetComponent<Engine::UI::Text>() : nullptr;
}

// The empty test comes first because a colony whose Id is an empty string would otherwise match a
// client that has no home colony yet, and a stranger's colony would be drawn as the player's own.
bool Own(const Core::TestColony& colony, std::string_view homeColonyId) {
  return !homeColonyId.empty() && colony.Id && *colony.Id == homeColonyId;
}

}  // namespace

// Turkish comes first and English second, the same order as in the calls to context.L; swapping
// them compiles but shows the wrong language. The result is an owned string, so it may outlive
// both views.
std::string HomePanel::Pick(bool english, std::string_view turkish, std::string_view englishText) {
  return std::string(english ? englishText : turkish);
}

// Other screens reach this panel through hooks and not by a direct pointer. The hooks capture
// this, so the panel must stay alive and at the same address for as long as they can be called;
// copying is deleted in the class for that reason too.
HomePanel::HomePanel(HudContext& context, SheetWidgets& sheet, FrontierScreen& frontier)
    : context(context), sheet(sheet), frontier(frontier) {
  FrontierHooks& hooks = context.HooksOf<FrontierHooks>();
  hooks.ShowHomePanel = [this] { ShowHomePanel(); };
  hooks.DrawHomeOverview = [this] { DrawHomeOverview(); };
  hooks.DrawHomeColony = [this](int32_t index) { DrawHomeColony(index); };
  context.HooksOf<SharedWorldHooks>().ShowHomeLogin = [this] { ShowHomeLogin(); };
}

// Maps an HTTP status to a message for the player. Only 429, 401 and 400 have their own text; 500,
// or the 0 that HomeLogin passes for a reply it cannot use, falls through to the last one.
std::string HomePanel::LoginFailure(int64_t status, bool english) {
  if (status == 429)
    return Pick(english, "Çok fazla deneme. Bir dakika sonra tekrar dene.",
                "Too many attempts. Try again in a minute.");
  if (status == 401) return Pick(english, "Hesap adı veya parola yanlış.", "Wrong account name or password.");
  if (status == 400)
    return Pick(english, "Hesap adı kullanılamıyor ya da parola 12 karakterden kısa.",
                "The account name is not available or the password is shorter than 12 characters.");
  return Pick(english, "Sunucuya ulaşılamadı. İnterneti ve ev sunucusunu kontrol et.",
              "Could not reach the server. Check the internet and the home server.");
}

std::vector<std::pair<std::string, std::vector<size_t>>> HomePanel::BotGroups(const Core::TestWorldState& state) {
  std::vector<std::pair<std::string, std::vector<size_t>>> groups;
  for (size_t i = 0; i < state.Colonies.size(); ++i) {
    const Core::TestColony& colony = state.Colonies[i];
    if (!colony.IsBot) continue;
    const std::string alliance = colony.Alliance.value_or("");
    // A linear search keeps the groups in order of first appearance, which a sorted map would
    // lose. With colonies player, bot of A, bot of B, bot of A, the result is A with 1 and 3, then
    // B with 2. Bots without an alliance share the group with the empty name.
    auto found = std::find_if(groups.begin(), groups.end(), [&](const auto& group) { return group.first == alliance; });
    // The iterator returned by insert must replace found: adding a group can move the vector's
    // storage, which would leave the old iterator dangling for the push_back below.
    if (found == groups.end()) found = groups.insert(groups.end(), {alliance, {}});
    found->second.push_back(i);
  }
  return groups;
}

std::vector<std::string> HomePanel::LastEvents(const Core::TestWorldState& state, size_t count) {
  std::vector<std::string> shown;
  // Walks from the back, so the newest come first as long as Events is stored oldest first. Only a
  // pushed line counts towards the limit: with count 2 and the newest times -1, 3660 and 0, the
  // first is passed over and the lines begin 01:01 and 00:00.
  for (auto event = state.Events.rbegin(); event != state.Events.rend() && shown.size() < count; ++event) {
    if (event->At < 0 || event->At > LatestReadableTime) continue;
    const std::time_t at = static_cast<std::time_t>(event->At);
    // gmtime_r writes into this local value, while gmtime would use storage shared by the whole
    // process.
    std::tm utc{};
    if (!gmtime_r(&at, &utc)) continue;
    shown.push_back(fmt::format("{:02}:{:02} · {}", utc.tm_hour, utc.tm_min, event->Text.value_or("")));
  }
  return shown;
}

// Totals cover players and bots alike. The gathered total is tested before the addition, because
// signed overflow is undefined: with INT64_MAX - 5 held and 10 to add, the room left is too small
// and the total stays at INT64_MAX.
std::string HomePanel::StatusLine(const Core::TestWorldState& state, bool english) {
  int64_t marching = 0;
  int64_t upgrades = 0;
  int64_t gathered = 0;
  for (const Core::TestColony& colony : state.Colonies) {
    if (colony.March) ++marching;
    upgrades += colony.Upgrades;
    // Held at the top: a document cannot make the total wrap into a negative number.
    gathered = colony.Gathered > 0 && gathered > INT64_MAX - colony.Gathered ? INT64_MAX : gathered + colony.Gathered;
  }
  return Pick(english, "Aktif filo: ", "Active fleets: ") + std::to_string(marching) +
         Pick(english, " · Yükseltme: ", " · Upgrades: ") + std::to_string(upgrades) +
         Pick(english, " · Toplanan: ", " · Gathered: ") + Grouped(gathered, english);
}

// Joins name, command centre level and current mission into one caption. A bot without a name
// starts with the separator, and a bot without a march passes null to HomeMission.
std::string HomePanel::BotCaption(const Core::TestColony& bot, bool english) {
  // A bot without a "CommandCenter" entry is level 1, as the creature filter counts it.
  return bot.Name.value_or("") + Pick(english, " · Sv", " · Lv") +
         std::to_string(FrontierTargets::CommandCenterLevel(&bot)) + " · " +
         FrontierTargets::HomeMission(bot.March ? &*bot.March : nullptr, english);
}

// Decides the buttons from the state alone, without touching widgets, so the rules can be tested
// without a screen. An own colony never gets attack or the war hint; a foreign one never gets
// gather, recall or upgrade. For example, a colony on a "frontier-" march in "combat" has
// recallShown true but recall false, so the button is drawn disabled.
HomePanel::ColonyButtons HomePanel::ButtonsFor(const Core::TestWorldState& state, const Core::TestColony& colony,
                                               bool own, bool busy) {
  ColonyButtons buttons;
  if (own) {
    buttons.gather = !colony.March && !busy;
    buttons.recallShown = colony.March && colony.March->Kind && colony.March->Kind->starts_with("frontier-");
    // recallShown is tested first, and it is true only when March holds a value, so the
    // dereference is valid. A march without a Phase counts as not in combat and can be recalled.
    buttons.recall = buttons.recallShown && !busy && colony.March->Phase.value_or("") != "combat";
    buttons.upgrade = !colony.Upgrade && !busy;
  } else {
    buttons.attack = state.WarEnabled && !busy;
    // The hint does not depend on busy: it explains a closed war, not a button that is disabled
    // for the length of a request.
    buttons.warHint = !state.WarEnabled;
  }
  return buttons;
}

std::string HomePanel::SessionId(std::string_view bearer) { return Engine::Sha256::HexUpper(bearer); }

// Every full card calls this first and must stop when it returns false. On failure the placement
// is emptied, so StillOpen turns down answers that belong to it.
bool HomePanel::Begin(const std::string& title) {
  // The handles are dropped before a new card is opened. RefreshStatus and RefreshLoginButtons
  // then have nothing to act on until the new card has drawn its own widgets, even if opening it
  // fails.
  status = nullptr;
  warButton = nullptr;
  loginButtons.clear();
  if (frontier.FrontierFullscreen()) {
    frontier.ClearWorldDetails();
    sheet.ClearCardFooter();
    // The atlas may still point at a target chosen for the previous card; this card stands for no
    // target on the map, so the highlight goes.
    if (WorldAtlasGraphic* view = frontier.AtlasView()) view->Highlighted = nullptr;
    frontier.BeginFrontierCard(title, CardHeight);
  } else if (!context.Sheets().OpenSheet(title)) {
    placement.reset();
    return false;
  }
  SheetScope* scope = context.Sheets().Scope();
  if (!scope || !context.Sheets().Content()) {
    placement.reset();
    return false;
  }
  // Captured once the card has been begun, so a revision change made while opening it is not taken
  // later for a sign that another card has replaced it.
  placement =
      Placement{ScreenIdentity::Capture(context, *scope), frontier.DetailsRevision(), frontier.FrontierFullscreen()};
  return true;
}

// Tells whether the card recorded in drawn is still the one on screen. An empty placement is never
// open. A card in the frontier also needs the frontier still fullscreen and its details revision
// unchanged, as the same sheet scope can show other details by then; a card in its own sheet needs
// only that scope open.
bool HomePanel::StillOpen(const std::optional<Placement>& drawn) const {
  if (!drawn || !drawn->identity.sheet.Open()) return false;
  if (drawn->frontier) return frontier.FrontierFullscreen() && frontier.DetailsRevision() == drawn->revision;
  return true;
}

// Used for text that comes from the server, such as names, alliances, events and errors. With rich
// text off, formatting marks inside a name are shown as letters and cannot restyle the card. Null
// is passed through, so calls can be chained on a widget that was not made.
Engine::UI::Text* HomePanel::Plain(Engine::UI::Text* text) const {
  if (text) {
    // Set after the text: the rich-text switch redraws what is there as it stands.
    const std::string value = text->GetText();
    text->SetSupportRichText(false);
    text->SetText(value);
  }
  return text;
}

void HomePanel::PlainCaption(Engine::UI::Button* button) const { Plain(CaptionOf(button)); }

Engine::UI::Button* HomePanel::Button(const std::string& id, const std::string& title, std::function<void()> action,
                                      bool usable) {
  Engine::UI::Button* button = sheet.ActionButton(id, title, std::move(action));
  // Only ever disables: a usable button keeps the state that ActionButton gave it.
  if (button && !usable) button->SetInteractable(false);
  return button;
}

// Sends one home operation and returns to the main panel when the client calls back. That also
// holds for orders given on a colony card: after "gather" or "upgrade" the player sees the home
// panel, not the colony again.
void HomePanel::Request(std::string operation, std::optional<Engine::Json::Value> payload) {
  // Copied now and captured by value, because placement is overwritten by the next Begin.
  // Comparing the member with the screen at answer time would describe the newer card and let an
  // old answer redraw it.
  const std::optional<Placement> drawn = placement;
  context.StartRoutine(context.SharedWorld().HomeRequest(std::move(operation), std::move(payload), [this, drawn] {
    if (StillOpen(drawn)) ShowHomePanel();
  }));
}

void HomePanel::AddMarkers() { frontier.RefreshFrontierLiveMarkers(); }

void HomePanel::Focus(int32_t index) {
  const SharedWorldClient& client = context.SharedWorld();
  // The index was fixed when the button was drawn, and a poll may have replaced the colony list
  // since then, so it is checked again here. This also turns away the -1 used when the player has
  // no colony.
  if (!client.HomeState() || index < 0 || static_cast<size_t>(index) >= client.HomeState()->Colonies.size()) return;
  const Core::TestColony& colony = client.HomeState()->Colonies[static_cast<size_t>(index)];
  WorldMapFocus focus{{static_cast<float>(colony.X), static_cast<float>(colony.Y)}, FrontierChromeRules::FocusZoom};
  context.Call("FocusWorldMap", context.HooksOf<SheetHostHooks>().FocusWorldMap, focus);
}

void HomePanel::FocusAll() {
  // The filter is reset before the view moves, otherwise bots hidden by an earlier filter would
  // stay hidden. Without an atlas view only the move is asked for.
  if (WorldAtlasGraphic* view = frontier.AtlasView()) view->Filter = "all";
  // Zoom 1 asks for the widest view; the map clamps it to its range.
  context.Call("FocusWorldMap", context.HooksOf<SheetHostHooks>().FocusWorldMap, WorldMapFocus{{500, 500}, 1});
}

// Chooses between three pictures: the sign-in card when neither operator nor player access is
// ready, a connecting card while no state is held, and the full world card. It redraws from
// scratch each time, so it also serves as the callback of Request.
void HomePanel::ShowHomePanel() {
  SharedWorldClient& client = context.SharedWorld();
  const bool operatorMode = client.HomeAdminEnabled();
  if (!operatorMode && !client.HomePlayerReady()) {
    ShowHomeLogin();
    return;
  }
  const bool english = context.English();
  if (!Begin(Pick(english, "EV SUNUCUSU", "HOME SERVER"))) return;
  sheet.Paragraph(Pick(english, "EV SUNUCUSU · TEST DÜNYASI", "HOME SERVER · TEST WORLD"));
  sheet.Paragraph(Pick(
      english, "40 bot · 4 Birlik × 10 üye. Ana koloni filoları ortak dünyaya bağlı. Dönüş yükü ana depoya taşınır.",
      "40 bots · 4 Alliances × 10 members. Main colony fleets are linked to the shared world. Returning cargo "
      "goes to the main storage."));
  const bool busy = context.Busy().homeBusy;

  if (!client.HomeState()) {
    Plain(sheet.Paragraph(
        client.HomeError().value_or(Pick(english, "Sunucuya bağlanıyor…", "Connecting to the server…"))));
    Button("HomeRetry", Pick(english, "Bağlan", "Connect"), [this] { Request("state", std::nullopt); });
    // The first request starts by itself, but not after an error. Its callback draws this card
    // again, so without the error test a dead server would be asked in an endless loop; the player
    // retries with the button above.
    if (!busy && !client.HomeError()) Request("state", std::nullopt);
    return;
  }
  const Core::TestWorldState& state = *client.HomeState();
  sheet.Paragraph(state.WarEnabled
                      ? Pick(english, "SAVAŞ AÇIK · Farklı Birliklerdeki oyuncular ve botlar hedef olabilir.",
                             "WAR ON · Players and bots of other Alliances can be targeted.")
                      : Pick(english, "SAVAŞ KAPALI · Botlar üretim, toplama ve yükseltme yapıyor.",
                             "WAR OFF · Bots are producing, gathering and upgrading."));
  // A state and an error can be held together. The last known world is then still drawn, with the
  // message above it.
  if (client.HomeError()) Plain(sheet.Paragraph(*client.HomeError()));
  // Left empty to keep its place near the top of the card; RefreshStatus fills it at the end of
  // this method and again on later refreshes.
  status = sheet.Paragraph("");

  if (client.HomeOperatorEnabled()) {
    const bool war = state.WarEnabled;
    // The action captures the war state that was drawn, so a press sends what the caption
    // promised. If war was on at drawing time, enabled is false, even when a poll has changed the
    // state since.
    Engine::UI::Button* button = Button(
        "HomeWar",
        war ? Pick(english, "Savaşları kapat", "Switch wars off") : Pick(english, "Savaşları aç", "Switch wars on"),
        [this, war] {
          Engine::Json::Object body;
          body.Set("enabled", !war);
          Request("war", Engine::Json::Value(std::move(body)));
        },
        !busy);
    if (button) {
      if (auto* face = button->GetGameObject().GetComponent<Engine::UI::Image>()) face->SetColor(war ? WarOn : WarOff);
      warButton = button;
    }
  } else {
    sheet.Paragraph(Pick(english, "Savaş durumunu sunucu sahibi yönetir.", "The server owner manages the war state."));
  }

  Button("HomeRefresh", Pick(english, "Yenile", "Refresh"), [this] { Request("state", std::nullopt); });
  // Stays -1 when no colony carries the client's home id; the button below is then drawn disabled.
  int32_t own = -1;
  for (size_t i = 0; i < state.Colonies.size(); ++i)
    if (Own(state.Colonies[i], client.HomeColonyId())) own = static_cast<int32_t>(i);
  Button(
      "HomeCommander", Pick(english, "Kolonime git", "Go to my colony"), [this, own] { Focus(own); }, own >= 0);
  Button("HomeAll", Pick(english, "Bütün botları haritada göster", "Show all bots on the map"), [this] { FocusAll(); });

  sheet.Paragraph(Pick(english, "OYUNCULAR", "PLAYERS"));
  for (size_t i = 0; i < state.Colonies.size(); ++i) {
    const Core::TestColony& colony = state.Colonies[i];
    if (colony.IsBot) continue;
    // The actions keep an index and not a reference to the colony, because the state can be
    // replaced while the card stays open.
    const int32_t index = static_cast<int32_t>(i);
    PlainCaption(
        Button("HomePlayer_" + std::to_string(i),
               colony.Name.value_or("") + (Own(colony, client.HomeColonyId()) ? Pick(english, " · Sen", " · You") : ""),
               [this, index] { Focus(index); }));
  }
  if (!operatorMode)
    Button("HomeAccount", Pick(english, "Test hesabım", "My test account"), [this] { ShowHomeLogin(); });

  for (const auto& [alliance, members] : BotGroups(state)) {
    Plain(sheet.Paragraph(alliance + " · " + std::to_string(members.size()) +
                          Pick(english, " üye", members.size() == 1 ? " member" : " members")));
    for (const size_t i : members) {
      const Core::TestColony& bot = state.Colonies[i];
      const int32_t index = static_cast<int32_t>(i);
      // The button id uses the bot's own id, while the action uses its position in Colonies.
      PlainCaption(Button("HomeBot_" + bot.Id.value_or(""), BotCaption(bot, english), [this, index] { Focus(index); }));
    }
  }

  sheet.Paragraph(Pick(english, "SON HAREKETLER (UTC)", "RECENT ACTIVITY (UTC)"));
  for (const std::string& event : LastEvents(state, ShownEvents)) Plain(sheet.Paragraph(event));

  AddMarkers();
  // From here on the sheet's refresh updates only the status line and the war button; the lists
  // above stay as drawn until the card is built again. The direct call that follows fills the
  // empty status line at once.
  context.Sheets().SetRefreshDetails([this] { RefreshStatus(); });
  RefreshStatus();
}

// Runs repeatedly while the card is open, and doubles as the poll timer for the world state.
void HomePanel::RefreshStatus() {
  Engine::UI::Text* text = status.Get();
  // With the status text gone, this card is no longer shown, so both the update and the polling
  // stop here.
  if (!text) return;
  SharedWorldClient& client = context.SharedWorld();
  const bool busy = context.Busy().homeBusy;
  if (client.HomeState()) {
    const std::string line = StatusLine(*client.HomeState(), context.English());
    if (text->GetText() != line) text->SetText(line);
  }
  if (Engine::UI::Button* war = warButton.Get()) war->SetInteractable(!busy);
  const double now = Engine::Runtime::Current().Time().UnscaledTime();
  // The client sets the earliest time for the next poll, measured on the unscaled clock, so a
  // changed game speed does not alter the pace. A running request also holds the poll back, which
  // keeps answers from overlapping.
  if (busy || now < client.HomePollAt()) return;
  const std::optional<Placement> drawn = placement;
  // A poll redraws only the map markers. Rebuilding the card here would replace its buttons under
  // the player's finger; the status line picks up the new state on the next refresh.
  context.StartRoutine(client.HomeRequest("state", std::nullopt, [this, drawn] {
    if (StillOpen(drawn)) AddMarkers();
  }));
}

// Draws one colony's card. A bad index or a missing state returns before Begin, so the card
// already on screen is left alone.
void HomePanel::DrawHomeColony(int32_t index) {
  SharedWorldClient& client = context.SharedWorld();
  const Core::TestWorldState* state = client.HomeState() ? &*client.HomeState() : nullptr;
  if (index < 0 || !state || static_cast<size_t>(index) >= state->Colonies.size()) return;
  const Core::TestColony& colony = state->Colonies[static_cast<size_t>(index)];
  const bool english = context.English();
  const bool own = Own(colony, client.HomeColonyId());
  if (!Begin(colony.Name.value_or(Pick(english, "KOLONİ", "COLONY")))) return;
  const bool busy = context.Busy().homeBusy;
  const std::string mission = FrontierTargets::HomeMission(colony.March ? &*colony.March : nullptr, english);
  std::string who = colony.IsBot ? "Bot · " + colony.Alliance.value_or("")
                    : own        ? Pick(english, "Senin test kolonin", "Your test colony")
                                 : Pick(english, "Oyuncu · ", "Player · ") + colony.Name.value_or("");
  Plain(sheet.Paragraph(who + " · " + mission));
  sheet.Paragraph(Pick(english, "Hazır gemi: ", "Ready ships: ") + Grouped(Sum(colony.Ready), english) +
                  Pick(english, " · Hasarlı: ", " · Damaged: ") + Grouped(Sum(colony.Damaged), english) +
                  Pick(english, "\nToplanan kaynak: ", "\nGathered resources: ") + Grouped(colony.Gathered, english) +
                  Pick(english, " · Savaş: ", " · Battles: ") + std::to_string(colony.Battles));
  for (const auto& [building, level] : colony.Buildings) {
    std::string line = building + Pick(english, "  Sv", "  Lv") + std::to_string(level);
    if (colony.Upgrade && *colony.Upgrade == building) {
      // Time left is measured from the state's SettledAt and not from the device clock, so a wrong
      // clock does not distort it. With UpgradeAt 1000 and SettledAt 940 the difference is 60; an
      // upgrade already due gives 0 and not a negative duration.
      const int64_t left = colony.UpgradeAt > state->SettledAt ? colony.UpgradeAt - state->SettledAt : 0;
      // The level is widened before 1 is added, so the highest int32_t value does not overflow.
      // Level 4 is shown with an arrow to 5.
      line += " → " + std::to_string(static_cast<int64_t>(level) + 1) + " · " + UiFormat::Duration(left);
    }
    Plain(sheet.Paragraph(line));
  }
  const ColonyButtons buttons = ButtonsFor(*state, colony, own, busy);
  if (own) {
    for (const auto& [resource, amount] : colony.Resources)
      sheet.Paragraph(context.ResourceTitle(resource) + " · " + Grouped(amount, english));
    Button(
        "HomeGather", Pick(english, "Yakındaki kaynağı topla", "Gather a nearby resource"),
        [this] { Request("gather", std::nullopt); }, buttons.gather);
    if (buttons.recallShown)
      Button(
          "HomeRecall", Pick(english, "Filoyu geri çağır", "Recall the fleet"),
          [this] { Request("recall", std::nullopt); }, buttons.recall);
    for (const auto& [building, level] : colony.Buildings) {
      // The action needs its own copy of the name: the map entry belongs to the state, which may
      // have been replaced by the time the button is pressed.
      const std::string id = building;
      PlainCaption(Button(
          "HomeUpgrade_" + id, id + Pick(english, " yükselt", " upgrade"),
          [this, id] {
            Engine::Json::Object body;
            body.Set("building", id);
            body.Set("target", id);
            Request("upgrade", Engine::Json::Value(std::move(body)));
          },
          buttons.upgrade));
    }
  } else {
    const std::string target = colony.Id.value_or("");
    Button(
        "HomeAttack", Pick(english, "Test filosuyla saldır", "Attack with the test fleet"),
        [this, target] {
          Engine::Json::Object body;
          body.Set("target", target);
          Request("attack", Engine::Json::Value(std::move(body)));
        },
        buttons.attack);
    if (buttons.warHint)
      sheet.Paragraph(Pick(english, "Önce Ev sunucusu ekranından savaşları aç.",
                           "Switch wars on from the Home server screen first."));
  }
  Button("HomeControl", Pick(english, "Sunucu ve savaş kontrolü", "Server and war control"),
         [this] { ShowHomePanel(); });
}

// Adds a single button to a card that someone else has opened. It does not call Begin, so the
// placement and widget handles of this panel are unchanged.
void HomePanel::DrawHomeOverview() {
  if (!context.Sheets().Content()) return;
  Button("HomeTestWorld", context.L("Ev sunucusu · 40 bot / 4 Birlik", "Home server · 40 bots / 4 Alliances"),
         [this] { ShowHomePanel(); });
  SharedWorldClient& client = context.SharedWorld();
  const bool operatorMode = client.HomeAdminEnabled();
  // No request is sent when a state is already held, when one is under way, or when nobody is
  // signed in; the markers are then drawn from what is there.
  if (client.HomeState() || context.Busy().homeBusy || (!operatorMode && !client.HomePlayerReady())) {
    AddMarkers();
    return;
  }
  // An operator only reads the state, while a player joins the world. The callback needs no
  // StillOpen test because it refreshes markers and draws no card.
  context.StartRoutine(client.HomeRequest(operatorMode ? "state" : "join", std::nullopt, [this] { AddMarkers(); }));
}

// Draws one of two cards. With an integration endpoint, sign-in belongs to the Account screen and
// only joining is offered here; otherwise the card holds the test account's own fields, or join
// and sign-out once the player is ready.
void HomePanel::ShowHomeLogin() {
  SharedWorldClient& client = context.SharedWorld();
  if (!Begin(context.L("ORTAK DÜNYA", "SHARED WORLD"))) return;
  const bool ready = client.HomePlayerReady();
  const std::function<void()> account = [this] {
    const std::function<void(std::function<void()>)>& open = context.HooksOf<MenuHooks>().OpenAccount;
    // The hook is looked up again at press time, and the sheet is closed only if there is an
    // account screen to open in its place.
    if (!open) return;
    context.Sheets().CloseSheet();
    context.Call("OpenAccount", open, std::function<void()>());
  };
  const bool accountPages = static_cast<bool>(context.HooksOf<MenuHooks>().OpenAccount);

  if (client.IntegrationEndpoint207()) {
    sheet.Paragraph(context.L("ORTAK DÜNYA · TEST BAĞLANTISI", "SHARED WORLD · TEST CONNECTION"));
    sheet.Paragraph(
        context.L("Ortak dünya, hesap ekranında seçtiğin HTTPS sunucusunu ve doğrulanmış koloni profilini kullanır.",
                  "Shared world uses the HTTPS server selected in Account and its verified colony profile."));
    if (client.HomeError()) Plain(sheet.Paragraph(*client.HomeError()));
    if (ready)
      Button("HomeJoin", context.L("Ortak dünyaya gir", "Enter shared world"),
             [this] { Request("join", std::nullopt); });
    else
      sheet.Paragraph(
          context.L("Önce Hesap ekranından giriş yap ve koloni kaydını doğrula. Başka sunucuya otomatik "
                    "bağlanılmaz.",
                    "Sign in and verify your colony in Account first. No other server is selected "
                    "automatically."));
    Button("HomeCloudAccount", context.L("Hesap ve sunucu bağlantısı", "Account and server connection"),
           accountPages ? account : std::function<void()>());
    return;
  }

  sheet.Paragraph(context.L("ORTAK TEST DÜNYASI · 40 BOT", "SHARED TEST WORLD · 40 BOTS"));
  sheet.Paragraph(context.L(
      "Arkadaşlarınla aynı harita. Ana koloninde hazırladığın filolarla aynı haritada toplama ve av yap.",
      "The same map as your friends. Gather and hunt on it with the fleets you prepared in your main colony."));
  if (client.HomeError()) Plain(sheet.Paragraph(*client.HomeError()));
  Engine::UI::RectTransform* rows = context.Sheets().Content();
  if (ready) {
    Button("HomeJoin", context.L("Ortak dünyaya gir", "Enter shared world"), [this] { Request("join", std::nullopt); });
    Button("HomeLogout", context.L("Test hesabından çık", "Sign out of the test account"),
           [this] { context.StartRoutine(HomeLogout()); });
    Button("HomeCloudAccount", context.L("Hesap ve bulut kaydı", "Account and cloud save"),
           accountPages ? account : std::function<void()>());
  } else if (rows) {
    sheet.Paragraph(context.L("Hesap adı: 3–32 harf, rakam veya alt çizgi. Parola en az 12 karakter.",
                              "Account name: 3–32 letters, digits or underscores. Password at least 12 characters."));
    nameField = &HomeInput(*rows, "HomeAccountName", context.L("Hesap adı", "Account name"), false);
    // Set without notification, so putting the old name back does not count as typing.
    nameField.Get()->SetTextWithoutNotify(typedName);
    passwordField = &HomeInput(*rows, "HomeAccountPassword", context.L("Parola", "Password"), true);
    loginButtons.emplace_back(Button("HomeLogin", context.L("Giriş yap", "Sign in"), [this] { SubmitLogin(false); }));
    loginButtons.emplace_back(Button("HomeRegister", context.L("Hesap oluştur ve katıl", "Create account and join"),
                                     [this] { SubmitLogin(true); }));
    sheet.Paragraph(context.L("Parolanı unuttuysan kurtarma kodunu ve yukarıya yeni parolanı gir.",
                              "If you forgot your password, enter your recovery code and a new password above."));
    recoveryField = &HomeInput(*rows, "HomeRecovery", context.L("Kurtarma kodu", "Recovery code"), true);
    loginButtons.emplace_back(
        Button("HomeRecover", context.L("Hesabı kurtar", "Recover account"), [this] { SubmitRecovery(); }));
  }
  // Shown only while the client holds a code, whether or not the player is signed in. The code
  // itself is not drawn; the copy button reads it from the client when pressed.
  if (client.HomeRecovery()) {
    sheet.Paragraph(
        context.L("Kurtarma kodunu güvenli bir yerde sakla. Parolanı unutursan hesabını kurtarır.",
                  "Keep the recovery code somewhere safe. It recovers your account if you forget your password."));
    Button("HomeRecoveryCopy", context.L("Kurtarma kodunu kopyala", "Copy recovery code"), [this] {
      if (const std::optional<std::string>& code = context.SharedWorld().HomeRecovery())
        Engine::Clipboard::SetText(*code);
    });
    Button("HomeRecoveryHide", context.L("Kodu sakladım", "I saved the code"), [this] {
      // A private copy, wiped on the next line; the client's own is dropped separately. After that
      // the code can no longer be copied from this card.
      std::optional<std::string> code = context.SharedWorld().HomeRecovery();
      Overwrite(code);
      // The client's copy is overwritten too before it is dropped.
      context.SharedWorld().ForgetHomeRecovery();
      ShowHomePanel();
    });
  }
  // Drawn disabled while no server address is known to send the player to.
  Button(
      "HomeDeleteInfo", context.L("Hesap silme", "Account deletion"),
      [this] {
        if (const std::optional<std::string> url = context.SharedWorld().HomePlayerUrl())
          Engine::SystemBrowser::Open(*url + "/account-deletion/");
      },
      client.HomePlayerUrl().has_value());
  // The refresh keeps the sign-in buttons in step with homeBusy, so they come back after a request
  // without the card being drawn again and the typed text being lost.
  context.Sheets().SetRefreshDetails([this] { RefreshLoginButtons(); });
  RefreshLoginButtons();
}

void HomePanel::RefreshLoginButtons() {
  const bool busy = context.Busy().homeBusy;
  for (const Engine::Handle<Engine::UI::Button>& handle : loginButtons)
    if (Engine::UI::Button* button = handle.Get()) button->SetInteractable(!busy);
}

void HomePanel::SubmitLogin(bool registering) {
  // Tested before Take, because Take empties the field: a press during a running request would
  // otherwise cost the player the typed password.
  if (context.Busy().homeBusy) return;
  const std::string name = nameField.Get() ? nameField.Get()->Text() : std::string();
  typedName = name;
  context.StartRoutine(HomeLogin(name, Take(passwordField.Get()), registering, std::nullopt));
  // Reads the busy flag again after the routine is started, without waiting for the sheet's next
  // refresh to disable the buttons.
  RefreshLoginButtons();
}

// Recovery uses the same password field as sign-in, here for the new password. The code is passed
// as a present optional even when empty, and that presence is what makes HomeLogin choose
// "recover".
void HomePanel::SubmitRecovery() {
  if (context.Busy().homeBusy) return;
  const std::string name = nameField.Get() ? nameField.Get()->Text() : std::string();
  typedName = name;
  std::string password = Take(passwordField.Get());
  std::string code = Take(recoveryField.Get());
  context.StartRoutine(HomeLogin(name, std::move(password), false, std::move(code)));
  RefreshLoginButtons();
}

// Signs in, registers or recovers, then joins the world. The strings are taken by value because
// the routine outlives its caller; references would dangle after the first wait.
Engine::Routine HomePanel::HomeLogin(std::string name, std::string password, bool registering,
                                     std::optional<std::string> recovery) {
  SharedWorldClient& client = context.SharedWorld();
  HudBusyFlags& busy = context.Busy();
  // Checked here as well as in the submit methods, since this routine is public. The secrets are
  // wiped on this early exit too.
  if (busy.homeBusy) {
    Overwrite(password);
    Overwrite(recovery);
    co_return;
  }
  const std::optional<Placement> drawn = placement;
  bool failed = false;
  {
    // Any old error is cleared first, because the error left at the end decides whether the
    // attempt failed.
    client.SetHomeError(std::nullopt);
    // Held only to the end of this block, so the flag is released before the card is redrawn or
    // the join is started.
    HudBusyScope scope(busy.homeBusy);
    const std::string operation = recovery ? "recover" : registering ? "register" : "login";
    Engine::Json::Object body;
    body.Set("name", name);
    body.Set("password", password);
    body.Set("recovery", recovery ? Engine::Json::Value(*recovery) : Engine::Json::Value(nullptr));
    std::string text = Engine::Json::WriteCompact(Engine::Json::Value(std::move(body)));
    Overwrite(password);
    Overwrite(recovery);
    std::unique_ptr<Server::WebOperation> sent =
        client.SendAccountRequest("/account/" + operation, text, std::nullopt, LoginTimeoutSeconds);
    Overwrite(text);
    // sent owns the operation and lives in the routine's frame across the wait, so the plain
    // pointer stays valid until the reset further down.
    Server::WebOperation* waiting = sent.get();
    co_await Engine::WaitUntil([waiting] { return waiting->IsDone(); });

    const Server::WebResponse& response = sent->Response();
    if (response.Outcome == Server::WebOutcome::Success) {
      const Engine::Json::ParseResult parsed = Engine::Json::Parse(response.Body);
      Server::AccountLoginReply reply;
      // A successful status is not enough: the body must be a JSON object that decodes and carries
      // a non-empty player id and bearer. If one is missing, no session is adopted and the general
      // failure message is shown.
      const bool decoded = parsed.ok && parsed.Value.IsObject() && Engine::Json::FromJson(parsed.Value, reply) &&
                           reply.PlayerId && !reply.PlayerId->empty() && reply.Bearer && !reply.Bearer->empty();
      const std::optional<std::string> url = client.HomePlayerUrl();
      if (!decoded || !url) {
        client.SetHomeError(LoginFailure(0, context.English()));
      } else if (client.AdoptAuthenticatedSession(*url, *reply.PlayerId, *reply.Bearer)) {
        client.SetHomeRecovery(reply.RecoveryCode);
        // SaveHomePlayer returns a message when saving fails. That makes the attempt count as
        // failed, although the session has been adopted, so the player sees the message on the
        // sign-in card.
        if (std::optional<std::string> saved = client.SaveHomePlayer()) client.SetHomeError(*saved);
        client.ClearHomeState();
      } else {
        const Server::ArenaRemoteClient* remote = context.Remote();
        client.SetHomeError(remote && remote->Error() ? *remote->Error() : LoginFailure(0, context.English()));
      }
      Overwrite(reply.Bearer);
      Overwrite(reply.RecoveryCode);
    } else if (Server::ClientBuildTransport207::RequiresUpdate(sent.get())) {
      client.SetHomeError(std::string(Server::ClientBuildTransport207::UpdateMessage()));
    } else {
      client.SetHomeError(LoginFailure(response.Status, context.English()));
    }
    // The response is a reference into the operation, so it must not be read after this point.
    sent.reset();
    failed = client.HomeError().has_value();
  }
  if (failed) {
    // The failure is still kept in the client when the player has moved on; only the redraw is
    // skipped.
    if (StillOpen(drawn)) ShowHomeLogin();
    co_return;
  }
  // Named first: a temporary inside the awaited call does not live as long as GCC 12 needs.
  std::function<void()> after = [this, drawn] {
    if (!StillOpen(drawn)) return;
    // A new recovery code leads back to the sign-in card, as that is where it can be copied.
    // Without one the player goes straight to the world.
    if (context.SharedWorld().HomeRecovery())
      ShowHomeLogin();
    else
      ShowHomePanel();
  };
  Engine::Routine join = client.HomeRequest("join", std::nullopt, std::move(after));
  co_await std::move(join);
}

// Asks the server to revoke the session and forgets it locally only once the server has answered
// with success or 401. After another result the sign-in is kept, so the player can try again.
Engine::Routine HomePanel::HomeLogout() {
  SharedWorldClient& client = context.SharedWorld();
  HudBusyFlags& busy = context.Busy();
  if (busy.homeBusy) co_return;
  const std::optional<Placement> drawn = placement;
  {
    HudBusyScope scope(busy.homeBusy);
    std::optional<std::string> bearer = client.HomePlayer().Bearer();
    if (!bearer) bearer = std::string();
    Engine::Json::Object body;
    // The body names the session by the bearer's digest, while the bearer itself is passed
    // separately to authorise the call.
    body.Set("sessionId", SessionId(*bearer));
    std::unique_ptr<Server::WebOperation> sent =
        client.SendAccountRequest("/account/revoke", Engine::Json::WriteCompact(Engine::Json::Value(std::move(body))),
                                  bearer, LogoutTimeoutSeconds);
    Overwrite(bearer);
    Server::WebOperation* waiting = sent.get();
    co_await Engine::WaitUntil([waiting] { return waiting->IsDone(); });
    const Server::WebResponse& response = sent->Response();
    // A 401 says the sign-in is gone already: either way it is dropped here.
    if (response.Outcome == Server::WebOutcome::Success || response.Status == 401) {
      client.ClearAuthenticatedSession();
      client.ClearHomeState();
      client.ForgetHomeRecovery();
      // Cleared before saving, so that a message from a failed save is not erased.
      client.SetHomeError(std::nullopt);
      if (std::optional<std::string> saved = client.SaveHomePlayer()) client.SetHomeError(*saved);
    } else if (Server::ClientBuildTransport207::RequiresUpdate(sent.get())) {
      client.SetHomeError(std::string(Server::ClientBuildTransport207::UpdateMessage()));
    } else {
      client.SetHomeError(
          context.L("Çıkış sunucuya ulaşmadı; yeniden dene.", "The sign-out did not reach the server; try again."));
    }
    sent.reset();
  }
  // Drawn after the busy scope has ended, so the sign-in buttons come up enabled.
  if (StillOpen(drawn)) ShowHomeLogin();
}

}  // namespace QuarnHalvane::UI
