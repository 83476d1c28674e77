/*
 * Answers a tap on one of the colony's service sites by opening what belongs to it. The
 * constructor installs the route hook, and OpenServiceSite either passes the tap on to another
 * screen's hook or draws a sheet here: links for logistics, resource cards for the shelter and the
 * warehouse. Both store sheets share one build path; the cards are made with empty labels, which a
 * Drawing kept by the sheet's scope remembers, and Refresh writes the figures into them from the
 * session. A sheet's callbacks go through the scope's guard.
 */
#include "ui/screens/colony/service_sites.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "colony_attacks/protected_reserve.h"
#include "core/colony_hud_theme.h"
#include "core/colony_service_site.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "economy/production/production_buffer.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/menu_hooks.h"
#include "ui/hud/hooks/sheet_host_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/asset_pictures.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;

namespace {

// A resource card: its picture in a band 42 wide at the left, its value lines beside it.
constexpr UiPlacement ResourceIcon{{0, 0}, {0, 1}, {12, 12}, {54, -12}};
// The 42 is the width of the picture's band, 54 - 12, so the two placements have to change
// together.
constexpr UiPlacement ResourceSymbolBand = UiPlacement::Middle({}, 42);
// The left inset of 64 starts the text 10 past the band's right edge at 54.
constexpr UiPlacement ResourceValue = UiPlacement::Fill({64, 6, 8, 6});

}  // namespace

// One drawing of the shelter or the warehouse: each resource's value label.
struct ServiceSites::Drawing {
  bool shelter = false;
  // Resource id and label, in drawing order. The label is held through a handle because it belongs
  // to the sheet's objects; Refresh skips an entry whose handle gives null.
  std::vector<std::pair<std::string, Engine::Handle<Engine::UI::Text>>> values;
};

ServiceSites::ServiceSites(HudContext& context, SheetWidgets& sheet) : context(context), sheet(sheet) {
  // The hook captures `this`, so this object has to live for as long as the hook can be called.
  context.HooksOf<BuildingRouteHooks>().OpenServiceSite = [this](const std::string& id) { return OpenServiceSite(id); };
}

// The result says whether the id is a service site, not whether something opened: a known site
// whose screen has not joined still gives true, and only an unknown id gives false.
bool ServiceSites::OpenServiceSite(const std::string& id) {
  if (!Core::ColonyServiceSite::Contains(id)) return false;
  MenuHooks& hooks = context.HooksOf<MenuHooks>();
  if (id == "CaptainHall") {
    context.Call("OpenCaptainHall", hooks.OpenCaptainHall);
  } else if (id == "Arena") {
    // The arena is a panel of its own over the colony; until it joins, the tap leaves the
    // player where they are.
    if (hooks.OpenArena) {
      // Closed only once the hook is known to exist; otherwise the player would lose the open
      // sheet and get nothing in its place.
      context.Sheets().CloseSheet();
      context.Call("OpenArena", hooks.OpenArena, std::function<void()>());
    }
  } else if (id == "LogisticsCenter") {
    OpenLogistics();
  } else {
    // Takes every remaining id that Contains accepts. Only "Shelter" gets the protected amounts;
    // anything else is drawn as the warehouse, title included, so a new kind of site needs a
    // branch of its own above.
    OpenStores(id == "Shelter");
  }
  return true;
}

void ServiceSites::OpenLogistics() {
  SheetScope* scope =
      context.Sheets().OpenSheet(std::string(Core::ColonyServiceSite::Title("LogisticsCenter", context.English())));
  if (!scope) return;
  sheet.Paragraph(context.L("Sevkiyat ve sivil filo", "Transport and civilian fleet"));
  // The button actions outlive this call, so they copy this pointer and capture none of the locals
  // by reference.
  HudContext* shared = &context;
  // Capturing by reference is fine for `add` itself, which is used only inside this method. A
  // destination that has not joined keeps its button but disabled, so the list looks the same
  // either way.
  const auto add = [&](const char* name, const std::string& title, bool joined, std::function<void()> action) {
    Engine::UI::Button* button = sheet.ActionButton(name, title, scope->Guard(std::move(action)));
    if (button && !joined) button->SetInteractable(false);
  };
  // Whether a destination has joined is read here, once per drawing: a hook set later enables its
  // button only when the sheet is opened again. The action itself reads the hook at the moment of
  // the press.
  const BuildingRouteHooks& routes = context.HooksOf<BuildingRouteHooks>();
  const BuildingHooks& buildings = context.HooksOf<BuildingHooks>();
  const SheetHostHooks& host = context.HooksOf<SheetHostHooks>();
  add("LogisticsFleets", context.L("Filolar ve görevler", "Fleets and missions"), static_cast<bool>(routes.OpenFleets),
      [shared] { shared->Call("OpenFleets", shared->HooksOf<BuildingRouteHooks>().OpenFleets); });
  add("LogisticsShipyard", context.L("Sivil Tersane · Hauler üretimi", "Civilian Shipyard · Hauler production"),
      static_cast<bool>(buildings.OpenBuildingType), [shared] {
        shared->Call("OpenBuildingType", shared->HooksOf<BuildingHooks>().OpenBuildingType,
                     std::string("CivilianShipyard"));
      });
  add("LogisticsWorld", context.L("Dünya haritası", "World map"), static_cast<bool>(host.OpenWorld),
      [shared] { shared->Call("OpenWorld", shared->HooksOf<SheetHostHooks>().OpenWorld); });
  sheet.Paragraph(context.L("Lojistik Merkezi'nin ayrı seviye bonusları henüz etkin değil.",
                            "Separate Logistics Center level bonuses are not active yet."));
}

void ServiceSites::OpenStores(bool shelter) {
  SheetScope* scope = context.Sheets().OpenSheet(
      std::string(Core::ColonyServiceSite::Title(shelter ? "Shelter" : "Warehouse", context.English())));
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  // The sheet is already open at this point, so without a session or a database the player sees
  // the title with no rows under it.
  if (!scope || !scope->Rows() || !database) return;
  // The scope keeps the drawing, and the refresh below holds it only weakly. A strong reference in
  // that callback, which is itself handed to the scope, could keep the drawing alive beyond its
  // sheet.
  const std::shared_ptr<Drawing> drawing = scope->Keep<Drawing>();
  drawing->shelter = shelter;
  sheet.Paragraph(shelter ? context.L("Mevcut korunan kaynaklar", "Currently protected resources")
                          : context.L("Koloni stokları", "Colony stockpiles"));
  // An id the database does not know gets no card and no entry in the drawing, so Refresh never
  // meets it.
  for (std::string_view id : Resources)
    if (const Core::ResourceDefinition* resource = database->GetResource(id))
      drawing->values.emplace_back(std::string(id), &ResourceCard(*scope->Rows(), id, *resource));
  sheet.Paragraph(
      shelter ? context.L("Kaynak Koruma araştırması mevcut koruma tabanını en çok %20 artırır. Depo ve tampon "
                          "birlikte, yalnız bir kez korunur. Sığınağın ayrı seviye bonusları henüz etkin değil.",
                          "Resource Protection increases the existing reserve by up to 20%. Warehouse and buffer "
                          "share one protected floor. Separate shelter level bonuses are not active yet.")
              : context.L("Depo dolunca üretim tampona gider; yer açılınca otomatik aktarılır. İkisi de doluysa "
                          "üretim bekler. Tampon yağmaya dahildir. Ambarın ayrı seviye bonusları henüz etkin değil.",
                          "Production waits in the buffer when the warehouse is full and transfers automatically as "
                          "space opens. Both full: production waits. Buffer stock can be raided. Separate warehouse "
                          "level bonuses are not active yet."));
  const std::function<void()> refresh = scope->Guard([this, weak = std::weak_ptr<const Drawing>(drawing)] {
    if (const std::shared_ptr<const Drawing> live = weak.lock()) Refresh(*live);
  });
  // Registered for later refreshes and then run once at once, because the cards are created with
  // empty labels and would stay blank until the next refresh.
  scope->SetRefresh(refresh);
  refresh();
}

// Uses the session and its database without testing them; OpenStores has checked both before it
// draws a card. The returned label is still empty, and the caller must store it for Refresh to
// fill.
Engine::UI::Text& ServiceSites::ResourceCard(RectTransform& rows, std::string_view id,
                                             const Core::ResourceDefinition& resource) const {
  Engine::UI::Image& card = HudWidgets::SheetCard("ServiceResource:" + std::string(id), rows, ResourceCardHeight);
  RectTransform& rect = *card.GetRectTransform();
  RectTransform& iconRect = UiBuilder::Create("ResourceIcon", rect);
  ResourceIcon.ApplyTo(iconRect);
  const Core::ColonyHudTheme* theme = context.Session()->Database()->ColonyHudTheme();
  // The picture is looked for in order: the HUD theme's, then the resource's own icon, and failing
  // both a drawn symbol. A missing picture therefore never leaves the card's left side empty.
  std::shared_ptr<const Engine::Sprite> picture = theme ? theme->Get(id) : nullptr;
  if (!picture && !resource.icon.empty()) picture = AssetPictures::Load(resource.icon);
  if (picture) {
    auto* image = iconRect.GetGameObject().AddComponent<Engine::UI::Image>();
    image->SetSprite(std::move(picture));
    image->SetPreserveAspect(true);
    // The picture takes no pointer hits, so it cannot catch a touch meant for what lies beneath
    // it.
    image->SetRaycastTarget(false);
  } else {
    // The drawn symbol keeps its own square shape in the middle of the picture's place.
    RectTransform& drawn = UiBuilder::Create("ResourceSymbol", iconRect);
    ResourceSymbolBand.ApplyTo(drawn);
    auto* symbol = drawn.GetGameObject().AddComponent<ResourceSymbol>();
    // The id alone decides between the symbol's two forms: "Water" gets one, every other resource
    // the other.
    symbol->SetWater(id == "Water");
    symbol->SetColor(SymbolColour);
    symbol->SetRaycastTarget(false);
  }
  Engine::UI::Text& value = HudWidgets::Label(rect, "ResourceValue", "", 15, {1, 1, 1, 1});
  value.SetAlignment(Engine::UI::TextAnchor::MiddleLeft);
  ResourceValue.ApplyTo(*value.GetRectTransform());
  return value;
}

// Builds three lines: the title, stock / capacity, and buffer / buffer capacity. Whatever is
// missing counts as 0 instead of failing, so without a session all four figures are 0 and the
// title still shows.
std::string ServiceSites::WarehouseLine(std::string_view resourceId) const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  const Core::ResourceDefinition* resource = database ? database->GetResource(resourceId) : nullptr;
  const Economy::ResourceInventory* inventory = session ? session->Inventory() : nullptr;
  const Economy::ProductionSystem* production = session ? session->ProductionSystem() : nullptr;
  // Both pointers are tested each time, since the inventory or the production system may be absent
  // independently of the resource.
  const double stock = inventory && resource ? inventory->Get(resource) : 0.0;
  const double capacity = inventory && resource ? inventory->GetCapacity(resource) : 0.0;
  const double buffered = production && resource ? production->Buffer().Get(resource) : 0.0;
  const double bufferCapacity = production && resource ? production->Buffer().Capacity(resource) : 0.0;
  return context.ResourceTitle(resourceId) + "\n" + HudContext::Compact(stock) + " / " + HudContext::Compact(capacity) +
         "\n" + context.L("Tampon: ", "Buffer: ") + HudContext::Compact(buffered) + " / " +
         HudContext::Compact(bufferCapacity);
}

// Only rewrites the labels of an existing drawing and never adds or removes a card. Without a
// session it returns early and the last figures stay.
void ServiceSites::Refresh(const Drawing& drawing) const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  if (!session) return;
  if (drawing.shelter) {
    // Computed anew for each refresh, once for every card.
    const ColonyAttacks::ProtectedReserve reserve = session->ProtectedReserve();
    for (const auto& [id, handle] : drawing.values)
      if (Engine::UI::Text* text = handle.Get())
        text->SetText(context.ResourceTitle(id) + "\n" + HudContext::Compact(reserve.ProtectedAmount(id)) +
                      context.L(" korunan", " protected"));
    return;
  }
  // WarehouseLine looks up stock and buffer anew for each label, so nothing is carried over from
  // an earlier refresh.
  for (const auto& [id, handle] : drawing.values)
    if (Engine::UI::Text* text = handle.Get()) text->SetText(WarehouseLine(id));
}

}  // namespace QuarnHalvane::UI
