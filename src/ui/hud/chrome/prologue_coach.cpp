/*
 * Guides a new player through the prologue's building steps with a coach card on the home view, a
 * copy of it inside building sheets, an arrow over the target building and a frame around the
 * sheet's action button. The constructor puts the methods into the HUD's hook table; nothing is
 * drawn until the build step has run for a session. After that each redraw derives texts and
 * visibility afresh from the guide's current step and a few flags kept between redraws, while the
 * tick only moves the arrow. An opening building sheet registers its action button here, and the
 * registration is cleared before that sheet goes. Widgets and scene objects are held by handles
 * that can go empty, so they are checked before use.
 */
#include "ui/hud/chrome/prologue_coach.h"

#include <algorithm>
#include <utility>

#include "colony_scene/ground_pilot_building.h"
#include "colony_scene/ground_pilot_controller.h"
#include "core/game_clock.h"
#include "core/save/player_progression_data.h"
#include "economy/buildings/prologue_support.h"
#include "engine/core/argument_error.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/font.h"
#include "engine/render/sprite_mesh.h"
#include "engine/render/text_anchor.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/lumora_skin.h"
#include "ui/kit/tutorial_target_graphic.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Economy::BuildingActionResult;
using Economy::PrologueGuide;
using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

constexpr const char* PortraitPath = "Tutorial118/selvin-hands-waist";
// Width over height, used when the portrait's own size is not available.
constexpr float PortraitFallbackAspect = 2.0f / 3.0f;
constexpr Engine::Color PanelColour{0.25f, 0.17f, 0.09f, 1};
constexpr Engine::Color PanelLow{0.055f, 0.05f, 0.045f, 1};
constexpr Engine::Color PanelHigh{0.16f, 0.14f, 0.115f, 1};
constexpr Engine::Color TrackColour{0.015f, 0.045f, 0.08f, 1};

Engine::UI::Text& PlacedLabel(RectTransform& parent, std::string name, const std::string& value, int size,
                              Engine::Color colour, TextAnchor alignment, const UiPlacement& placement) {
  return Placed(HudWidgets::Label(parent, std::move(name), value, size, colour), alignment, placement);
}

// A button without a caption is left as it is.
void SetCaption(Engine::UI::Button* button, const std::string& value) {
  if (Engine::UI::Text* caption = CaptionOf(button)) caption->SetText(value);
}

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// A handle can still resolve while its object, or a parent of it, is waiting to be destroyed. Such
// an object counts as gone, so callers look for or build a replacement instead of writing to
// something about to vanish.
template <class T>
bool Alive(const Engine::Handle<T>& handle) {
  T* target = handle.Get();
  return target && !target->GetGameObject().IsDestroyPendingInHierarchy();
}

// The step with this key, or -1 when the route has none.
int32_t IndexOf(const std::string& key) {
  const std::span<const PrologueGuide::Step> steps = PrologueGuide::Steps();
  for (size_t i = 0; i < steps.size(); ++i)
    if (steps[i].Key() == key) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

PrologueCoach::PrologueCoach(ColonyHud& hud, HudContext& context, SheetWidgets& sheet)
    : hud(hud), context(context), sheet(sheet) {
  // The lambdas hold a bare this, so calls through these hooks are valid only while this coach
  // lives.
  HudHooks& hooks = context.Hooks();
  hooks.BuildTutorialCard = [this] { BuildTutorialCard(); };
  hooks.RefreshTutorialCard = [this] { RefreshTutorialCard(); };
  hooks.TickTutorialTarget = [this] { TickTutorialTarget(); };
  hooks.RegisterTutorialAction = [this](const std::string& id, Engine::UI::Button* button) {
    RegisterTutorialAction(id, button);
  };
  hooks.ClearTutorialAction = [this] { ClearTutorialAction(); };
  hooks.OpenTutorial = [this] { OpenTutorial(); };
  hooks.GuideResumable = [this] { return GuideResumable(); };
}

PrologueCoach::~PrologueCoach() = default;

// The table has static storage, so the returned span stays valid after the call.
std::span<const HudFeatureRow> PrologueCoach::Rows() {
  static constexpr HudFeatureRow rows[] = {
      {"PrologueCoach",
       [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
         return std::make_unique<PrologueCoach>(hud, hud.Context(), hud.Sheet());
       }},
  };
  return rows;
}

// True from the end of the route until the player acknowledges it through the completion card.
// CompletedAt below 1 means no completion was recorded, so a prologue that is merely inactive
// gives no notice.
bool PrologueCoach::TutorialNotice() const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::PrologueSupport* prologue = session ? session->Prologue() : nullptr;
  return prologue && !prologue->IsActive() && prologue->CompletedAt() >= 1 && !prologue->CompletionAcknowledged();
}

// The whole time the coach may be on screen: the running prologue and the completion notice after
// it. Without a session or a prologue it is false, which hides the cards.
bool PrologueCoach::CoachPeriod() const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::PrologueSupport* prologue = session ? session->Prologue() : nullptr;
  return prologue && (prologue->IsActive() || TutorialNotice());
}

// The home card, the resume button and the arrow in the world need this. The inline card does not,
// since it sits inside the modal sheet.
bool PrologueCoach::ClearView() const {
  return !hud.HasOverlay() && !context.Call("MiniGameActive", context.Hooks().MiniGameActive);
}

// Gives the space taken by the resume button and the home card, each world rect multiplied by its
// canvas scale: with a scale of 2, a rect at (8, 128) sized 300 by 156 becomes (16, 256) sized 600
// by 312. Hidden pieces are left out, so the list may be empty.
std::vector<Engine::Rect> PrologueCoach::CardAreas() const {
  std::vector<Engine::Rect> areas;
  const RectTransform* card = tutorialCard ? tutorialCard->GetRectTransform() : nullptr;
  for (const RectTransform* piece : {card, static_cast<const RectTransform*>(tutorialHome.Root.Get())}) {
    if (!piece || !piece->GetGameObject().ActiveInHierarchy()) continue;
    const Engine::Rect own = piece->WorldRect();
    const float scale = piece->CanvasScaleFactor();
    areas.emplace_back(own.x * scale, own.y * scale, own.width * scale, own.height * scale);
  }
  return areas;
}

// Null once the building is on its way out; TickTutorialTarget then searches again by the
// remembered id.
ColonyScene::GroundPilotBuilding* PrologueCoach::TutorialWorldTarget() const {
  return Alive(tutorialWorldTarget) ? tutorialWorldTarget.Get() : nullptr;
}

void PrologueCoach::BuildTutorialCard() {
  RectTransform* safe = context.Safe();
  QuarnHalvane::Session::GameSession* session = context.Session();
  if (!safe || !session) return;
  // The old guide goes first, so a constructor that throws below leaves no guide at all rather
  // than one bound to an earlier session.
  tutorial.reset();
  PrologueGuide::SessionHooks hooks;
  // These lambdas keep the session as a bare pointer, so the guide may be used only while that
  // session lives.
  hooks.SavingBlocked = [session] { return session->IsSaveBlocked(); };
  hooks.RunTick = [session] { session->SimulationTick(); };
  hooks.Save = [session] { session->SaveNow(); };
  try {
    tutorial = std::make_unique<PrologueGuide>(session->Database(), session->Buildings(), session->Prologue(),
                                               session->Clock(), std::move(hooks));
  } catch (const Engine::ArgumentError&) {
    // A session without its colony has no route to lead through; the coach stays silent.
  }

  Engine::UI::Button& card = hud.Widgets().MakeButton(*safe, "TutorialGuide", "", [this] { OpenTutorial(); });
  if (Engine::UI::Text* caption = CaptionOf(&card)) caption->SetFontSize(12);
  // Clear above the ground's hint line (126 to 150 over the bottom), which it would half cover.
  UiPlacement::Bottom({58, 154, 72, 0}, 50).ApplyTo(*card.GetRectTransform());
  // Hidden until a redraw finds the guide paused; its caption is also written there.
  card.GetGameObject().SetActive(false);
  tutorialCard = &card;

  tutorialHome = CreateTutorialCoach(*safe, false);

  RectTransform& marker = UiBuilder::Create("TutorialWorldTarget", *safe);
  auto* graphic = marker.GetGameObject().AddComponent<TutorialTargetGraphic>();
  graphic->SetArrow(true);
  // Taps must pass through the arrow to the building under it.
  graphic->SetRaycastTarget(false);
  marker.GetGameObject().SetActive(false);
  tutorialWorldMarker = graphic;

  // Either button may be missing at this point; RefreshStoreButtons searches again by the same
  // names.
  GameObject* shop = safe->GetGameObject().FindChild("Shop");
  GameObject* offers = safe->GetGameObject().FindChild("Offers");
  shopButton = shop ? shop->GetComponent<Engine::UI::Button>() : nullptr;
  offersButton = offers ? offers->GetComponent<Engine::UI::Button>() : nullptr;
}

Engine::UI::Image& PrologueCoach::CreateSelvinCoachPanel(std::string name, RectTransform& parent) {
  Engine::UI::Image& panel = UiBuilder::Panel(std::move(name), parent, PanelColour);
  // A panel that already carries a surface keeps it, so the palette goes to the one component that
  // paints the panel.
  LumoraSurface* surface = panel.GetGameObject().GetComponent<LumoraSurface>();
  if (!surface) surface = panel.GetGameObject().AddComponent<LumoraSurface>();
  surface->SetPalette(PanelLow, PanelHigh);
  return panel;
}

Engine::UI::RawImage& PrologueCoach::CreateSelvinNarrator(RectTransform& parent, std::string name) {
  RectTransform& rect = UiBuilder::Create(std::move(name), parent);
  auto* picture = rect.GetGameObject().AddComponent<Engine::UI::RawImage>();
  picture->SetRaycastTarget(false);
  picture->SetUvRect({0, 0, 1, 1});
  float aspect = PortraitFallbackAspect;
  // Both sizes must be above zero: the height is a divisor, and a zero width would give the fitter
  // a ratio of 0.
  if (const std::shared_ptr<const Engine::Sprite> portrait = KitResources::Load(PortraitPath);
      portrait && portrait->textureSize.x > 0 && portrait->textureSize.y > 0) {
    picture->SetTexture(portrait->texture, portrait->textureSize);
    aspect = portrait->textureSize.x / portrait->textureSize.y;
  } else {
    // Without the picture the frame stays empty rather than white.
    picture->SetColor({1, 1, 1, 0});
  }
  // Fits the whole picture into its parent without distortion. In the 68 by 84 portrait frame a
  // 2:3 picture is limited by the height and comes out 56 by 84.
  auto* fitter = rect.GetGameObject().AddComponent<Engine::UI::AspectRatioFitter>();
  fitter->SetAspectMode(Engine::UI::AspectRatioFitter::Mode::FitInParent);
  fitter->SetAspectRatio(aspect);
  return *picture;
}

// Builds both variants of the card, which differ only in the root's name and in how the root is
// sized. The returned handles are the parts that PaintTutorialCoach rewrites; everything else
// stays as built here.
PrologueCoach::TutorialCoach PrologueCoach::CreateTutorialCoach(RectTransform& parent, bool inlineCard) {
  TutorialCoach coach;
  Engine::UI::Image& panel = CreateSelvinCoachPanel(inlineCard ? "TutorialInline" : "TutorialSelvin", parent);
  RectTransform& root = *panel.GetRectTransform();
  if (inlineCard) {
    UiBuilder::FixedHeight(panel.GetGameObject(), InlineHeight);
  } else {
    // The card reaches from 128 to 284 over the bottom and so lies across the resume button at 154
    // to 204. The two can share the space because tutorialPaused lets only one of them show.
    UiPlacement::Bottom({8, 128, 8, 0}, 156).ApplyTo(root);
  }
  coach.Root = &root;

  RectTransform& frame = UiBuilder::Create("SelvinPortraitFrame", root);
  // Offsets count from the top left corner: the frame runs from 91 up to 7 units below the top
  // edge, and the name starts right under it, from 110 to 92.
  UiPlacement::Box({0, 1}, {8, -91}, {68, 84}).ApplyTo(frame);
  CreateSelvinNarrator(frame, "SelvinPortrait");
  PlacedLabel(root, "SelvinName", "SELVIN", 10, ColonyHudTables::Gold, TextAnchor::MiddleCenter,
              UiPlacement::Box({0, 1}, {8, -110}, {68, 18}));

  Engine::UI::Text& heading = PlacedLabel(root, "TutorialHeading", "", 12, ColonyHudTables::Gold,
                                          TextAnchor::MiddleLeft, UiPlacement::Top({86, 0, 67, 9}, 21));
  // A heading too long for its line shrinks from 12 down to 9 at the smallest.
  heading.SetResizeTextForBestFit(true);
  heading.SetResizeTextMinSize(9);
  heading.SetResizeTextMaxSize(12);
  coach.Title = &heading;

  Engine::UI::Button& info = hud.Widgets().MakeButton(root, "TutorialInfo", "i", [this] { OpenTutorialInfo(); });
  UiPlacement::Box({1, 1}, {-63, -33}, {26, 26}).ApplyTo(*info.GetRectTransform());
  // Pausing only swaps the card for the resume button. The guide and any running construction are
  // not touched.
  Engine::UI::Button& later = hud.Widgets().MakeButton(root, "TutorialLater", context.L("Sonra", "Later"), [this] {
    tutorialPaused = true;
    RefreshTutorialCard();
  });
  if (Engine::UI::Text* caption = CaptionOf(&later)) {
    caption->SetFontSize(9);
    // "Later" and "Sonra" are a little wider than the button's inside: they run over its padding.
    caption->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    UiBuilder::Stretch(*caption->GetRectTransform(), 0);
  }
  // Later takes the strip from 34 to 4 units off the right edge and the info button the one from
  // 63 to 37. The heading's right margin of 67 keeps it clear of both, so these numbers have to
  // change together.
  UiPlacement::Box({1, 1}, {-34, -33}, {30, 26}).ApplyTo(*later.GetRectTransform());

  Engine::UI::Text& message = PlacedLabel(root, "TutorialMessage", "", 13, ColonyHudTables::Ink, TextAnchor::UpperLeft,
                                          UiPlacement::Fill({86, 43, 10, 34}));
  // Text that does not fit is cut at the lower edge, so a long message cannot run into the status
  // line and the button below.
  message.SetVerticalOverflow(Engine::VerticalWrapMode::Truncate);
  coach.Message = &message;
  // The right margin of 133 ends the status just before the locate button, whose left edge is 129
  // units from the right.
  coach.Status = &PlacedLabel(root, "TutorialStatus", "", 10, ColonyHudTables::Muted, TextAnchor::MiddleLeft,
                              UiPlacement::Bottom({10, 12, 133, 0}, 28));

  // One button serves two purposes, as FocusTutorialTarget decides: it leads to the current
  // building, or hands over to the fleet guide once the route is done. Its caption is set with
  // each paint.
  Engine::UI::Button& locate = hud.Widgets().MakeButton(root, "TutorialLocate", "", [this] { FocusTutorialTarget(); });
  if (Engine::UI::Text* caption = CaptionOf(&locate)) caption->SetFontSize(11);
  UiPlacement::Box({1, 0}, {-129, 10}, {120, 30}).ApplyTo(*locate.GetRectTransform());
  coach.Locate = &locate;

  // Plain images: the skin's gradient and outline would swallow a bar three units high.
  RectTransform& track = UiBuilder::Create("TutorialProgress", root);
  UiPlacement::Bottom({10, 4, 10, 0}, 3).ApplyTo(track);
  auto* trackImage = track.GetGameObject().AddComponent<Engine::UI::Image>();
  trackImage->SetColor(TrackColour);
  trackImage->SetRaycastTarget(false);
  RectTransform& fill = UiBuilder::Create("Fill", track);
  // Both horizontal anchors start at 0, so the fill has no width until PaintTutorialCoach moves
  // the right one.
  UiPlacement::Span({0, 0}, {0, 1}, {}).ApplyTo(fill);
  auto* fillImage = fill.GetGameObject().AddComponent<Engine::UI::Image>();
  fillImage->SetColor(ColonyHudTables::Gold);
  fillImage->SetRaycastTarget(false);
  coach.Progress = fillImage;
  return coach;
}

void PrologueCoach::PaintTutorialCoach(const TutorialCoach& coach, const std::string& title, const std::string& message,
                                       const std::string& status, const std::string& caption, float progress) {
  // Lets the callers pass the home card and the inline card alike; the inline one is gone whenever
  // no building sheet holds it.
  if (!Alive(coach.Root)) return;
  if (Engine::UI::Text* text = coach.Title.Get()) text->SetText(title);
  if (Engine::UI::Text* text = coach.Message.Get()) text->SetText(message);
  if (Engine::UI::Text* text = coach.Status.Get()) text->SetText(status);
  SetCaption(coach.Locate.Get(), caption);
  if (Engine::UI::Image* fill = coach.Progress.Get()) {
    // The fill's right anchor is the progress itself: 0.25 covers a quarter of the track at
    // whatever width it has. An unchanged value is not written again.
    const float right = std::clamp(progress, 0.0f, 1.0f);
    RectTransform* rect = fill->GetRectTransform();
    if (rect->AnchorMax().x != right) rect->SetAnchorMax({right, 1});
  }
}

// Names the building and the level the step asks for, for example with a target of 4 the name
// followed by " · Lv. 4".
std::string PrologueCoach::TutorialTitle(const Step& step) const {
  return context.BuildingName(step.BuildingId) + context.L(" · Sv. ", " · Lv. ") + std::to_string(step.Target);
}

// Buildings without a branch of their own get the Command Centre text at the end, so a new kind of
// building on the route needs a branch here.
std::string PrologueCoach::TutorialExplanation(const Step& step) const {
  const std::string& id = step.BuildingId;
  if (id == "VoidReactor")
    return context.L("Reaktör koloniyi besler. Enerji yetersiz kalırsa üretim yavaşlar.",
                     "The reactor powers the colony. A power shortage slows production.");
  if (id == "MetalMine")
    return context.L("Metal yeni binaların temelidir. Maden inşa edilince üretim başlar.",
                     "Metal is the foundation of new buildings. Mining starts once construction finishes.");
  if (id == "WaterFacility")
    return context.L("Su, koloninin yaşam desteğidir. Bu tesis su üretimini başlatır.",
                     "Water supports life in the colony. This facility starts producing it.");
  if (id == "IonexExtractor")
    return context.L("Ionex gelişmiş binalar için gerekir. Reaktörümüz artık bu tesisi de besleyebilir.",
                     "Ionex is needed for advanced buildings. Our reactor can now power this facility too.");
  if (id == "VoidBarrier")
    return context.L("Barikat koloniyi korur. Komuta Merkezi 5 için barikat ve metal madeni 4. seviyede olmalı.",
                     "The barrier protects the colony. Command Centre 5 needs a level 4 barrier and metal mine.");
  return context.L(
      "Komuta Merkezi yeni binaları ve seviye sınırlarını açar. Ön koşulları bina ekranında görebilirsin.",
      "The Command Centre unlocks buildings and higher levels. Its requirements appear in the building screen.");
}

// Only called with a verdict other than Success. Results without a case of their own fall back to
// the general hint about the building screen.
std::string PrologueCoach::TutorialBlock(BuildingActionResult result) const {
  switch (result) {
    case BuildingActionResult::CommandCenterLevelTooLow:
      return context.L("Önce Komuta Merkezi yükselmeli.", "Upgrade the Command Centre first.");
    case BuildingActionResult::PrerequisiteNotMet:
      return context.L("Ön koşul eksik. Bina ekranında gereken bina ve seviye yazıyor.",
                       "A prerequisite is missing. The building screen lists the required building and level.");
    case BuildingActionResult::AlreadyBusy:
      return context.L("Devam eden işin bitmesini bekliyoruz.", "Waiting for the current job to finish.");
    case BuildingActionResult::CannotAfford:
      return context.L("Kaynak eksik. Bina ekranındaki maliyet satırını kontrol et.",
                       "Resources are missing. Check the cost row in the building screen.");
    case BuildingActionResult::NoFreeBuilder:
      return context.L("İnşaatçı meşgul. Devam eden iş bitince bu adıma döneceğiz.",
                       "The builder is busy. We will continue when the current job finishes.");
    default:
      return context.L("Bina ekranındaki işlem koşullarını kontrol et.",
                       "Check the action requirements in the building screen.");
  }
}

// Shows the store buttons only when the prologue is not running and the account is no longer new.
// The completion notice alone does not hold them back.
void PrologueCoach::RefreshStoreButtons() {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  RectTransform* safe = context.Safe();
  if (!session || !safe) return;
  const Economy::PrologueSupport* prologue = session->Prologue();
  const Core::PlayerProgressionData* progression = session->Progression();
  const int64_t now = session->Clock() ? session->Clock()->Now() : 0;
  // Without a progression record the account's age is unknown, and nothing says it is new.
  const bool young = progression && now - progression->AccountCreatedTimestamp <= NewAccountSeconds;
  const bool shown = !(prologue && prologue->IsActive()) && !young;
  // The pairs hold addresses of the members, so a button found again below is stored for the next
  // call too.
  for (auto [handle, name] : {std::pair{&shopButton, "Shop"}, std::pair{&offersButton, "Offers"}}) {
    // A button that was rebuilt or was missing earlier is searched by name. If it is still not
    // there, it is skipped until the next refresh.
    if (!Alive(*handle)) {
      GameObject* found = safe->GetGameObject().FindChild(name);
      *handle = found ? found->GetComponent<Engine::UI::Button>() : nullptr;
    }
    if (Engine::UI::Button* button = handle->Get()) SetShown(&button->GetGameObject(), shown);
  }
}

// Recomputes everything the coach shows; without the resume button nothing has been built and it
// returns. The redraw reports through frame whether the action button should be lit, and frame
// stays false on its early returns, so the old highlight goes out on those paths as well.
void PrologueCoach::RefreshTutorialCard() {
  Engine::UI::Button* card = tutorialCard.Get();
  if (!card) return;
  bool frame = false;
  RedrawTutorialCard(card, frame);
  // Each marker is set once per redraw: switching one off and on again would make the canvas
  // anew under a finger and cost the player a tap.
  if (TutorialTargetGraphic* marker = tutorialButtonMarker.Get()) SetShown(&marker->GetGameObject(), frame);
  // Runs last, because the redraw may just have changed the target or the flags the arrow depends
  // on.
  TickTutorialTarget();
}

void PrologueCoach::RedrawTutorialCard(Engine::UI::Button* card, bool& frame) {
  const bool period = CoachPeriod();
  const bool clear = ClearView();
  // Comes before the early returns below, so the store buttons are updated outside the coach's
  // period too.
  RefreshStoreButtons();

  const std::span<const Step> steps = PrologueGuide::Steps();
  const auto count = static_cast<int32_t>(steps.size());
  // -1 stands both for a route with no step left and for a missing guide.
  const int32_t index = tutorial ? tutorial->CurrentIndex() : -1;
  if (index >= 0) {
    const std::string key = steps[index].Key();
    // Detects progress by comparing the step seen at the last redraw with the current one. Going
    // from step 2 to step 3 keeps the title of step 2 for the "completed" message. After a jump
    // over several steps only the one last seen is named, and the first redraw announces nothing
    // because no key has been observed yet.
    if (!tutorialObservedKey.empty() && tutorialObservedKey != key) {
      const int32_t observed = IndexOf(tutorialObservedKey);
      if (observed >= 0 && observed < index) {
        tutorialCompletedTitle = TutorialTitle(steps[observed]);
        tutorialNext = true;
      } else {
        // A snapshot that lowered a building moved the route back: nothing was completed.
        tutorialNext = false;
      }
    }
    tutorialObservedKey = key;
  }

  std::string resume = context.L("SELVIN · Rehbere dön", "SELVIN · Resume guide");
  if (index >= 0) resume += "\n" + TutorialTitle(steps[index]);
  SetCaption(card, resume);
  // The resume button and the home card share the same conditions except for tutorialPaused, so
  // they are not shown together.
  SetShown(&card->GetGameObject(), clear && period && tutorialPaused);
  if (RectTransform* home = tutorialHome.Root.Get())
    SetShown(&home->GetGameObject(), clear && period && !tutorialPaused);
  if (Alive(tutorialInline.Root)) SetShown(&tutorialInline.Root->GetGameObject(), period && !tutorialPaused);
  // With no card to show, the texts are not needed, and a paused guide must not move the camera
  // either.
  if (!period || tutorialPaused) return;

  // The completion card: on a route of 8 steps it reads "8 / 8" with a full bar, and its button
  // prepares the first fleet. Returning here keeps the code below from indexing the steps with -1.
  if (index < 0) {
    const std::string total = std::to_string(count);
    const std::string title = context.L("KOLONİN HAZIR", "COLONY READY");
    const std::string message = context.L(
        "Sırada ilk filon: Su Tesisi görev ödülünü ve kaynak paketini kontrol et, sonra tersaneye geç. Gemileri "
        "teslim almadan gönderemezsin.",
        "Next, your first fleet: check the Water Facility mission reward and resource pack, then visit the "
        "shipyard. Collect ships before deploying.");
    const std::string caption = context.L("İlk filomu hazırla", "Prepare my first fleet");
    for (const TutorialCoach* coach : {&tutorialHome, &tutorialInline})
      PaintTutorialCoach(*coach, title, message, total + " / " + total, caption, 1);
    return;
  }

  const Step& step = steps[index];
  const int64_t remaining = tutorial->Remaining(step);
  Engine::UI::Button* action = tutorialAction.Get();
  // True when the open sheet belongs to the step's own building and its action button still
  // exists. This also guards the use of action further down.
  const bool here = context.Sheets().Modal() && tutorialBuildingId == step.BuildingId && action;
  // The completion message stays until the player reaches the next building's sheet or its work
  // has begun.
  if (here || remaining > 0) tutorialNext = false;

  const std::string title =
      context.L("KOLONİ EĞİTİMİ", "COLONY TRAINING") + "  " + std::to_string(index + 1) + "/" + std::to_string(count);
  std::string status = TutorialTitle(step);
  std::string caption = context.L("Hedefi göster", "Show target");
  std::string message;
  // The first matching case wins: a fresh completion, then work in progress, then whatever blocks
  // the step, and only then where the player is. Asking for the verdict after the timer matters,
  // since a step already being built should show its remaining time and not a refusal.
  if (tutorialNext) {
    message =
        tutorialCompletedTitle + context.L(" tamamlandı. Sırada ", " completed. Next: ") + TutorialTitle(step) + ".";
    status = context.L("Tamamlandı · Sıradaki adım", "Completed · Next objective");
  } else if (remaining >= 1) {
    status = context.L("İşlem sürüyor · ", "In progress · ") + UiFormat::Duration(remaining);
    caption = context.L("Koloniyi göster", "View colony");
    message = context.L(
        "Ekip çalışıyor. Süre dolunca bina hazır olacak. Beklerken koloniyi inceleyebilirsin.",
        "The crew is working. The building will be ready when the timer ends. You can explore while you wait.");
  } else if (const BuildingActionResult verdict = tutorial->Verdict(step); verdict != BuildingActionResult::Success) {
    message = TutorialBlock(verdict);
  } else if (here) {
    // A target of level 1 means the building does not stand yet, so the button is named for
    // construction; higher targets name the upgrade.
    const bool construct = step.Target == 1;
    message = context.L("Doğru yerdesin. Maliyet ve süreyi incele; alttaki ışıklı ",
                        "You're in the right place. Check the cost and time, then tap the highlighted ") +
              (construct ? context.L("İNŞA ET", "CONSTRUCT") : context.L("YÜKSELT", "UPGRADE")) +
              context.L(" düğmesine dokun.", " button below.");
    caption = context.L("Haritada göster", "Locate on map");
    status = tutorial->Funded(step)
                 ? context.L("Başlangıç desteği · Kaynak harcanmaz", "Startup support · No resource cost")
                 : context.L("Maliyet ve süre aşağıda", "Cost and time below");
    // The one place that asks for the highlight. A button that cannot be pressed stays unlit.
    frame = action->IsInteractable();
  } else if (!clear) {
    message = context.L("Bu başka bir bina. Hedefi göster'e dokun; seni eğitimdeki binaya götüreyim.",
                        "This is another building. Tap Show target to return to the tutorial objective.");
  } else if (index != 0) {
    message = TutorialExplanation(step) + context.L(" Işıklı binaya dokun.", " Tap the highlighted building.");
  } else {
    // The very first step greets the player instead of explaining the building.
    message = context.L(
        "Komutan, ben Selvin. Önce enerji: ışıklı Reaktör alanına dokun. İnşaatı birlikte başlatacağız.",
        "Commander, I'm Selvin. Power first: tap the highlighted Reactor site. Let's start construction together.");
  }
  // Counts finished steps, not the current one: at index 3 of 12 the title reads 4/12 while the
  // bar stands at 0.25, and on the first step the bar is empty.
  const float progress = static_cast<float>(index) / static_cast<float>(count);
  for (const TutorialCoach* coach : {&tutorialHome, &tutorialInline})
    PaintTutorialCoach(*coach, title, message, status, caption, progress);

  // Moves the camera on its own once per step. Without the key check each redraw would pull the
  // view back from wherever the player has panned. While a completion is being announced the
  // camera waits.
  if (clear && !tutorialNext && tutorialFocusedKey != step.Key()) LocateTutorialWorld(step);
}

// Keeps the controller between calls and searches again only when it is gone. The result can be
// null when the scene has none.
ColonyScene::GroundPilotController* PrologueCoach::Controller() {
  if (!Alive(tutorialController))
    tutorialController = Engine::FindFirstObjectByType<ColonyScene::GroundPilotController>();
  return tutorialController.Get();
}

// Walks the scene's ground buildings and takes the first with this id. Callers keep the result so
// the walk is not repeated on each tick.
ColonyScene::GroundPilotBuilding* PrologueCoach::FindWorldTarget(const std::string& buildingId) const {
  if (buildingId.empty()) return nullptr;
  for (ColonyScene::GroundPilotBuilding* building :
       Engine::Runtime::Current().Scenes().FindObjectsByType<ColonyScene::GroundPilotBuilding>())
    if (building->TechnicalId() == buildingId) return building;
  return nullptr;
}

void PrologueCoach::LocateTutorialWorld(const Step& step) {
  ColonyScene::GroundPilotBuilding* target = FindWorldTarget(step.BuildingId);
  // Stored before the controller is checked, so the arrow has its target even if the camera cannot
  // be moved yet. With no building found the id is emptied too, which stops the tick from
  // searching for it.
  tutorialWorldTarget = target;
  tutorialWorldTargetId = target ? step.BuildingId : std::string();
  ColonyScene::GroundPilotController* controller = Controller();
  if (!target || !controller || !controller->View()) return;
  controller->SetZoom(FocusZoomCells);
  controller->FocusOn(Engine::SceneTransform::TransformPoint(&target->GetGameObject(), {0, 0, 0}));
  // Set only after the camera has really moved; after an early return above, the next redraw tries
  // again.
  tutorialFocusedKey = step.Key();
}

// Acts on the card's button. During the route it clears the way to the ground and goes to the
// building, even if the camera has been there for this step before. After the route it
// acknowledges the completion and opens the fleet guide.
void PrologueCoach::FocusTutorialTarget() {
  if (!tutorial) return;
  const int32_t index = tutorial->CurrentIndex();
  if (index >= 0) {
    tutorialPaused = false;
    tutorialNext = false;
    // The sheet and the drawer would cover the ground the camera is about to show.
    context.Sheets().CloseSheet();
    if (GameObject* drawer = context.Drawer()) drawer->SetActive(false);
    LocateTutorialWorld(PrologueGuide::Steps()[index]);
  } else if (TutorialNotice()) {
    // TutorialNotice has just confirmed that both the session and its prologue exist. The
    // acknowledgement is saved before the fleet guide opens, so the notice does not depend on what
    // happens there.
    QuarnHalvane::Session::GameSession* session = context.Session();
    session->Prologue()->AcknowledgeCompletion();
    session->SaveNow();
    context.Call("OpenFirstFleetGuide208", context.Hooks().OpenFirstFleetGuide208, std::function<void()>());
  }
  RefreshTutorialCard();
}

void PrologueCoach::OpenTutorial() {
  // Outside the coach's period the same entry point passes the player on to the later lessons.
  if (!CoachPeriod()) {
    context.Call("ResumeSelvinLessons", context.Hooks().ResumeSelvinLessons);
    return;
  }
  tutorialPaused = false;
  // At the route's end the resume brings the completion card back to be read: only the card's
  // own button hands over, since the hand-over ends the coach.
  if (tutorial && tutorial->CurrentIndex() < 0) {
    context.Sheets().CloseSheet();
    if (GameObject* drawer = context.Drawer()) drawer->SetActive(false);
    RefreshTutorialCard();
    return;
  }
  FocusTutorialTarget();
}

// Mirrors the two ways OpenTutorial can go: the coach itself, or the lessons when a hook for them
// is set.
bool PrologueCoach::GuideResumable() const {
  return CoachPeriod() || static_cast<bool>(context.Hooks().ResumeSelvinLessons);
}

// Keeps the arrow over the building as the camera moves. Each missing piece, from the target to
// the projected point, hides the arrow instead of leaving it at an old position.
void PrologueCoach::TickTutorialTarget() {
  TutorialTargetGraphic* marker = tutorialWorldMarker.Get();
  if (!marker) return;
  GameObject& object = marker->GetGameObject();
  const int32_t index = tutorial ? tutorial->CurrentIndex() : -1;
  // While a completion is announced the arrow stays off as well, so it does not point at the next
  // building before the player moves on.
  if (index < 0 || tutorialPaused || tutorialNext || !ClearView()) {
    SetShown(&object, false);
    return;
  }
  ColonyScene::GroundPilotBuilding* target = TutorialWorldTarget();
  // The ground view was built anew: its building of the same kind stands in.
  if (!target && !tutorialWorldTargetId.empty()) {
    target = FindWorldTarget(tutorialWorldTargetId);
    tutorialWorldTarget = target;
  }
  // Looked up only when there is a target, which spares a scene search when the arrow will be
  // hidden anyway.
  ColonyScene::GroundPilotController* controller = target ? Controller() : nullptr;
  Engine::Camera* camera = controller ? controller->View() : nullptr;
  RectTransform* safe = context.Safe();
  if (!target || !camera || !safe) {
    SetShown(&object, false);
    return;
  }
  const Engine::Vector3 above = Engine::SceneTransform::TransformPoint(&target->GetGameObject(), {0, 0, 0}) +
                                Engine::Vector3{0, MarkerHeightAbove, 0};
  const Engine::Vector3 screen = camera->WorldToScreenPoint(above);
  const std::optional<Engine::Vector2> local = safe->ScreenToLocalPoint({screen.x, screen.y});
  if (!local) {
    SetShown(&object, false);
    return;
  }
  RectTransform& rect = *marker->GetRectTransform();
  // The local point is measured from the parent's pivot. With both anchors on that pivot the point
  // can be used directly as the anchored position: for a centred pivot, (0, 0) puts the arrow in
  // the middle.
  rect.SetAnchorMin(safe->Pivot());
  rect.SetAnchorMax(safe->Pivot());
  rect.SetAnchoredPosition(*local);
  rect.SetSizeDelta({MarkerWidth, MarkerHeight});
  // A point behind the camera can still project into the visible area, so the depth must be
  // positive as well.
  SetShown(&object, screen.z > 0 && InsideSafeArea(safe->Rect(), *local));
}

// The lower and left edges belong to the area, the upper and right ones do not: with x at -200 and
// a width of 400, -200 is inside and 200 is outside.
bool PrologueCoach::InsideSafeArea(Engine::Rect area, Engine::Vector2 point) {
  return point.x >= area.x && point.x < area.x + area.width && point.y >= area.y && point.y < area.y + area.height;
}

// Takes note of the building whose sheet is open and of its action button, which may be null when
// there is nothing to press. Id and button are recorded before the period check, since the info
// sheet's way back uses the id too.
void PrologueCoach::RegisterTutorialAction(const std::string& buildingId, Engine::UI::Button* button) {
  tutorialBuildingId = buildingId;
  tutorialAction = button;
  context.Call("SetSelvinBuilding", context.Hooks().SetSelvinBuilding, buildingId);
  if (!tutorial || !CoachPeriod()) return;

  // A sheet that draws its dock again keeps one card and one frame.
  GameObject* modal = context.Sheets().Modal();
  GameObject* viewport = modal ? modal->FindChild("Viewport") : nullptr;
  if (modal && viewport && !Alive(tutorialInline.Root)) {
    tutorialInline = CreateTutorialCoach(RectTransform::Require(*modal), true);
    // Taking over the viewport's index puts the card directly before the scrolling content in the
    // sheet.
    if (RectTransform* root = tutorialInline.Root.Get())
      root->GetGameObject().SetSiblingIndex(viewport->SiblingIndex());
  }
  // The old frame belongs to the previously registered button, so it is replaced and not moved.
  if (TutorialTargetGraphic* old = tutorialButtonMarker.Get()) Engine::Object::Destroy(&old->GetGameObject());
  // Emptied at once, so the redraw below cannot switch on a frame that is being destroyed.
  tutorialButtonMarker = nullptr;
  if (button) {
    RectTransform& frame = UiBuilder::Create("TutorialActionTarget", *button->GetRectTransform());
    // Negative margins let the frame stand out 4 units beyond the button on each side.
    UiPlacement::Fill({-4, -4, -4, -4}).ApplyTo(frame);
    // Keeps a layout group on the button from arranging the frame along with the caption.
    frame.GetGameObject().AddComponent<Engine::UI::LayoutElement>()->SetIgnoreLayout(true);
    auto* graphic = frame.GetGameObject().AddComponent<TutorialTargetGraphic>();
    graphic->SetArrow(false);
    // The frame lies over the button and must let the tap through to it.
    graphic->SetRaycastTarget(false);
    frame.GetGameObject().SetActive(false);
    tutorialButtonMarker = graphic;
  }
  RefreshTutorialCard();
}

// Only lets go of the handles. The inline card and the frame are children of the sheet and
// disappear with it, and with the id emptied no later redraw takes the player to be at the target
// building.
void PrologueCoach::ClearTutorialAction() {
  tutorialBuildingId.clear();
  tutorialAction = nullptr;
  tutorialInline = {};
  tutorialButtonMarker = nullptr;
  // No building's sheet is open any more; the sheet itself goes right after.
  context.Call("SetSelvinBuilding", context.Hooks().SetSelvinBuilding, std::string());
  context.Call("ClearSelvinLesson", context.Hooks().ClearSelvinLesson);
}

void PrologueCoach::OpenTutorialInfo() {
  // Opening the sheet clears the registration: the back route is taken first.
  const std::string registered = tutorialBuildingId;
  // The way back captures the context and a copy of the id but not the coach, and it runs only
  // later, when the player leaves the info sheet.
  HudContext* shared = &context;
  std::function<void()> back = [shared, registered] {
    // With no building sheet registered before, going back simply closes the info sheet; otherwise
    // that building's sheet is opened again.
    if (registered.empty()) {
      shared->Sheets().CloseSheet();
    } else {
      shared->Call("OpenBuildingType", shared->Hooks().OpenBuildingType, registered);
    }
  };
  context.Sheets().OpenSheet(context.L("Selvin · Koloni eğitimi", "Selvin · Colony training"), std::move(back));
  const int32_t index = tutorial ? tutorial->CurrentIndex() : -1;
  // At the end of the route there is no step to describe, and only the general instructions below
  // are shown.
  if (index >= 0) {
    const Step& step = PrologueGuide::Steps()[index];
    sheet.Paragraph(TutorialTitle(step));
    sheet.Paragraph(TutorialExplanation(step));
    sheet.Paragraph(tutorial->Funded(step)
                        ? context.L("Bu adım başlangıç desteğiyle karşılanır. Kaynak harcanmaz; bina kendi gerçek "
                                    "süresinde tamamlanır.",
                                    "Startup support covers this step. It costs no resources; the building completes "
                                    "on its real timer.")
                        : context.L("Bina ekranındaki kaynak maliyeti ve süre geçerlidir.",
                                    "The costs and timer shown in the building screen apply."));
  }
  sheet.Paragraph(context.L(
      "1. Haritadaki ışıklı binaya dokun.\n2. Maliyet ve süreyi incele, İnşa Et / Yükselt'e bas.\n3. Süre "
      "tamamlanınca sıradaki hedefe geç.\n\nSonra düğmesi yalnız rehberi küçültür; inşaatı durdurmaz. Oyunu "
      "kapatırsan gerçek kayıt üzerinden devam ederiz.",
      "1. Tap the highlighted building on the map.\n2. Review cost and time; tap Construct / Upgrade.\n3. Continue "
      "after the timer finishes.\n\nLater only minimizes the guide; it does not stop construction. Your real save "
      "determines progress when you return."));
  sheet.ActionButton("TutorialResume", context.L("Hedefe dön", "Return to objective"), [this] { OpenTutorial(); });
}

}  // namespace QuarnHalvane::UI
