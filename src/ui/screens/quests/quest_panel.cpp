/*
 * Draws the arena task sheet on a canvas of its own and fills the HUD hook that opens it. The hook
 * leads to Show, which finds the QuestPanel in the scene or creates it and passes the session to
 * Open. Open first closes what is showing, then builds cover, sheet, header and two task labels,
 * asking the quest service once for the state they print. The root handle and the scope belong
 * together: Open sets both and Close clears both.
 */
#include "ui/screens/quests/quest_panel.h"

#include <string>
#include <utility>

#include "arena/arena_rules.h"
#include "captains/captain_acquisition.h"
#include "captains/captain_names.h"
#include "core/captain_definition.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/arena_remote_view.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "quests/quest_service.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/quest_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::UI::RectTransform;

constexpr Engine::Color SheetColour{0.06f, 0.08f, 0.12f, 1};
constexpr Engine::Color White{1, 1, 1, 1};
// Over the whole screen, 30 in from the sides and 50 from the top and the bottom.
constexpr UiPlacement SheetPlace{{0, 0}, {1, 1}, {30, 50}, {-30, -50}};

// The day of the server's clock while a server view exists, else of the game clock.
int64_t PanelDay(const Session::GameSession& session) {
  // A remote client without a view falls through to the game clock, and a session without a clock
  // counts as time 0.
  const Server::ArenaRemoteClient* remote = session.Remote();
  const Core::ArenaRemoteView* view = remote != nullptr ? remote->View() : nullptr;
  if (view != nullptr) return Arena::ArenaRules::Day(view->ServerTime);
  return Arena::ArenaRules::Day(session.Clock() != nullptr ? session.Clock()->Now() : 0);
}

// Without a database or a captain entry, Card gets an empty display name beside the id.
std::string PreparationCaptain(const Session::GameSession& session) {
  const char* id = Captains::CaptainAcquisition::CommandCentreCaptain;
  const Core::GameDatabase* database = session.Database();
  const Core::CaptainDefinition* captain = database != nullptr ? database->GetCaptain(id) : nullptr;
  return Captains::CaptainNames::Card(id, captain != nullptr ? captain->DisplayName() : std::string());
}

// The height is the caller's and is not measured from the text, so a longer text needs a larger
// number at the call.
void TaskLabel(RectTransform& parent, const char* name, int size, float height, const std::string& text) {
  Engine::UI::Text& label =
      UiBuilder::Label(name, parent, size, White, Engine::FontStyle::Normal, Engine::UI::TextAnchor::UpperLeft);
  label.SetText(text);
  UiBuilder::FixedHeight(label.GetGameObject(), height);
}

// Fills the HUD's slot; the panel itself lives beside the HUD.
class QuestPanelLauncher final : public HudFeature {
 public:
  // The hook asks for the session when it is called, not when it is set; with no session the call
  // does nothing.
  explicit QuestPanelLauncher(HudContext& context) {
    context.HooksOf<QuestHooks>().ShowQuestPanel = [&context] {
      if (Session::GameSession* session = context.Session()) QuestPanel::Show(*session);
    };
  }
};

}  // namespace

std::unique_ptr<HudFeature> MakeQuestPanelLauncher(ColonyHud& hud) {
  return std::make_unique<QuestPanelLauncher>(hud.Context());
}

QuestPanel::~QuestPanel() = default;

QuestPanel& QuestPanel::Show(Session::GameSession& session) {
  QuestPanel* panel = Engine::FindFirstObjectByType<QuestPanel>();
  // Reached only when the scene has no panel, so repeated calls share one object.
  if (panel == nullptr) panel = Engine::GameObject::Create(ObjectName)->AddComponent<QuestPanel>();
  panel->Open(session);
  return *panel;
}

void QuestPanel::Open(Session::GameSession& session) {
  // Makes Open repeatable: the former root and scope go before new ones are stored, so two sheets
  // never stand on top of each other.
  Close();
  Engine::GameObject& root = *Engine::GameObject::Create(RootName, &GetGameObject());
  RectTransform& rootRect = RectTransform::Require(root);
  auto* canvas = root.AddComponent<Engine::UI::Canvas>();
  // The sorting order set next is meant for this canvas alone, apart from the canvases around it.
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(SortingOrder);
  auto* scaler = root.AddComponent<Engine::UI::CanvasScaler>();
  scaler->SetReferenceResolution({1080, 1920});
  scaler->SetMatchWidthOrHeight(0.5f);
  // Catches touches over the whole screen, so the HUD below takes none.
  Engine::UI::Image& cover = UiBuilder::Panel("Cover", rootRect, {0, 0, 0, 0.55f});
  UiBuilder::Stretch(*cover.GetRectTransform(), 0);
  // From here on Close can find the root and Sheet() returns it.
  sheet = &root;

  Engine::UI::Image& panel = UiBuilder::Panel("Sheet", rootRect, SheetColour);
  RectTransform& sheetRect = *panel.GetRectTransform();
  SheetPlace.ApplyTo(sheetRect);
  UiBuilder::VerticalGroup(panel.GetGameObject(), 24, {30, 30, 30, 30});
  scope = std::make_unique<SheetScope>(root, sheetRect);

  // One guarded callback serves both close arguments of the header.
  const auto close = scope->Guard([this] { Close(); });
  UiBuilder::WindowHeader(sheetRect, "Görevler", close, close, CloseId);

  const int64_t day = PanelDay(session);
  const Quests::QuestService* quests = session.Quests();
  // Without a quest service both flags stay false, and the labels show the unfinished wording.
  const bool participated = quests != nullptr && quests->ArenaDailyComplete(day);
  const bool prepared = quests != nullptr && quests->ArenaPreparationComplete();
  TaskLabel(sheetRect, "ArenaParticipation", 32, 360,
            std::string("Arena katılımı · ") + (participated ? "Tamamlandı" : "0 / 1") +
                "\nGerçek dereceli maç veya haklı yedek mücadele. Ücretsiz eğitim sayılmaz."
                "\nArena'nın 1 / 3 / 5 katılım ödülleri otomatik teslim edilir.");
  TaskLabel(sheetRect, "ArenaPreparation", 30, 240,
            std::string("Arena Kadro Hazırlığı · ") + (prepared ? "Tamamlandı" : "CC10 + ilk ücretsiz eğitim") + "\n" +
                PreparationCaptain(session) + " ve dört ücretsiz kaptanla beşli kadro. VIP veya çekiliş gerekmez.");
}

void QuestPanel::Close() {
  // The scope was built on the root and the sheet, so it is released while they still exist.
  scope.reset();
  if (Engine::GameObject* root = sheet.Get()) {
    // Hides the root at once; a destroyed object can still be pending for a while and would
    // otherwise stay visible.
    root->SetActive(false);
    Engine::Object::Destroy(root);
  }
  sheet = nullptr;
}

}  // namespace QuarnHalvane::UI
