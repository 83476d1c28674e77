/*
 * Drives the captain card widgets in a UI tree and checks the objects they create: a roster grid,
 * a single card, a picker and a formation of slots. The fixture gives the widgets callbacks that
 * read its own fields, so a test changes those fields first and then calls the returned refresh to
 * see the repaint. Press stands for a user's tap, while raising OnClick directly reaches the
 * handler even when the button is disabled. Lookups go by object path, so names such as
 * "Grid:CAP_B01" and "Row5" are pinned too.
 */
#include "ui/kit/captain_selection_cards_207.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/ui_tree.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {
namespace {

using Cards = CaptainSelectionCards207;
using Engine::GameObject;
using Engine::UI::Button;
using Engine::UI::Text;

// Builds a filled record; an empty name becomes "Name " plus the id, so Captain("CAP_6") is called
// "Name CAP_6". The default is read from card.Id because id has already been moved from by then.
CaptainCard207 Captain(std::string id, bool available = true, std::string name = "") {
  CaptainCard207 card;
  card.Id = std::move(id);
  card.Name = name.empty() ? "Name " + card.Id : name;
  card.Detail = "Lv 3";
  card.State = available ? "Ready" : "Away";
  card.Available = available;
  return card;
}

// A missing object or Text gives "<missing path>" instead of an empty string, so a wrong path
// fails with a readable message and can't pass for a text that is really blank.
std::string TextAt(const GameObject* root, std::string_view path) {
  const GameObject* found = root ? root->Find(path) : nullptr;
  const Text* text = found ? found->GetComponent<Text>() : nullptr;
  return text ? text->GetText() : "<missing " + std::string(path) + ">";
}

Button* ButtonAt(const GameObject* root, std::string_view path) {
  const GameObject* found = root ? root->Find(path) : nullptr;
  return found ? found->GetComponent<Button>() : nullptr;
}

// Returns -1 when the object or its LayoutElement is missing, which matches none of the heights
// expected in these tests.
float HeightOf(const GameObject* object) {
  const auto* element = object ? object->GetComponent<Engine::UI::LayoutElement>() : nullptr;
  return element ? element->PreferredHeight() : -1;
}

// Base fixture for the roster, card and formation tests. Its fields are the state the widgets read
// back, so they have to outlive each refresh a test calls.
struct Sheet : testing::Test {
  Testing::UiTree ui{{390, 844}};
  // Declared after ui because its initialiser already adds an object to that tree.
  Engine::UI::RectTransform* sheet = &ui.Add("Content");
  Cards::Options options;
  // Stands for the data being up to date; a widget that reads false here must refuse taps whatever
  // the options say.
  bool current = true;
  std::vector<std::string> picked;

  // Searches below the sheet in use now. After Fresh, widgets built on the earlier column are no
  // longer found through it, though both columns carry the name "Content".
  GameObject* Child(std::string_view path) { return sheet->GetGameObject().Find(path); }
  // A fresh sheet column, for the next case of a table.
  Engine::UI::RectTransform& Fresh() { return *(sheet = &ui.Add("Content")); }
  // The lambdas capture the fixture and not a copy of its options, so an edit made after this call
  // shows at the next refresh or tap.
  Cards::Refresh Grid(bool english = true) {
    return Cards::Roster(
        *sheet, "Grid", [this] { return options; }, [this] { return current; },
        [this](const std::string& id) { picked.push_back(id); }, english, 1, nullptr);
  }
};

using CaptainSelectionCardsTest = Sheet;

// Of five entries, the nullopt, the empty id and the second CAP_B01 fall away, which leaves
// CAP_B01 and CAP_P02 in one row. The text "First" proves which of the two duplicates was kept.
TEST_F(CaptainSelectionCardsTest, TheGridDropsMissingEmptyAndRepeatedIdsKeepingTheFirst) {
  options = {Captain("CAP_B01", true, "First"), std::nullopt, Captain(""), Captain("CAP_B01", true, "Second"),
             Captain("CAP_P02")};
  Grid();
  GameObject* row = Child("Grid/Row0");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Child(0)->Name(), "Grid:CAP_B01");
  EXPECT_EQ(row->Child(1)->Name(), "Grid:CAP_P02");
  EXPECT_EQ(TextAt(row, "Grid:CAP_B01/Name"), "First");
  EXPECT_EQ(row->ChildCount(), 5u);  // two cards and three empty cells
  EXPECT_EQ(TextAt(row, "Grid:CAP_B01/Availability"), "Ready");
}

// The provider returns two entries, neither of them usable, so the empty message has to depend on
// what is left after filtering and not on the raw list size. The current and pick callbacks are
// null here, which the roster must accept.
TEST_F(CaptainSelectionCardsTest, AnEmptyListSaysSoInEitherLanguage) {
  for (const bool english : {true, false}) {
    Engine::UI::RectTransform& parent = Fresh();
    Cards::Roster(
        parent, "Grid",
        [] {
          return Cards::Options{std::nullopt, Captain("")};
        },
        nullptr, nullptr, english, 1, nullptr);
    EXPECT_EQ(TextAt(&parent.GetGameObject(), "Grid/Empty"), english ? "No captains available." : "Kaptan bulunmuyor.");
    EXPECT_FLOAT_EQ(HeightOf(parent.GetGameObject().Find("Grid/Empty")), 44);
  }
}

// A row is named after the index of its first option, so the second row is Row5 and starts with
// the sixth option, CAP_6. Two cards there need three fillers to reach five cells.
TEST_F(CaptainSelectionCardsTest, SevenOptionsMakeARowOfFiveAndARowOfTwoWithThreeEmptyCells) {
  for (int i = 1; i <= 7; ++i) options.push_back(Captain("CAP_" + std::to_string(i)));
  Grid();
  GameObject* grid = Child("Grid");
  ASSERT_EQ(grid->ChildCount(), 2u);
  EXPECT_EQ(grid->Child(0)->Name(), "Row0");
  EXPECT_EQ(grid->Child(1)->Name(), "Row5");
  EXPECT_FLOAT_EQ(HeightOf(grid->Child(0)), 194);
  EXPECT_EQ(grid->Child(0)->ChildCount(), 5u);
  const GameObject* second = grid->Child(1);
  ASSERT_EQ(second->ChildCount(), 5u);
  EXPECT_EQ(second->Child(0)->Name(), "Grid:CAP_6");
  EXPECT_EQ(second->Child(1)->Name(), "Grid:CAP_7");
  for (size_t i = 2; i < 5; ++i) EXPECT_EQ(second->Child(i)->Name(), "EmptyCell");
}

// Walks one card through available, unavailable, gone and not current. The same Button pointer is
// used throughout, so refresh must repaint the existing cards and not rebuild them.
TEST_F(CaptainSelectionCardsTest, ACardThatTurnsUnavailableIsDimmedAndRefusesTaps) {
  options = {Captain("CAP_B01"), Captain("CAP_B02")};
  Cards::Refresh refresh = Grid();
  Button* card = ButtonAt(Child("Grid/Row0"), "Grid:CAP_B01");
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->Press());
  EXPECT_EQ(picked, std::vector<std::string>{"CAP_B01"});

  // Changed without a refresh, so the card on screen still looks available while the options
  // already say otherwise.
  options[0]->Available = false;
  options[0]->State = "In a fleet";
  // A tap that slips in before the repaint is refused against the options of the moment.
  card->OnClick().Raise();
  // Still the one pick from the Press above: the handler read the options again and found CAP_B01
  // unavailable.
  EXPECT_EQ(picked.size(), 1u);
  refresh();
  EXPECT_FALSE(card->Interactable());
  const auto* portrait = card->GetGameObject().FindChild("Portrait")->GetComponent<Engine::UI::Image>();
  // The dimming is a grey tint on the portrait, with alpha left at 1.
  EXPECT_EQ(portrait->GetColor(), (Engine::Color{0.45f, 0.45f, 0.45f, 1}));
  EXPECT_EQ(TextAt(&card->GetGameObject(), "Availability"), "In a fleet");

  // A captain gone from the options keeps its card as "—"; nothing is clickable while not current.
  options.erase(options.begin());
  refresh();
  EXPECT_EQ(TextAt(&card->GetGameObject(), "Name"), "—");
  EXPECT_EQ(TextAt(&card->GetGameObject(), "Availability"), "—");
  current = false;
  refresh();
  // CAP_B02 is still listed and available, so the current flag alone is what disables it and makes
  // its handler refuse the raised click.
  Button* other = ButtonAt(Child("Grid/Row0"), "Grid:CAP_B02");
  EXPECT_FALSE(other->Interactable());
  other->OnClick().Raise();
  EXPECT_EQ(picked.size(), 1u);
}

// Covers a card before it has a record and after Paint with a partly filled one. Without a record
// it shows a dash for the name and can't be pressed.
TEST_F(CaptainSelectionCardsTest, PaintShowsTheRecordAndPlainTextsForMissingFields) {
  Button& card = Cards::Card(*sheet, "One", nullptr, nullptr, 1);
  EXPECT_FALSE(card.Interactable());
  EXPECT_EQ(TextAt(&card.GetGameObject(), "Name"), "—");
  // Detail, State and the portrait stay unset on purpose, to show what stands in for each of them.
  CaptainCard207 record;
  record.Id = "CAP_B01";
  record.Name = "<b>Ece</b>";
  record.Available = true;
  record.Selected = true;
  Cards::Paint(card, &record);
  EXPECT_TRUE(card.Interactable());
  const Text* name = card.GetGameObject().FindChild("Name")->GetComponent<Text>();
  EXPECT_EQ(name->GetText(), "<b>Ece</b>");
  // With rich text off, the tags in the name appear as typed characters and can't restyle the
  // card.
  EXPECT_FALSE(name->SupportRichText());
  EXPECT_EQ(TextAt(&card.GetGameObject(), "Stats"), "");
  // The tick comes from Selected and the dash from the missing State; the two are joined and
  // neither replaces the other. The missing Detail leaves Stats blank, with no dash.
  EXPECT_EQ(TextAt(&card.GetGameObject(), "Availability"), "✓ —");
  EXPECT_EQ(card.GetGameObject().GetComponent<Engine::UI::Image>()->GetColor(), Cards::SelectedFace);
  EXPECT_FALSE(card.GetGameObject().FindChild("Portrait")->GetComponent<Engine::UI::Image>()->IsActiveAndEnabled());
}

// --- Picker

struct Picked {
  int applied = 0;
  // Holds nullopt both before any apply and after applying "no captain", so a test has to check
  // applied as well to tell the two apart.
  std::optional<std::string> id;
  int cancelled = 0;
};

// Adds a picker and a record of its callbacks to the base fixture. The helpers look each control
// up again by path, so they follow the sheet after Fresh.
struct PickerSheet : Sheet {
  Picked result;
  // Builds the picker on the current sheet and returns its refresh. The defaults give an English
  // picker with a cancel callback and no action title.
  Cards::Refresh Open(std::optional<std::string> initial, bool allowNone, bool withCancel = true, bool english = true,
                      std::function<std::optional<std::string>(const std::string&)> actionTitle = {}) {
    Cards::Picker picker;
    picker.key = "Pick";
    picker.title = "Captain";
    picker.initial = std::move(initial);
    picker.options = [this] { return options; };
    picker.current = [this] { return current; };
    picker.apply = [this](const std::optional<std::string>& id) {
      ++result.applied;
      result.id = id;
    };
    // Leaving cancel empty is a separate mode: the Cancel button then goes back to the initial
    // choice instead of closing the picker.
    if (withCancel) picker.cancel = [this] { ++result.cancelled; };
    picker.english = english;
    picker.allowNone = allowNone;
    picker.actionTitle = std::move(actionTitle);
    return Cards::Choose(*sheet, std::move(picker));
  }
  std::string Message() { return TextAt(Child("Pick"), "Message"); }
  std::string Caption() { return TextAt(Child("Pick"), "Actions/Confirm/Caption"); }
  Button* Confirm() { return ButtonAt(Child("Pick"), "Actions/Confirm"); }
  Button* Cancel() { return ButtonAt(Child("Pick"), "Actions/Cancel"); }
  // Looks in Row0, which holds the first five options; a test with more captains would need
  // another row's path.
  Button* Card(const std::string& id) { return ButtonAt(Child("Pick/PickRoster/Row0"), "PickRoster:" + id); }
};

using CaptainPickerTest = PickerSheet;

// Each row opens a new picker and checks the message, the caption and whether Confirm can be
// pressed. The caption follows the choice even when Confirm is disabled: "not current" still reads
// "Use selection".
TEST_F(CaptainPickerTest, TheMessageAndConfirmCaptionFollowTheChoice) {
  const auto titled = [](const std::string& id) -> std::optional<std::string> {
    // Gives no title for CAP_B02, so that the fall back to the standard caption is covered as well
    // as the custom one.
    if (id == "CAP_B02") return std::nullopt;
    return "Develop " + id;
  };
  // The rows are filled by position, and five bools stand side by side, so a new field or a
  // changed order must be carried through every row.
  const struct {
    const char* name;
    std::optional<std::string> initial;
    bool available, allowNone, current, english, titled;
    const char* message;
    const char* caption;
    bool confirm;
  } cases[] = {
      {"chosen, available", "CAP_B01", true, false, true, true, false, "Confirm or cancel your selection.",
       "Use selection", true},
      {"chosen, an action title", "CAP_B01", true, false, true, true, true, "Confirm or cancel your selection.",
       "Develop CAP_B01", true},
      {"an action title that gives none", "CAP_B02", true, false, true, true, true, "Confirm or cancel your selection.",
       "Use selection", true},
      {"chosen, unavailable", "CAP_B01", false, false, true, true, false, "Selection changed; check again.",
       "Use selection", false},
      {"not current", "CAP_B01", true, false, false, true, false, "Wait for current data or connection.",
       "Use selection", false},
      {"nothing, none allowed", std::nullopt, true, true, true, true, false, "Confirm or cancel your selection.",
       "Use without captain", true},
      {"nothing, none refused", std::nullopt, true, false, true, true, false, "Confirm or cancel your selection.",
       "Select captain", false},
      {"Turkish, unavailable", "CAP_B01", false, false, true, false, false, "Seçim değişti; tekrar kontrol et.",
       "Seçimi kullan", false},
      {"Turkish, not current", std::nullopt, true, true, false, false, false, "Güncel kaydı veya bağlantıyı bekle.",
       "Kaptansız kullan", false},
      {"Turkish, nothing", std::nullopt, true, false, true, false, false, "Seçimini onayla veya vazgeç.", "Kaptan seç",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    // The available flag of a row applies to CAP_B01; CAP_B02 stays available, so the list always
    // has one captain that could be chosen.
    options = {Captain("CAP_B01", c.available), Captain("CAP_B02")};
    current = c.current;
    // Both branches need one common type, hence the explicit std::function; nullptr becomes an
    // empty one, meaning no action title.
    Open(c.initial, c.allowNone, true, c.english,
         c.titled ? std::function<std::optional<std::string>(const std::string&)>(titled) : nullptr);
    EXPECT_EQ(Message(), c.message);
    EXPECT_EQ(Caption(), c.caption);
    EXPECT_EQ(Confirm()->Interactable(), c.confirm);
    // The None button is left out of the tree when it isn't allowed, and not merely disabled.
    EXPECT_EQ(Child("Pick/None") != nullptr, c.allowNone);
  }
}

// Pressing a card only marks the choice; nothing is applied until Confirm, which must check the
// options once more at that moment.
TEST_F(CaptainPickerTest, ACaptainThatTurnsUnavailableAfterTheChoiceIsNotConfirmed) {
  options = {Captain("CAP_B01"), Captain("CAP_B02")};
  Cards::Refresh refresh = Open(std::nullopt, false);
  ASSERT_TRUE(Card("CAP_B02")->Press());
  EXPECT_EQ(Message(), "Confirm or cancel your selection.");
  EXPECT_EQ(TextAt(Child("Pick/PickRoster/Row0"), "PickRoster:CAP_B02/Availability"), "✓ Ready");
  // The preview is a formation with one slot: the slot index 0 is shown as position 1, with the
  // captain's name on the next line.
  EXPECT_EQ(TextAt(Child("Pick/PickSelected"), "PickSelected:0/Position"), "1\nName CAP_B02");
  options[1]->Available = false;
  // Confirm pressed before a repaint checks the options again and only refreshes.
  Confirm()->OnClick().Raise();
  // The refused Confirm has already updated the message and disabled itself, before the explicit
  // refresh below.
  EXPECT_EQ(result.applied, 0);
  EXPECT_EQ(Message(), "Selection changed; check again.");
  EXPECT_FALSE(Confirm()->Interactable());
  refresh();
  EXPECT_FALSE(Card("CAP_B02")->Interactable());
}

// Options and current stay valid after the confirm, so every refusal below comes from the picker
// being closed and not from its data.
TEST_F(CaptainPickerTest, AConfirmedPickerIsClosedForGood) {
  options = {Captain("CAP_B01"), Captain("CAP_B02")};
  Cards::Refresh refresh = Open("CAP_B01", true);
  ASSERT_TRUE(Confirm()->Press());
  EXPECT_EQ(result.applied, 1);
  EXPECT_EQ(result.id, "CAP_B01");
  refresh();
  EXPECT_FALSE(Confirm()->Interactable());
  EXPECT_FALSE(Card("CAP_B02")->Interactable());
  // A closed picker shows the same message as one whose data is not current.
  EXPECT_EQ(Message(), "Wait for current data or connection.");
  // Raised past the interactable gate, the controls still refuse.
  Confirm()->OnClick().Raise();
  Cancel()->OnClick().Raise();
  Card("CAP_B02")->OnClick().Raise();
  ButtonAt(Child("Pick"), "None")->OnClick().Raise();
  EXPECT_EQ(result.applied, 1);
  EXPECT_EQ(result.cancelled, 0);
  // The tick is still on CAP_B01, so raising the clicks of CAP_B02 and None did not move the
  // choice either.
  EXPECT_EQ(TextAt(Child("Pick/PickRoster/Row0"), "PickRoster:CAP_B01/Availability"), "✓ Ready");
}

// Starts from a chosen captain, so None has to clear an existing choice. The preview then takes
// the 64 height that a compact formation has without a captain.
TEST_F(CaptainPickerTest, WithoutCaptainConfirmsNoneWhenAllowed) {
  options = {Captain("CAP_B01")};
  Open("CAP_B01", true);
  ASSERT_TRUE(ButtonAt(Child("Pick"), "None")->Press());
  EXPECT_EQ(Caption(), "Use without captain");
  EXPECT_FLOAT_EQ(HeightOf(Child("Pick/PickSelected")), 64);
  ASSERT_TRUE(Confirm()->Press());
  EXPECT_EQ(result.applied, 1);
  // This value alone would also fit an apply that never ran; together with the count of 1 above it
  // proves that "none" was handed over.
  EXPECT_EQ(result.id, std::nullopt);
}

// Covers both meanings of Cancel. Without a callback it is an undo: it becomes active once the
// choice differs from CAP_B01, restores it and leaves the picker open.
TEST_F(CaptainPickerTest, CancelClosesWithACallbackAndOtherwiseReturnsToTheInitialChoice) {
  options = {Captain("CAP_B01"), Captain("CAP_B02")};
  Open("CAP_B01", false, /*withCancel=*/false);
  // Nothing to undo yet.
  EXPECT_FALSE(Cancel()->Interactable());
  ASSERT_TRUE(Card("CAP_B02")->Press());
  ASSERT_TRUE(Cancel()->Press());
  EXPECT_EQ(TextAt(Child("Pick/PickSelected"), "PickSelected:0/Position"), "1\nName CAP_B01");
  EXPECT_TRUE(Confirm()->Interactable());
  EXPECT_EQ(result.cancelled, 0);
  EXPECT_FALSE(Cancel()->Interactable());

  Fresh();
  Open("CAP_B01", false, /*withCancel=*/true);
  // With a callback Cancel works even though the choice is unchanged, and it closes the picker, so
  // the later raises change neither counter.
  ASSERT_TRUE(Cancel()->Press());
  EXPECT_EQ(result.cancelled, 1);
  EXPECT_FALSE(Confirm()->Interactable());
  Confirm()->OnClick().Raise();
  Cancel()->OnClick().Raise();
  EXPECT_EQ(result.applied, 0);
  EXPECT_EQ(result.cancelled, 1);
}

// --- Formation

TEST_F(CaptainSelectionCardsTest, AFiveSlotCombatFormationShowsBackAndFrontRowsInTurn) {
  // Collects the slot of each tap across both languages, so the final {4, 4} means one tap per
  // pass.
  std::vector<int> tapped;
  for (const bool english : {true, false}) {
    Engine::UI::RectTransform& parent = Fresh();
    const auto refresh = Cards::Formation(
        parent, "Team", 5,
        [](const std::string& id) -> std::optional<CaptainCard207> {
          if (id == "CAP_X") return std::nullopt;
          return Captain(id);
        },
        [&](int slot) { tapped.push_back(slot); }, english, true, 1, nullptr, false);
    // Four ids for five slots: slot 1 is blank, slot 2 has an id the lookup doesn't know and slot
    // 4 has no entry. All three must read as empty.
    refresh({"CAP_B01", "", "CAP_X", "CAP_B02"}, 3);
    const GameObject* team = parent.GetGameObject().FindChild("Team");
    ASSERT_EQ(team->ChildCount(), 5u);
    // Left to right, the columns hold slots 2, 0, 3, 1 and 4. Slots 0 and 1 are the front row, so
    // slot 3 in the middle column is labelled BACK 2.
    const char* names[] = {"Team:2", "Team:0", "Team:3", "Team:1", "Team:4"};
    const char* english_[] = {"BACK 1\nEmpty", "FRONT 1\nName CAP_B01", "BACK 2\nName CAP_B02", "FRONT 2\nEmpty",
                              "BACK 3\nEmpty"};
    const char* turkish[] = {"ARKA 1\nBoş", "ÖN 1\nName CAP_B01", "ARKA 2\nName CAP_B02", "ÖN 2\nBoş", "ARKA 3\nBoş"};
    for (size_t column = 0; column < 5; ++column) {
      const GameObject* position = team->Child(column);
      EXPECT_EQ(position->Name(), names[column]);
      EXPECT_EQ(TextAt(position, "Position"), english ? english_[column] : turkish[column]);
      const auto& rect = *position->GetComponent<Engine::UI::RectTransform>();
      const bool front = column == 1 || column == 3;
      // The front positions are pulled in by 28 at the top and the back ones by 28 at the bottom,
      // which staggers the two rows while their heights stay equal.
      EXPECT_FLOAT_EQ(rect.OffsetMax().y, front ? -28 : 0) << column;
      EXPECT_FLOAT_EQ(rect.OffsetMin().y, front ? 0 : 28) << column;
      EXPECT_FLOAT_EQ(rect.AnchorMin().x, static_cast<float>(column) / 5);
    }
    // Slot 3, the selection, is the middle column.
    EXPECT_EQ(team->Child(2)->GetComponent<Engine::UI::Image>()->GetColor(), Cards::SelectedFace);
    EXPECT_EQ(team->Child(1)->GetComponent<Engine::UI::Image>()->GetColor(), Cards::Surface);
    // The last column is slot 4, which is empty; an empty position still reports its tap.
    ASSERT_TRUE(team->Child(4)->GetComponent<Button>()->Press());
  }
  EXPECT_EQ(tapped, (std::vector<int>{4, 4}));
}

// The height must follow the content in both directions: 64 when empty, 230 with a captain, and 64
// again once the id is blank. A null tap handler leaves the position disabled.
TEST_F(CaptainSelectionCardsTest, ACompactPreviewGrowsOnceACaptainIsChosen) {
  const auto refresh = Cards::Formation(
      *sheet, "One", 1, [](const std::string& id) { return std::optional<CaptainCard207>(Captain(id)); }, nullptr, true,
      false, 1, nullptr, true);
  GameObject* host = Child("One");
  EXPECT_FLOAT_EQ(HeightOf(host), 64);
  EXPECT_FALSE(ButtonAt(host, "One:0")->Interactable());
  refresh({"CAP_B01"}, -1);
  EXPECT_FLOAT_EQ(HeightOf(host), 230);
  refresh({""}, -1);
  EXPECT_FLOAT_EQ(HeightOf(host), 64);
  // A host that is gone is left alone.
  Engine::Object::Destroy(host);
  // Lets a frame pass so that the destroy takes effect before the last refresh, which has no
  // expectation after it: returning normally is the result.
  ui.Frames().Step();
  refresh({"CAP_B01"}, -1);
}

// Slot 0 has art and a portrait, slot 1 falls back to its portrait and slot 2 has neither.
// Textures 9 and 11 tell the atlas and the head apart.
TEST_F(CaptainSelectionCardsTest, FullBodyArtWinsOverThePortraitAndAnIdWithoutEitherShowsItsLabel) {
  auto atlas = std::make_shared<Engine::Sprite>();
  atlas->texture = 9;
  atlas->textureSize = {1280, 1024};
  atlas->rect = {0, 0, 1280, 1024};
  // The loader is shared beyond this test, so it is put back to null at the end; otherwise later
  // tests would get this atlas.
  KitResources::SetLoader([atlas](std::string_view path) -> std::shared_ptr<const Engine::Sprite> {
    return path == "ArenaDeployment/captains-atlas-100" || path == "ArenaDeployment/captains-legend-100" ? atlas
                                                                                                         : nullptr;
  });
  auto head = std::make_shared<Engine::Sprite>();
  head->texture = 11;
  head->rect = {0, 0, 64, 96};
  const auto refresh = Cards::Formation(
      *sheet, "Art", 3,
      [head](const std::string& id) {
        CaptainCard207 card = Captain(id);
        if (id != "CAP_Q") card.Portrait = head;
        return std::optional<CaptainCard207>(card);
      },
      nullptr, true, false, 1, nullptr, false);
  refresh({"CAP_B01", "CAP_L01", "CAP_Q"}, -1);
  const GameObject* host = Child("Art");
  const GameObject* withArt = host->Find("Art:0/ArtArea/FullBody");
  ASSERT_TRUE(withArt->ActiveSelf());
  const auto* raw = withArt->GetComponent<Engine::UI::RawImage>();
  EXPECT_EQ(raw->Texture(), 9u);
  // A left edge of 0.4 in a 1280 wide atlas is pixel 512, so one column is shown and not the whole
  // sheet.
  EXPECT_FLOAT_EQ(raw->UvRect().x, 0.4f);
  EXPECT_FALSE(host->Find("Art:0/PortraitFallback")->ActiveSelf());
  // CAP_L01 has a column in the legend atlas but is no catalogue captain: its head portrait shows.
  EXPECT_FALSE(host->Find("Art:1/ArtArea/FullBody")->ActiveSelf());
  EXPECT_TRUE(host->Find("Art:1/PortraitFallback")->ActiveSelf());
  EXPECT_EQ(host->Find("Art:1/PortraitFallback")->GetComponent<Engine::UI::Image>()->GetSprite(), head);
  EXPECT_FALSE(host->Find("Art:2/ArtArea/FullBody")->ActiveSelf());
  EXPECT_FALSE(host->Find("Art:2/PortraitFallback")->ActiveSelf());
  EXPECT_EQ(TextAt(host, "Art:2/Position"), "3\nName CAP_Q");
  KitResources::SetLoader(nullptr);
}

// The brand sits in a sibling branch of the column, so it can be found only by climbing to the
// window and searching down from there. Building the roster does this by itself; no direct call is
// needed.
TEST_F(CaptainSelectionCardsTest, HideBrandHidesTheNearestWindowsBrandLine) {
  Engine::UI::RectTransform& window = ui.Add("Window");
  Engine::UI::RectTransform& header = ui.Add("Header", &window);
  Engine::UI::RectTransform& brand = ui.Add("Brand", &header);
  Engine::UI::RectTransform& body = ui.Add("Body", &window);
  Engine::UI::RectTransform& column = ui.Add("Column", &body);
  Cards::Roster(
      column, "Grid", [] { return Cards::Options{}; }, nullptr, nullptr, true, 1, nullptr);
  EXPECT_FALSE(brand.GetGameObject().ActiveSelf());
  Cards::HideBrand(nullptr);
}

}  // namespace
}  // namespace QuarnHalvane::UI
