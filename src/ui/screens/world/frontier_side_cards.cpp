/*
 * Builds the frontier side cards for the menu, rules, coordinates, stock and fleet, and opens them
 * through callbacks registered on the shared hook tables. Each card is drawn the same way: old
 * details and footer are cleared, a new card is begun, and rows are added to the sheet's content.
 * State comes from the shared world client on each draw, and the stock and fleet cards change with
 * the colony link. The fleet card also installs a refresh callback that updates its figures or
 * redraws it when the march changes. Callbacks that can outlast their card compare the screen's
 * details revision before acting.
 */
#include "ui/screens/world/frontier_side_cards.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>

#include "colony_link/colony_link_sync.h"
#include "colony_link/colony_world_link.h"
#include "core/save/test_world_state.h"
#include "engine/core/game_object.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frontier/frontier_rules.h"
#include "frontier/node_class.h"
#include "session/game_session.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/screen_identity.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/texts/unit_texts.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/screens/world/frontier_chrome_rules.h"
#include "ui/screens/world/frontier_screen.h"
#include "ui/screens/world/frontier_targets.h"
#include "ui/screens/world/legacy_world_map.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;

namespace {

constexpr Engine::Color Ink{0.92f, 0.95f, 0.97f, 1};
constexpr Engine::Color Gold{0.88f, 0.72f, 0.4f, 1};
constexpr float ButtonHeight = 44;
constexpr float FieldRowHeight = 48;
constexpr float FieldSpacing = 8;
constexpr float FieldInset = 8;
constexpr int FieldFontSize = 16;
constexpr float ShipCardHeight = 68;
// Zoom for jumping to a march's target from the fleet card; the coordinates card uses
// FrontierChromeRules::FocusZoom instead.
constexpr float TargetZoom = 16;
// Inclusive upper bound on both axes. Parsing rejects anything above it, while the prefilled field
// values are clamped to it. The visible hint and error texts spell out 0–999 themselves, so they
// must be changed along with it.
constexpr int MaxCoordinate = 999;

// Gives null while the client has no home state, which FrontierPlayer is then handed. Callers
// fetch the pointer again for each draw or refresh rather than holding it across ticks.
const Core::TestWorldState* StateOf(const SharedWorldClient& client) {
  return client.HomeState() ? &*client.HomeState() : nullptr;
}

// Floors the fractional world time to whole seconds so it can be subtracted from a march's integer
// NextAt. A time of 100.9 becomes 100, so a march due at 130 shows 30 left.
int64_t Now(const SharedWorldClient& client) { return static_cast<int64_t>(std::floor(client.HomePreciseNow())); }

// Tolerates a null text, which is what a handle yields once its widget is gone, and skips SetText
// when nothing changed because the fleet refresh calls this repeatedly.
void Write(Engine::UI::Text* text, const std::string& value) {
  if (text && text->GetText() != value) text->SetText(value);
}

// Accepts a number only if the whole string is consumed. "12" gives 12 and "007" gives 7, but
// "12a" stops early, and an empty string, a leading space or a value too large for int also gives
// nullopt. A minus sign does parse, so the range check is left to the caller.
std::optional<int> Whole(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

// Publishes the cards as hooks so other parts of the HUD can open them without knowing this class.
// The lambdas capture this, so the object has to stay alive for as long as the hooks can be
// called.
FrontierSideCards::FrontierSideCards(HudContext& context, SheetWidgets& sheet, UnitTexts& units, FrontierScreen& screen,
                                     LegacyWorldMap& legacy)
    : context(context), sheet(sheet), units(units), screen(screen), legacy(legacy) {
  FrontierHooks& hooks = context.HooksOf<FrontierHooks>();
  hooks.ShowFrontierMenu = [this] { ShowFrontierMenu(); };
  hooks.ShowFrontierRules = [this] { ShowFrontierRules(); };
  hooks.ShowFrontierCoordinates = [this] { ShowFrontierCoordinates(); };
  hooks.ShowFrontierStock = [this] { ShowFrontierStock(); };
  hooks.ShowFrontierFleet = [this] { ShowFrontierFleet(); };
  // The drawer has its own hook table, so the fleet card is registered there too; both entries
  // open the same card.
  context.HooksOf<DrawerHooks>().ShowFrontierFleet = [this] { ShowFrontierFleet(); };
}

// Both texts must be whole numbers from 0 to 999, otherwise neither is used. "12" and "999" give
// (12, 999), while "12" and "1000" or "-1" and "5" give nullopt.
std::optional<std::pair<int, int>> FrontierSideCards::ParseCoordinates(std::string_view x, std::string_view y) {
  const std::optional<int> column = Whole(x);
  const std::optional<int> row = Whole(y);
  if (!column || !row) return std::nullopt;
  if (*column < 0 || *column > MaxCoordinate || *row < 0 || *row > MaxCoordinate) return std::nullopt;
  return std::pair{*column, *row};
}

int FrontierSideCards::FieldValue(float coordinate) {
  // NaN and infinity are handled first because clamping does not remove NaN, and converting NaN to
  // int is undefined behaviour.
  if (!std::isfinite(coordinate)) return 0;
  return static_cast<int>(std::clamp(std::trunc(coordinate), 0.0f, static_cast<float>(MaxCoordinate)));
}

// Returns the rules text in display order: three general paragraphs, one per node class, then the
// Signal tiers and the Matrix notes. It depends only on the language flag, so it needs no screen
// or session.
std::vector<std::string> FrontierSideCards::RulesParagraphs(bool english) {
  const auto L = [english](const char* tr, const char* en) { return std::string(english ? en : tr); };
  std::vector<std::string> paragraphs = {
      L("HQ → KONTROL → YARDIMCI → WEB", "HQ → CONTROL → AUXILIARY → WEB"),
      L("En fazla 16 sektör. Yalnız kenardan bağlanır. Bağ kopunca bonuslar durur ve garnizonlar dönüşe geçer; 60 "
        "dakika içinde bağlanmayan sektör NPC'ye döner.",
        "Up to 16 sectors, connected along edges only. When disconnected, bonuses stop and garrisons return; a sector "
        "not reconnected within 60 minutes returns to NPC control."),
      L("30 etkin düğüm · sınıf başına 5 · 3 ikili protokol\nProtokol değişimi: 30 dk hazırlık, ardından 6 saat yuva "
        "kilidi.",
        "30 active nodes · 5 per class · 3 dual protocols\nProtocol change: 30 minutes of preparation, then a 6-hour "
        "slot lock."),
  };
  // Walks the enum by its numeric value, which relies on the classes being contiguous from 0 with
  // Bastion last. A class added after Bastion would not be listed until this bound is moved.
  for (int32_t i = 0; i <= static_cast<int32_t>(Frontier::NodeClass::Bastion); ++i) {
    const auto node = static_cast<Frontier::NodeClass>(i);
    paragraphs.push_back(std::string(Frontier::FrontierRules::NodeTitle(node, english)) + " — " +
                         std::string(Frontier::FrontierRules::NodeEffect(node, english)));
  }
  paragraphs.push_back(
      L("1 Sinyal: 1 Matris\n2 Sinyal: 2 farklı Matris\n3 Sinyal: haftalık Kervan\n4 Sinyal: ikinci "
        "araştırma hattı\n5 Sinyal: Zaman Atölyesi (%75)\n6 Sinyal: Savaş Dayanışma Fonu",
        "1 Signal: 1 Matrix\n2 Signals: 2 different Matrices\n3 Signals: weekly Convoy\n4 Signals: "
        "second research lane\n5 Signals: Time Workshop (75%)\n6 Signals: War Solidarity Fund"));
  paragraphs.push_back(
      L("Başlamış Matris 4 saatini tamamlar; tür başına 24 saat bekleme. Kervan, Atölye ve Fonun "
        "üyelik/katılım şartları ayrıca geçerlidir.",
        "An activated Matrix completes its 4 hours; each type has a 24-hour cooldown. Convoy, "
        "Workshop and Fund membership/participation requirements also apply."));
  return paragraphs;
}

// Gives the reason a march can't be recalled, or nullopt when it can. Only "combat" and
// "returning" block it; a missing phase is read as an empty string and so leaves recall open. The
// fleet card uses the result both as the notice text and to disable the recall button.
std::optional<std::string> FrontierSideCards::RecallNotice(const Core::TestMarch& march, bool english) {
  const std::string phase = march.Phase.value_or("");
  if (phase == "combat")
    return std::string(english ? "Cannot recall before the battle resolves." : "Savaş sonuçlanmadan geri çağrılamaz.");
  if (phase == "returning")
    return std::string(english ? "The fleet is returning to the colony." : "Filo koloniye dönüyor.");
  return std::nullopt;
}

// Joins the entries in the order given, with the separator only between them. {"A", 50} and {"B",
// 7} give "A 50 · B 7", and an empty list gives an empty string.
std::string FrontierSideCards::CargoLine(const std::vector<std::pair<std::string, double>>& entries) {
  std::string line;
  for (const auto& [title, amount] : entries) {
    if (!line.empty()) line += " · ";
    line += title + " " + Engine::FormatNumber(amount, "N0");
  }
  return line;
}

// Decides which source the cards trust: when linked, stock can come from the home colony and the
// fleet card gives way to the linked missions view.
bool FrontierSideCards::LinkedColony() const { return context.SharedWorld().LinkSync().ColonyLinked(); }

void FrontierSideCards::ShowFrontierMenu() {
  screen.ClearWorldDetails();
  // The fleet card puts its action button in the footer, so every card clears the footer before
  // building its own content; otherwise that button could remain under an unrelated card.
  sheet.ClearCardFooter();
  screen.BeginFrontierCard(context.L("DÜNYA", "WORLD"), MenuHeight);
  RectTransform* rows = context.Sheets().Content();
  // Content is read after the card has begun, and without a content area there is nothing to
  // attach rows to.
  if (!rows) return;
  const FrontierHooks& hooks = context.HooksOf<FrontierHooks>();
  // Wraps an optional hook as a button action. An unset hook yields an empty action instead of a
  // call into an empty std::function, which would throw. The hook is copied when the menu is
  // drawn, so one assigned later is picked up the next time the menu opens.
  const auto slot = [this](const char* name, const std::function<void()>& hook) -> std::function<void()> {
    if (!hook) return {};
    return [this, name, hook] { context.Call(name, hook); };
  };
  struct Entry {
    const char* id;
    const char* tr;
    const char* en;
    std::function<void()> action;
  };
  std::vector<Entry> entries = {
      {"FrontierWebRules", "Birlik ağı ve Sinyal hakları", "Alliance network and Signal benefits",
       [this] { ShowFrontierRules(); }},
      {"HomeTestWorld", "Sunucu / savaş yönetimi", "Server / war management",
       slot("ShowHomePanel", hooks.ShowHomePanel)},
      {"FrontierStock", "Kaynaklar", "Resources", [this] { ShowFrontierStock(); }},
  };
  // The local save is the operator's, or the offline player's, to open from here.
  SharedWorldClient& client = context.SharedWorld();
  // The entry is left out only when a player is ready and admin is off; either admin mode or the
  // lack of a ready player brings it in.
  if (client.HomeAdminEnabled() || !client.HomePlayerReady())
    entries.push_back(
        {"FrontierLegacy", "Eski yerel kayıt", "Legacy local save", [this] { legacy.ShowLegacyWorldMap(); }});
  for (const Entry& entry : entries)
    UiBuilder::FixedHeight(
        screen.MapButton(*rows, entry.id, context.L(entry.tr, entry.en), entry.action, {}, 20).GetGameObject(),
        ButtonHeight);
}

void FrontierSideCards::ShowFrontierRules() {
  screen.ClearWorldDetails();
  sheet.ClearCardFooter();
  screen.BeginFrontierCard(context.L("BİRLİK AĞI", "ALLIANCE NETWORK"), RulesHeight);
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;
  for (const std::string& paragraph : RulesParagraphs(context.English())) sheet.Paragraph(paragraph);
  UiBuilder::FixedHeight(screen
                             .MapButton(
                                 *rows, "FrontierRulesBack", context.L("Haritaya dön", "Back to map"),
                                 [this] { screen.FrontierOverview(); }, {}, 20)
                             .GetGameObject(),
                         ButtonHeight);
}

void FrontierSideCards::ShowFrontierCoordinates() {
  screen.ClearWorldDetails();
  sheet.ClearCardFooter();
  screen.BeginFrontierCard(context.L("KOORDİNATA GİT", "GO TO COORDINATES"), CoordinatesHeight);
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;
  // Stays at (0, 0) when there is no atlas view, so the fields then open with 0 and 0.
  Engine::Vector2 centre{};
  if (const WorldAtlasGraphic* view = screen.AtlasView()) centre = view->Centre();
  RectTransform& row = UiBuilder::Create("Coordinates", *rows);
  UiBuilder::FixedHeight(row.GetGameObject(), FieldRowHeight);
  UiBuilder::HorizontalGroup(row.GetGameObject(), FieldSpacing, Engine::UI::RectOffset{});
  std::vector<Engine::Handle<Engine::UI::InputField>> fields;
  // The order matters: the button below reads fields[0] as X and fields[1] as Y.
  for (const auto& [name, value] : {std::pair{"X", FieldValue(centre.x)}, std::pair{"Y", FieldValue(centre.y)}}) {
    Engine::UI::Image& face = FrontierScreen::MapPanel(name, row);
    // Two equal halves of the row.
    auto* cell = face.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
    // Equal flexible width together with a zero minimum lets the layout group split the row
    // evenly, whatever text the cells contain.
    cell->SetFlexibleWidth(1);
    cell->SetMinWidth(0);
    Engine::UI::Text& shown = HudWidgets::Label(*face.GetRectTransform(), "Value", "", FieldFontSize, Ink);
    shown.SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
    UiBuilder::Stretch(*shown.GetRectTransform(), FieldInset);
    auto* field = face.GetGameObject().AddComponent<Engine::UI::InputField>();
    field->SetTargetGraphic(&face);
    field->SetContentType(Engine::UI::InputField::ContentType::IntegerNumber);
    field->SetCharacterLimit(CoordinateDigits);
    // The value is set without notification, and no listener is subscribed yet either, so the
    // label has to be filled by hand on the next line.
    field->SetTextWithoutNotify(std::to_string(value));
    shown.SetText(field->DisplayText());
    Engine::Handle<Engine::UI::Text> drawn = &shown;
    Engine::Handle<Engine::UI::InputField> owner = field;
    // Mirrors the field into its label on each edit. It goes through DisplayText rather than the
    // raw argument, and holds handles rather than pointers so that an edit arriving after either
    // widget is destroyed does nothing.
    field->OnValueChanged().Subscribe([drawn, owner](const std::string&) {
      if (Engine::UI::Text* text = drawn.Get())
        if (Engine::UI::InputField* input = owner.Get()) text->SetText(input->DisplayText());
    });
    fields.emplace_back(field);
  }
  Engine::UI::Text* message = sheet.Paragraph("X / Y · 0–999");
  Engine::Handle<Engine::UI::Text> shownMessage = message;
  // Taken after the card has begun, so it identifies this card. A click that arrives once the
  // details have moved on is dropped.
  const int32_t revision = screen.DetailsRevision();
  UiBuilder::FixedHeight(screen
                             .MapButton(
                                 *rows, "FrontierGo", context.L("Haritada göster", "Show on map"),
                                 [this, fields, shownMessage, revision] {
                                   if (revision != screen.DetailsRevision()) return;
                                   Engine::UI::InputField* x = fields[0].Get();
                                   Engine::UI::InputField* y = fields[1].Get();
                                   // A field whose widget is gone counts as invalid input, and so
                                   // ends in the same message as a bad number.
                                   const std::optional<std::pair<int, int>> at =
                                       x && y ? ParseCoordinates(x->Text(), y->Text()) : std::nullopt;
                                   if (!at) {
                                     // Bad input reuses the hint paragraph for the error and
                                     // leaves the card open, so the typed values can be corrected.
                                     Write(shownMessage.Get(), context.L("X ve Y, 0–999 arasında olmalı.",
                                                                         "X and Y must be between 0 and 999."));
                                     return;
                                   }
                                   // The overview is restored before the focus is set, and the
                                   // atlas view is looked up only afterwards, so the zoom lands on
                                   // the view that is current at that point. The parsed pair is a
                                   // local copy and does not depend on the input fields surviving
                                   // this call.
                                   screen.FrontierOverview();
                                   if (WorldAtlasGraphic* view = screen.AtlasView())
                                     view->Focus(static_cast<float>(at->first), static_cast<float>(at->second),
                                                 FrontierChromeRules::FocusZoom);
                                 },
                                 {}, 20)
                             .GetGameObject(),
                         ButtonHeight);
}

void FrontierSideCards::ShowFrontierStock() {
  screen.ClearWorldDetails();
  sheet.ClearCardFooter();
  screen.BeginFrontierCard(context.L("KAYNAKLAR", "RESOURCES"), StockHeight);
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;
  SharedWorldClient& client = context.SharedWorld();
  // Null here means the client's state holds no usable record for this colony, so the card offers
  // a connect button instead of amounts.
  const Core::TestColony* player = FrontierTargets::FrontierPlayer(StateOf(client), client.HomeColonyId());
  if (!player) {
    sheet.Paragraph(context.L("Depoyu görmek için dünyaya bağlan.", "Connect to the world to view storage."));
    const std::function<void()>& panel = context.HooksOf<FrontierHooks>().ShowHomePanel;
    std::function<void()> connect;
    // Looks the hook up again when clicked instead of keeping a copy. If no panel hook exists
    // while drawing, connect stays empty and the button gets no action.
    if (panel) connect = [this] { context.Call("ShowHomePanel", context.HooksOf<FrontierHooks>().ShowHomePanel); };
    UiBuilder::FixedHeight(
        screen.MapButton(*rows, "FrontierLogin", context.L("Bağlan", "Connect"), connect, {}, 20).GetGameObject(),
        ButtonHeight);
    return;
  }
  const bool linked = LinkedColony();
  const Session::GameSession* session = context.Session();
  const ColonyLink::ColonyWorldLink* link = session ? session->ColonyLink() : nullptr;
  std::vector<std::pair<std::string, double>> amounts;
  // The link's captured resources are used only if the colony is linked and the session has a link
  // object; in every other case the amounts come from the world's own record of the player.
  if (linked && link) {
    for (const auto& [id, amount] : link->Capture(nullptr, nullptr).Resources) amounts.emplace_back(id, amount);
  } else {
    for (const auto& [id, amount] : player->Resources) amounts.emplace_back(id, amount);
  }
  // Puts two resources on each row. Five resources give rows at i = 0, 2 and 4, named WorldStock0,
  // WorldStock2 and WorldStock4, and the last row has a single card. No resources means no rows.
  for (size_t i = 0; i < amounts.size(); i += 2) {
    std::vector<std::string> labels = {context.ResourceTitle(amounts[i].first)};
    std::vector<std::string> values = {Engine::FormatNumber(amounts[i].second, "N0")};
    if (i + 1 < amounts.size()) {
      labels.push_back(context.ResourceTitle(amounts[i + 1].first));
      values.push_back(Engine::FormatNumber(amounts[i + 1].second, "N0"));
    }
    sheet.StatCards("WorldStock" + std::to_string(i), labels, values);
  }
  sheet.Notice(linked ? context.L("Ana koloni stoğun. Toplanan kaynaklar filo döndüğünde buraya eklenir.",
                                  "Your home colony stock. Gathered resources arrive here when the fleet returns.")
                      : context.L("Dünya bağlantısı hazırlanıyor.", "Connecting to the world."));
  // Lists cargo the link still reports as unloaded. Both an absent and an empty list leave the
  // notice out, so the prefix never appears with nothing after it.
  if (linked && link && link->State().Unloaded && !link->State().Unloaded->empty()) {
    std::vector<std::pair<std::string, double>> waiting;
    for (const auto& [id, amount] : *link->State().Unloaded) waiting.emplace_back(context.ResourceTitle(id), amount);
    sheet.Notice(context.L("Depoda yer bekleyen yük: ", "Cargo waiting for storage space: ") + CargoLine(waiting));
  }
}

void FrontierSideCards::ShowFrontierFleet() {
  // A linked colony's fleet is shown by the missions view, so this returns before touching the
  // current card. The live refresh repeats the check in case the link comes up while this card is
  // open.
  if (LinkedColony()) {
    context.Call("ShowLinkedMissions", context.HooksOf<FrontierHooks>().ShowLinkedMissions, std::string());
    return;
  }
  const bool english = context.English();
  screen.ClearWorldDetails();
  sheet.ClearCardFooter();
  screen.BeginFrontierCard(context.L("DÜNYA FİLOSU", "WORLD FLEET"), FleetHeight);
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;
  SharedWorldClient& client = context.SharedWorld();
  const Core::TestColony* player = FrontierTargets::FrontierPlayer(StateOf(client), client.HomeColonyId());
  if (!player) {
    FleetWaiting();
    return;
  }
  // Copied, so the title, target, recall notice and opening phase below all describe the same
  // march.
  const std::optional<Core::TestMarch> march = player->March;
  // Shows the ships that are away if the march lists any, otherwise those ready at home. Both
  // choices are existing maps, so the reference copies nothing, but it is valid only as long as
  // the march copy and the player record.
  const Engine::Json::InsertionOrderedMap<int32_t>& ships =
      march && !march->Units.empty() ? march->Units : player->Ready;
  std::string title = context.L("Göreve hazır", "Ready for a mission");
  std::string subtitle = context.L("Kaynak veya yaratık seç.", "Select a resource or creature.");
  if (march) {
    title = FrontierTargets::HomeMission(&*march, english);
    subtitle = "X: " + std::to_string(march->X) + "   Y: " + std::to_string(march->Y);
  }
  sheet.HeroCard("FleetHero", title, subtitle, Engine::NoTexture, "fleet", 98);
  for (const auto& [unit, count] : ships) {
    // Unit types with a zero count can stay in the map; they get no card.
    if (count <= 0) continue;
    Engine::UI::Image* card = sheet.InfoCard("FleetShip_" + unit, ShipCardHeight);
    if (!card) continue;
    RectTransform& rect = *card->GetRectTransform();
    Engine::UI::Text& name = HudWidgets::Label(rect, "Title", units.UnitTitle(unit), 15, Ink);
    name.SetAlignment(Engine::UI::TextAnchor::MiddleLeft);
    UiBuilder::Stretch(*name.GetRectTransform(), 12);
    Engine::UI::Text& amount =
        HudWidgets::Label(rect, "Count", Engine::FormatNumber(static_cast<double>(count), "N0"), 20, Gold);
    amount.SetAlignment(Engine::UI::TextAnchor::MiddleRight);
    UiBuilder::Stretch(*amount.GetRectTransform(), 12);
  }
  // The dashes are placeholders that the first live() call at the end of this function replaces.
  const std::vector<Engine::UI::Text*> stats = sheet.StatCards(
      "MarchStats", {context.L("Kalan süre", "Time remaining"), context.L("Toplanan yük", "Gathered cargo")},
      {"—", "—"});
  const FrontierHooks& hooks = context.HooksOf<FrontierHooks>();
  if (march) {
    // The target is captured as plain numbers, so the button keeps working from what the card
    // showed even if the client's state is replaced.
    const float x = static_cast<float>(march->X);
    const float y = static_cast<float>(march->Y);
    UiBuilder::FixedHeight(
        screen
            .MapButton(
                *rows, "FrontierFleetTarget", context.L("Hedefi haritada göster", "Show target on map"),
                [this, x, y] {
                  screen.FrontierOverview();
                  if (WorldAtlasGraphic* view = screen.AtlasView()) view->Focus(x, y, TargetZoom);
                },
                {}, 20)
            .GetGameObject(),
        ButtonHeight);
    const std::optional<std::string> notice = RecallNotice(*march, english);
    if (notice) sheet.Notice(*notice);
    const int32_t revision = screen.DetailsRevision();
    Engine::UI::Button* recall =
        sheet.CardFooter("FrontierRecall", context.L("FİLOYU GERİ ÇAĞIR", "RECALL FLEET"), [this, revision] {
          // Checked again at click time because the button's enabled state was fixed when the card
          // was drawn, and another home request may have started since. The revision test drops
          // clicks that belong to an earlier card.
          if (revision != screen.DetailsRevision() || context.Busy().homeBusy) return;
          // The completion callback refreshes the map markers first and then rebuilds the card,
          // which reads the march afresh and so picks up a changed phase and button state.
          context.StartRoutine(context.SharedWorld().HomeRequest("recall", std::nullopt, [this] {
            screen.RefreshFrontierLiveMarkers();
            ShowFrontierFleet();
          }));
        });
    if (recall) recall->SetInteractable(!context.Busy().homeBusy && !notice);
  } else {
    std::function<void()> find;
    if (hooks.ShowFrontierSearch)
      find = [this] { context.Call("ShowFrontierSearch", context.HooksOf<FrontierHooks>().ShowFrontierSearch); };
    Engine::UI::Button* button = sheet.CardFooter("FrontierFleetFind", context.L("HEDEF BUL", "FIND TARGET"), find);
    // Without a search hook there is nothing to run, so the button stays visible but disabled.
    if (button && !find) button->SetInteractable(false);
  }

  // Both handles stay null unless exactly two stat texts came back, and the refresh below returns
  // at once when the first is null.
  Engine::Handle<Engine::UI::Text> remaining = stats.size() == 2 ? stats[0] : nullptr;
  Engine::Handle<Engine::UI::Text> cargo = stats.size() == 2 ? stats[1] : nullptr;
  // These two values record which march the card was laid out for. The refresh compares them with
  // current state to tell a change of figures from a change that needs a new layout.
  const bool hadMarch = march.has_value();
  const std::string openedPhase = march ? march->Phase.value_or("") : std::string();
  const int32_t revision = screen.DetailsRevision();
  // Runs on each refresh of the details. It first makes sure this card is still the one shown,
  // then either hands over to another view or rewrites the two figures in place and polls the
  // frontier.
  std::function<void()> live = [this, remaining, cargo, hadMarch, openedPhase, revision] {
    if (revision != screen.DetailsRevision() || !remaining.Get()) return;
    if (LinkedColony()) {
      context.Call("ShowLinkedMissions", context.HooksOf<FrontierHooks>().ShowLinkedMissions, std::string());
      return;
    }
    SharedWorldClient& shared = context.SharedWorld();
    const Core::TestColony* now = FrontierTargets::FrontierPlayer(StateOf(shared), shared.HomeColonyId());
    const Core::TestMarch* going = now && now->March ? &*now->March : nullptr;
    // A march that starts, ends or changes phase alters the title, ship list, notice and footer
    // button, so the whole card is rebuilt. The early return matters because the rebuild replaces
    // the texts this callback writes to.
    if ((going != nullptr) != hadMarch || (going && going->Phase.value_or("") != openedPhase) || (!now && hadMarch)) {
      ShowFrontierFleet();
      return;
    }
    // Clamped at zero for a march whose NextAt has passed before new state arrives: with NextAt
    // 130 and a current time of 135, it shows a zero duration rather than -5.
    Write(remaining.Get(),
          going ? UiFormat::Duration(std::max<int64_t>(0, going->NextAt - Now(shared))) : context.L("Hazır", "Ready"));
    Write(cargo.Get(), Engine::FormatNumber(static_cast<double>(going ? going->Cargo : 0), "N0"));
    screen.PollFrontier();
  };
  // Registered before the direct call, so if that first run switches to another view, the view's
  // own refresh callback is installed last and is not overwritten by this one.
  context.Sheets().SetRefreshDetails(live);
  live();
}

// Fills the fleet card while no player record exists, then watches for one to arrive. It adds to
// the current content without starting a card, so ShowFrontierFleet must already have begun one.
void FrontierSideCards::FleetWaiting() {
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;
  sheet.Paragraph(context.L("Filonu görmek için dünyaya bağlan.", "Connect to the world to view your fleet."));
  std::function<void()> connect;
  if (context.HooksOf<FrontierHooks>().ShowHomePanel)
    connect = [this] { context.Call("ShowHomePanel", context.HooksOf<FrontierHooks>().ShowHomePanel); };
  UiBuilder::FixedHeight(
      screen.MapButton(*rows, "FrontierLogin", context.L("Bağlan", "Connect"), connect, {}, 20).GetGameObject(),
      ButtonHeight);

  // Who the card waits for; the token stands in as the credential generation, never itself.
  struct Waiting {
    ScreenIdentity identity;
    int32_t revision = 0;
    std::string colonyId;
    std::optional<std::string> url;
    std::string profile;
    // Set when the card opened before a real colony id was known, which permits one later change
    // of id: to the player's own.
    bool ownColony = false;
  };
  SharedWorldClient& client = context.SharedWorld();
  // Shared ownership keeps the snapshot alive inside the stored refresh callback after this
  // function returns, and copies of the callback refer to the same snapshot.
  auto waiting = std::make_shared<Waiting>();
  // The identity is tied to the sheet's scope when there is one and otherwise captured from the
  // context alone.
  if (const SheetScope* scope = context.Sheets().Scope())
    waiting->identity = ScreenIdentity::Capture(context, *scope);
  else
    waiting->identity = ScreenIdentity::Capture(context);
  waiting->revision = screen.DetailsRevision();
  waiting->colonyId = client.HomeColonyId();
  waiting->url = client.HomePlayerUrl();
  const Session::GameSession* session = context.Session();
  if (const ColonyLink::ColonyWorldLink* link = session ? session->ColonyLink() : nullptr)
    waiting->profile = link->State().Profile;
  // Needs three things at once: no home state yet, a colony id that is empty or the default, and a
  // known player id. Without the last, an empty colony id could later match an empty player id.
  waiting->ownColony = !client.HomeState() &&
                       (waiting->colonyId.empty() || waiting->colonyId == SharedWorldClient::DefaultColonyId) &&
                       !waiting->identity.playerId.empty();
  context.Sheets().SetRefreshDetails([this, waiting] {
    SharedWorldClient& shared = context.SharedWorld();
    // If the card, the fullscreen view, the identity or the server address has changed, the
    // refresh does nothing, so data for one player can't fill a card opened for another.
    if (waiting->revision != screen.DetailsRevision() || !screen.FrontierFullscreen() ||
        !waiting->identity.Current(context) || shared.HomePlayerUrl() != waiting->url)
      return;
    const Session::GameSession* now = context.Session();
    const ColonyLink::ColonyWorldLink* link = now ? now->ColonyLink() : nullptr;
    // No link is compared as an empty profile, matching how it was captured. A link that appears
    // later with a named profile therefore counts as a change.
    if ((link ? link->State().Profile : std::string()) != waiting->profile) return;
    const std::string& colony = shared.HomeColonyId();
    // Example: opened with an empty id for player "p7", the card accepts a colony id of "p7" once
    // it arrives, but "p9" matches neither side and is ignored.
    const bool sameColony = colony == waiting->colonyId || (waiting->ownColony && colony == waiting->identity.playerId);
    if (!sameColony) return;
    // Once the record exists, the full fleet card replaces this one. Until then each refresh ends
    // in a poll, which keeps the wait going.
    if (FrontierTargets::FrontierPlayer(StateOf(shared), colony)) {
      ShowFrontierFleet();
      return;
    }
    screen.PollFrontier();
  });
}

}  // namespace QuarnHalvane::UI
