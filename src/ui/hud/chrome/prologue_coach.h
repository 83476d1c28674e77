#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "economy/buildings/building_action_result.h"
#include "economy/buildings/prologue_guide.h"
#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "ui/hud/host/hud_feature.h"

namespace Engine::UI {
class Button;
class Image;
class RawImage;
class RectTransform;
class Text;
}  // namespace Engine::UI
namespace QuarnHalvane::ColonyScene {
class GroundPilotBuilding;
class GroundPilotController;
}  // namespace QuarnHalvane::ColonyScene

namespace QuarnHalvane::UI {

class ColonyHud;
class HudContext;
class SheetWidgets;
class TutorialTargetGraphic;

// Selvin's coach through the opening route: a card pinned above the bottom bar, its copy inside
// the building sheet that registered its action button, a resume button while minimised, a
// marker over the step's building and a frame around the button to press. It only reads the
// route and points the camera and the player; the construction screens do the work. The route's
// progress is read afresh at every refresh, so a loaded or server snapshot that changes the
// colony is simply followed. Its flags and remembered step keys belong to the feature and so
// survive the language rebuild, which makes the cards anew.
class PrologueCoach final : public HudFeature {
 public:
  using Step = Economy::PrologueGuide::Step;

  // The parts of one coach card; any may be gone with the card's sheet.
  struct TutorialCoach {
    Engine::Handle<Engine::UI::RectTransform> Root;
    Engine::Handle<Engine::UI::Text> Title;
    Engine::Handle<Engine::UI::Text> Message;
    Engine::Handle<Engine::UI::Text> Status;
    Engine::Handle<Engine::UI::Button> Locate;
    Engine::Handle<Engine::UI::Image> Progress;
  };

  static constexpr float FocusZoomCells = 2.6f;
  static constexpr float MarkerHeightAbove = 2;
  static constexpr float MarkerWidth = 94;
  static constexpr float MarkerHeight = 78;
  static constexpr float InlineHeight = 148;
  // An account is new, and the store stays hidden, up to this age in seconds.
  static constexpr int64_t NewAccountSeconds = 899;

  PrologueCoach(ColonyHud& hud, HudContext& context, SheetWidgets& sheet);
  ~PrologueCoach() override;
  PrologueCoach(const PrologueCoach&) = delete;
  PrologueCoach& operator=(const PrologueCoach&) = delete;

  // The HUD host's own row: listed before every family, whose sheets register with it.
  static std::span<const HudFeatureRow> Rows();

  // Under the safe area: the route reader, the resume button, the home card and the world marker.
  void BuildTutorialCard();
  // Redraws every part of the coach; nothing before the resume button exists.
  void RefreshTutorialCard();
  // Places the world marker over the step's building, or hides it.
  void TickTutorialTarget();
  // A sheet drew its construct or upgrade button: the inline card and the button frame.
  void RegisterTutorialAction(const std::string& buildingId, Engine::UI::Button* button);
  // The sheet goes, and with it the inline card and the frame.
  void ClearTutorialAction();
  // The resume button: the coach during the prologue (at its end the completion card),
  // afterwards the contextual lessons.
  void OpenTutorial();
  // The resume has something to take up: the coach's period, or afterwards the lessons.
  bool GuideResumable() const;
  // The "i" button's sheet.
  void OpenTutorialInfo();
  // The locate button: the camera to the step's building, or at the end the hand-over.
  void FocusTutorialTarget();
  // Moves the colony camera to the step's building once both are found; else nothing moves and
  // the focused key stays, so that the next refresh tries again.
  void LocateTutorialWorld(const Step& step);

  TutorialCoach CreateTutorialCoach(Engine::UI::RectTransform& parent, bool inlineCard);
  // Nothing when the coach or its root is gone.
  static void PaintTutorialCoach(const TutorialCoach& coach, const std::string& title, const std::string& message,
                                 const std::string& status, const std::string& caption, float progress);
  // "Void Reactor · Lv. 1"; a kind the data lacks is named by its id.
  std::string TutorialTitle(const Step& step) const;
  std::string TutorialExplanation(const Step& step) const;
  std::string TutorialBlock(Economy::BuildingActionResult result) const;
  // The card's panel with its fixed gradient, and the guide's portrait kept at its aspect in the
  // parent (2/3 without the picture); both shared with the contextual lessons.
  static Engine::UI::Image& CreateSelvinCoachPanel(std::string name, Engine::UI::RectTransform& parent);
  static Engine::UI::RawImage& CreateSelvinNarrator(Engine::UI::RectTransform& parent, std::string name);

  // Whether a local point of the safe area lies in its rectangle: the lower and left edges in,
  // the upper and right edges out.
  static bool InsideSafeArea(Engine::Rect area, Engine::Vector2 point);

  // The route is complete and the player has not seen its completion card through.
  bool TutorialNotice() const;
  // The prologue runs, or its completion waits to be acknowledged.
  bool CoachPeriod() const;
  // No HUD overlay and no mini-game: the colony view is the player's.
  bool ClearView() const;
  // Where the coach stands over the colony, in screen pixels: the home card and the resume
  // button, each while it shows. The inline copy lives in the sheet and the world marker frames
  // the very building whose plates it points at, so neither is given.
  std::vector<Engine::Rect> CardAreas() const;

  // What the coach holds, for its screens' tests.
  const Economy::PrologueGuide* Tutorial() const { return tutorial.get(); }
  Engine::UI::Button* TutorialCard() const { return tutorialCard.Get(); }
  const TutorialCoach& TutorialHome() const { return tutorialHome; }
  const TutorialCoach* TutorialInline() const { return tutorialInline.Root ? &tutorialInline : nullptr; }
  TutorialTargetGraphic* TutorialWorldMarker() const { return tutorialWorldMarker.Get(); }
  TutorialTargetGraphic* TutorialButtonMarker() const { return tutorialButtonMarker.Get(); }
  const std::string& TutorialBuildingId() const { return tutorialBuildingId; }
  ColonyScene::GroundPilotBuilding* TutorialWorldTarget() const;
  const std::string& TutorialObservedKey() const { return tutorialObservedKey; }
  const std::string& TutorialFocusedKey() const { return tutorialFocusedKey; }
  bool TutorialPaused() const { return tutorialPaused; }
  bool TutorialNext() const { return tutorialNext; }

 private:
  void RefreshStoreButtons();
  // The kept controller, looked up again once the ground view it belonged to is gone.
  ColonyScene::GroundPilotController* Controller();
  ColonyScene::GroundPilotBuilding* FindWorldTarget(const std::string& buildingId) const;
  // Everything but the markers; `frame` tells whether the button frame shows.
  void RedrawTutorialCard(Engine::UI::Button* card, bool& frame);

  ColonyHud& hud;
  HudContext& context;
  SheetWidgets& sheet;

  std::unique_ptr<Economy::PrologueGuide> tutorial;
  Engine::Handle<Engine::UI::Button> tutorialCard;
  TutorialCoach tutorialHome;
  TutorialCoach tutorialInline;
  Engine::Handle<TutorialTargetGraphic> tutorialWorldMarker;
  Engine::Handle<TutorialTargetGraphic> tutorialButtonMarker;
  Engine::Handle<Engine::UI::Button> tutorialAction;
  std::string tutorialBuildingId;
  Engine::Handle<ColonyScene::GroundPilotBuilding> tutorialWorldTarget;
  // The kind the world target was found for, so that a target gone with its view is found again.
  std::string tutorialWorldTargetId;
  Engine::Handle<ColonyScene::GroundPilotController> tutorialController;
  std::string tutorialObservedKey;
  std::string tutorialFocusedKey;
  std::string tutorialCompletedTitle;
  bool tutorialPaused = false;
  bool tutorialNext = false;
  Engine::Handle<Engine::UI::Button> shopButton;
  Engine::Handle<Engine::UI::Button> offersButton;
};

}  // namespace QuarnHalvane::UI
