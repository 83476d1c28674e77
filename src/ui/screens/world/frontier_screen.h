#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "ui/hud/host/hud_feature.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/screens/world/frontier_failure_record_208.h"
#include "ui/screens/world/world_atlas_graphic.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

class HudContext;
struct FrontierMarkerSource;
class HudWidgets;
class SheetWidgets;
class LegacyWorldMap;
class QuarnWindowHelp;

// The full-screen map of the shared world: the HUD's modal "FrontierScreen" with the map view,
// its chrome (resources, readout, MAP, connection line, fleet, search, my location, info,
// drawer handle, chat, navigation) and the target card at the bottom. It reads the HUD's
// shared-world document, polls it on the engine's real-time clock, badges failures to the
// identity that saw them and routes a tapped marker to its card. Without a server session the
// world button keeps opening the local map.
class FrontierScreen final : public HudFeature {
 public:
  FrontierScreen(HudContext& context, HudWidgets& widgets, SheetWidgets& sheet, LegacyWorldMap& legacy);
  FrontierScreen(const FrontierScreen&) = delete;
  FrontierScreen& operator=(const FrontierScreen&) = delete;

  static constexpr const char* ModalName = "FrontierScreen";
  static constexpr float CardDefaultHeight = 284;

  // Opens the frontier when signed in (or in operator mode), else the local map.
  void ShowWorldMap();
  // The modal object exists and is this screen.
  bool FrontierFullscreen() const;
  WorldAtlasGraphic* AtlasView() const;
  Engine::GameObject* FrontierCard() const { return frontierCard.Get(); }

  // Redraws the chrome's texts, each written only when it changed; also the initial focus.
  void RefreshFrontierChrome();
  void RefreshFrontierCoordinates();
  // Rebuilds the live markers, then the chrome and the open card's live refresh.
  void RefreshFrontierLiveMarkers();
  // Starts a shared-world poll when one is due.
  void PollFrontier();
  // The large mini-map in the card (the MAP button); a tap on it goes there.
  void ShowFrontierAtlas();
  // Closes the card and returns to the plain map.
  void FrontierOverview();
  bool FrontierExpiryRefreshDue208() const;
  bool InputBlocked() const;
  std::string RecordFrontierFailure208(const std::string& message, FrontierFailure208 kind);
  FrontierFailureContext208 CurrentFailureContext() const;
  std::string FrontierFailureBadge208() const;

  // The card protocol every card of the screen follows.
  void ClearWorldDetails();
  void BeginFrontierCard(const std::optional<std::string>& title, float height);
  void SetFrontierBack(std::function<void()> action);
  void SelectFrontierTarget(const WorldAtlasGraphic::MarkerRef& marker);
  int32_t DetailsRevision() const { return frontierDetailsRevision; }
  // The map layers card: which markers show, and the sector and close views.
  void ShowFrontierLayers();
  // Looks at the first marker of the kind and id on whichever map is open, at zoom 6 with every
  // layer shown, and opens what a tap on it opens; nothing when there is none.
  void FocusWorld(const std::string& kind, int32_t id);
  // The player's colony, freshly marked; without one the home panel.
  void FocusFrontierPlayer();

  // The chrome's button: a panel with a tinting button, a caption and an optional symbol.
  Engine::UI::Button& MapButton(Engine::UI::RectTransform& parent, const std::string& id, const std::string& title,
                                const std::function<void()>& action, const std::string& symbol, float iconSize);
  static Engine::UI::Image& MapPanel(const std::string& name, Engine::UI::RectTransform& parent,
                                     std::optional<Engine::Color> tint = std::nullopt);

  double BoundaryPollAt() const { return frontierBoundaryPollAt208; }
  // The linked mission list's boundary poll moves the same mark, so the two never poll together.
  void SetBoundaryPollAt(double value) { frontierBoundaryPollAt208 = value; }
  const WorldAtlasGraphic::MarkerRef& MapSelection() const { return mapSelection; }

 private:
  void OpenFrontierScreen();
  void BuildFrontierChrome();
  void BuildCard(Engine::UI::RectTransform& chrome);
  void BuildFrontierDrawerHandle(Engine::UI::RectTransform& chrome);
  Engine::Rect FrontierNavigationRect() const;
  FrontierMarkerSource MarkerSource() const;
  bool ServerSession() const;
  void FocusPlayerOr(Engine::Vector2 fallback);
  void SettlementSiteCard(const std::string& siteId);
  Engine::UI::RectTransform* Chrome() const;
  static void Write(Engine::UI::Text* text, const std::string& value);

  HudContext& context;
  HudWidgets& widgets;
  SheetWidgets& sheet;
  LegacyWorldMap& legacy;
  FrontierFailureRecord208 failure;
  Engine::Handle<Engine::GameObject> modalObject;
  SheetTicket modalTicket;
  Engine::Handle<WorldAtlasGraphic> atlasView;
  Engine::Handle<Engine::GameObject> frontierChrome;
  Engine::Handle<Engine::GameObject> frontierCard;
  Engine::Handle<Engine::UI::RectTransform> cardContent;
  Engine::Handle<Engine::UI::Text> frontierCardTitle;
  Engine::Handle<QuarnWindowHelp> cardHelp;
  Engine::Handle<Engine::UI::Text> frontierCoordinates;
  Engine::Handle<Engine::GameObject> frontierMiniMap;
  Engine::Handle<Engine::UI::Text> frontierNetwork;
  Engine::Handle<Engine::UI::Text> frontierOwner;
  Engine::Handle<Engine::UI::Text> frontierMarch;
  std::array<Engine::Handle<Engine::UI::Text>, 4> frontierBalances;
  Engine::Handle<Engine::UI::Text> chatChannel;
  Engine::Handle<Engine::UI::Text> chatPreview;
  WorldAtlasGraphic::MarkerRef mapSelection;
  bool frontierInitialFocus = false;
  double frontierBoundaryPollAt208 = 0;
  int32_t frontierDetailsRevision = 0;
};

}  // namespace QuarnHalvane::UI
