/*
 * Checks the home panel at two levels. Plain tests call its static helpers with hand-built world
 * states and compare the exact texts, groups and button flags. The fixture tests open the real
 * cards in a HUD, type and press as a player would, then read the request that went out, hand back
 * a reply and look at what is drawn and kept. A request stays open until Answer is called, so the
 * state during a request and the state after it can be checked apart. Tests that skip signing in
 * by form set the world state on the client directly.
 */
#include "ui/screens/world/home_panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/save/test_world_state.h"
#include "engine/core/game_object.h"
#include "engine/input/clipboard.h"
#include "engine/input/system_browser.h"
#include "engine/json/json_parse.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "testing/artifacts.h"
#include "testing/sheet_page.h"
#include "testing/ui_driver.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/hooks/menu_hooks.h"
#include "ui/hud/hooks/shared_world_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/shared_world/shared_world_test_support.h"
#include "ui/screens/world/world_screens.h"

namespace QuarnHalvane::UI {
namespace {

using namespace SharedWorldTest;

// Builds a colony with just the fields that grouping and captions read. Leaving out the alliance
// gives an empty optional, which BotGroups files under the empty name.
Core::TestColony Colony(std::string id, std::string name, bool bot, std::optional<std::string> alliance = {}) {
  Core::TestColony colony;
  colony.Id = std::move(id);
  colony.Name = std::move(name);
  colony.IsBot = bot;
  colony.Alliance = std::move(alliance);
  return colony;
}

// The time is in Unix seconds, UTC; the event list draws it as hours and minutes.
Core::TestWorldEvent Event(int64_t at, std::string text) {
  Core::TestWorldEvent event;
  event.At = at;
  event.Text = std::move(text);
  return event;
}

// The Turkish texts are pinned word for word, while for English the test asks only that some text
// exists. Statuses 0, 500 and 404 share one message, so anything that is not a known refusal reads
// as a server that could not be reached.
TEST(HomePanelTest, SignInFailuresByStatus) {
  struct Case {
    int64_t status;
    const char* text;
  };
  for (const Case& c :
       {Case{429, "Çok fazla deneme. Bir dakika sonra tekrar dene."}, Case{401, "Hesap adı veya parola yanlış."},
        Case{400, "Hesap adı kullanılamıyor ya da parola 12 karakterden kısa."},
        Case{0, "Sunucuya ulaşılamadı. İnterneti ve ev sunucusunu kontrol et."},
        Case{500, "Sunucuya ulaşılamadı. İnterneti ve ev sunucusunu kontrol et."},
        Case{404, "Sunucuya ulaşılamadı. İnterneti ve ev sunucusunu kontrol et."}}) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(HomePanel::LoginFailure(c.status, false), c.text);
    EXPECT_FALSE(HomePanel::LoginFailure(c.status, true).empty());
  }
}

// The groups hold indexes into state.Colonies, not into a list of bots. The player at index 1 is
// skipped although the alliance matches, so Kuzey holds 0 and 3. Güney comes second because its
// first bot stands at index 2, and the bot without an alliance lands in a group with an empty
// name.
TEST(HomePanelTest, BotsAreGroupedByAllianceInOrderOfFirstAppearance) {
  Core::TestWorldState state;
  state.Colonies = {Colony("b1", "Ada", true, "Kuzey"), Colony("p1", "Oyuncu", false, "Kuzey"),
                    Colony("b2", "Bora", true, "Güney"), Colony("b3", "Cem", true, "Kuzey"),
                    Colony("b4", "Deniz", true)};
  const auto groups = HomePanel::BotGroups(state);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].first, "Kuzey");
  EXPECT_EQ(groups[0].second, (std::vector<size_t>{0, 3}));
  EXPECT_EQ(groups[1].first, "Güney");
  EXPECT_EQ(groups[1].second, (std::vector<size_t>{2}));
  EXPECT_EQ(groups[2].first, "");
  EXPECT_EQ(groups[2].second, (std::vector<size_t>{4}));
}

TEST(HomePanelTest, OnlyTheLastTwelveReadableEventsShowNewestFirst) {
  Core::TestWorldState state;
  // 00:00, 00:01, ... 00:14 UTC on 1 January 2027.
  constexpr int64_t Midnight = 1798761600;
  // Fifteen events one minute apart with a limit of twelve: events 0 to 2 fall away, and 14 down
  // to 3 remain, so the list runs from 00:14 back to 00:03.
  for (int i = 0; i < 15; ++i) state.Events.push_back(Event(Midnight + 60 * i, "olay " + std::to_string(i)));
  const std::vector<std::string> shown = HomePanel::LastEvents(state, 12);
  ASSERT_EQ(shown.size(), 12u);
  EXPECT_EQ(shown.front(), "00:14 · olay 14");
  EXPECT_EQ(shown.back(), "00:03 · olay 3");

  Core::TestWorldState few;
  // A negative time and one too far ahead to be a date are left out without ending the list, since
  // the good events on both sides of them still show. Seconds are cut, not rounded: 23:59:59 reads
  // 23:59.
  few.Events = {Event(Midnight + 13 * 3600 + 5 * 60, "ilk"), Event(-1, "bozuk"), Event(INT64_MAX, "çok ileri"),
                Event(Midnight + 23 * 3600 + 59 * 60 + 59, "son")};
  EXPECT_EQ(HomePanel::LastEvents(few, 12), (std::vector<std::string>{"23:59 · son", "13:05 · ilk"}));
}

// The sums run over all colonies, bots and players alike: one march, 3 + 2 upgrades, and 1,200,000
// + 34,567 = 1,234,567 gathered. Only the thousands separator and the words change with the
// language, comma for English and point for Turkish.
TEST(HomePanelTest, StatusLineCountsMarchesUpgradesAndGatheredInTheCulture) {
  Core::TestWorldState state;
  state.Colonies = {Colony("a", "A", true), Colony("b", "B", true), Colony("c", "C", false)};
  state.Colonies[0].March.emplace();
  state.Colonies[0].Upgrades = 3;
  state.Colonies[0].Gathered = 1'200'000;
  state.Colonies[2].Upgrades = 2;
  state.Colonies[2].Gathered = 34'567;
  EXPECT_EQ(HomePanel::StatusLine(state, true), "Active fleets: 1 · Upgrades: 5 · Gathered: 1,234,567");
  EXPECT_EQ(HomePanel::StatusLine(state, false), "Aktif filo: 1 · Yükseltme: 5 · Toplanan: 1.234.567");
  // Adding this to the 1,234,567 already there would pass the range of int64_t. The total must
  // stop at the largest value instead of wrapping to a negative number.
  state.Colonies[1].Gathered = INT64_MAX;
  EXPECT_EQ(HomePanel::StatusLine(state, false), "Aktif filo: 1 · Yükseltme: 5 · Toplanan: 9.223.372.036.854.775.807");
}

// The level comes from the CommandCenter entry and falls back to 1 when the building is absent.
// Without a march the colony reads as ready; with one, the phase picks the words.
TEST(HomePanelTest, BotCaptionShowsLevelOneWithoutACommandCenter) {
  Core::TestColony bot = Colony("b1", "Ada", true, "Kuzey");
  EXPECT_EQ(HomePanel::BotCaption(bot, false), "Ada · Sv1 · Hazır");
  bot.Buildings.insert_or_assign("CommandCenter", 7);
  bot.March.emplace();
  bot.March->Phase = "gathering";
  EXPECT_EQ(HomePanel::BotCaption(bot, true), "Ada · Lv7 · Gathering resources");
}

// Sets out which buttons a colony card offers for each mix of owner, war, running request and
// march. A running request closes the actions. A march closes gathering but not upgrading, and a
// building under way closes upgrading but not gathering. Recall is shown for a frontier hunt
// alone, and combat leaves it visible but closed. For another colony the war setting chooses
// between attack and the hint.
TEST(HomePanelTest, ColonyButtonMatrix) {
  using Buttons = HomePanel::ColonyButtons;
  struct Case {
    const char* name;
    bool own;
    bool war;
    bool busy;
    std::optional<std::string> kind;
    std::optional<std::string> phase;
    std::optional<std::string> upgrading;
    // The rows fill this by position, so they depend on the order in which ColonyButtons declares
    // its members. Reordering that struct would silently change what each row means.
    Buttons expected;
  };
  const Case cases[] = {
      {"own at home", true, false, false, {}, {}, {}, {true, false, false, true, false, false}},
      {"own at home, a request runs", true, false, true, {}, {}, {}, {false, false, false, false, false, false}},
      {"own upgrading", true, false, false, {}, {}, std::string("Mine"), {true, false, false, false, false, false}},
      {"own on a frontier hunt",
       true,
       false,
       false,
       "frontier-hunt",
       "outbound",
       {},
       {false, true, true, true, false, false}},
      {"own frontier march in combat",
       true,
       false,
       false,
       "frontier-hunt",
       "combat",
       {},
       {false, true, false, true, false, false}},
      {"own plain gather march",
       true,
       false,
       false,
       "gather",
       "outbound",
       {},
       {false, false, false, true, false, false}},
      {"other, war on", false, true, false, {}, {}, {}, {false, false, false, false, true, false}},
      {"other, war on, busy", false, true, true, {}, {}, {}, {false, false, false, false, false, false}},
      {"other, war off", false, false, false, {}, {}, {}, {false, false, false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Core::TestWorldState state;
    state.WarEnabled = c.war;
    Core::TestColony colony = Colony("c", "C", false);
    colony.Upgrade = c.upgrading;
    // Kind and phase only mean something on a march, so a row without a kind leaves the colony at
    // home and its phase is not used.
    if (c.kind) {
      colony.March.emplace();
      colony.March->Kind = c.kind;
      colony.March->Phase = c.phase;
    }
    const Buttons got = HomePanel::ButtonsFor(state, colony, c.own, c.busy);
    // The flags are compared one by one so that a failure names the button that differs, next to
    // the row name from the trace.
    EXPECT_EQ(got.gather, c.expected.gather);
    EXPECT_EQ(got.recallShown, c.expected.recallShown);
    EXPECT_EQ(got.recall, c.expected.recall);
    EXPECT_EQ(got.upgrade, c.expected.upgrade);
    EXPECT_EQ(got.attack, c.expected.attack);
    EXPECT_EQ(got.warHint, c.expected.warHint);
  }
}

// The digest for "abc" is the well-known SHA-256 test value. A digest is 32 bytes and each takes
// two hex digits, so the result has 64 characters whatever the length of the bearer.
TEST(HomePanelTest, SessionIdIsTheUpperCaseSha256OfTheBearer) {
  EXPECT_EQ(HomePanel::SessionId("abc"), "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
  EXPECT_EQ(HomePanel::SessionId("").size(), 64u);
}

// The HUD with the world family over the scripted transport; the shared-world client signs in
// through the fake accounts. Nothing is answered until the test answers it.
class HomePanelCardTest : public SharedWorldClientTest {
 public:
  // Made-up recovery code. It is distinctive enough that searching the drawn text and the log for
  // it gives no chance match.
  static constexpr const char* Code = "RC-7Q2M-9XKD";

  // The screen rows are set before Restart, so the HUD it brings up already knows the world
  // screens. Restart's argument picks the language, false for Turkish and true for English.
  HomePanelCardTest() {
    hud.rows = WorldScreens::Rows();
    Restart(false);
    Engine::Clipboard::ReplaceForTests([this](std::string_view text) {
      copied.emplace_back(text);
      return true;
    });
    Engine::SystemBrowser::ReplaceForTests([this](std::string_view url) {
      opened.emplace_back(url);
      return true;
    });
  }
  // Both replacements capture this fixture. They have to be withdrawn before it goes away, or a
  // later copy or page opening would write into destroyed vectors.
  ~HomePanelCardTest() override {
    Engine::Clipboard::ReplaceForTests(nullptr);
    Engine::SystemBrowser::ReplaceForTests(nullptr);
  }

  // The hook opens the sheet, and one frame runs before the test looks for controls in it.
  void ShowPanel() {
    Context().HooksOf<FrontierHooks>().ShowHomePanel();
    frames.Step(0.02);
  }
  // Searches only the sheet that is open now, and gives null when there is none. A pointer from
  // here should not be kept across a press or an answer, since either may draw another card.
  Engine::GameObject* Find(const std::string& name) const {
    Engine::GameObject* modal = hud.hud->Sheets().Modal();
    return modal ? Testing::SheetPage::FindUnder(*modal, name) : nullptr;
  }
  // Null when the control is missing or is not an input field, so it also serves to ask whether
  // the sign-in form is on screen.
  Engine::UI::InputField* Field(const std::string& name) const {
    Engine::GameObject* found = Find(name);
    return found ? found->GetComponent<Engine::UI::InputField>() : nullptr;
  }
  // Goes straight to the button component instead of simulating a pointer. The result tells
  // whether the button took the press; the frame runs either way, so a caller that expects a
  // refusal can ignore the result and check the effects.
  bool Press(const std::string& name) {
    Engine::GameObject* found = Find(name);
    auto* button = found ? found->GetComponent<Engine::UI::Button>() : nullptr;
    const bool pressed = button && button->Press();
    frames.Step(0.02);
    return pressed;
  }
  // False for a closed button and for a missing one alike. To prove that a button is shown but
  // closed, a test has to check Find as well.
  bool Usable(const std::string& name) const {
    Engine::GameObject* found = Find(name);
    auto* button = found ? found->GetComponent<Engine::UI::Button>() : nullptr;
    return button && button->Interactable();
  }
  // Every text the open sheet draws, joined.
  std::string Drawn() const {
    std::string all;
    // With no sheet open the result is an empty string, in which a search for forbidden text also
    // finds nothing. Tests that a secret is not drawn therefore first make sure that the expected
    // card is there.
    if (Engine::GameObject* modal = hud.hud->Sheets().Modal())
      for (Engine::UI::Text* text : modal->GetComponentsInChildren<Engine::UI::Text>(true))
        all += text->GetText() + "\n";
    return all;
  }
  // Both fields are used without a null check, so the sign-in form must be open.
  void Type(const std::string& name, const std::string& password) {
    Field("HomeAccountName")->SetText(name);
    Field("HomeAccountPassword")->SetText(password);
  }
  // The path under the nesting every player request gets.
  std::string LastPath() const {
    // Needs at least one request to have been sent. An address ending in
    // /resource-rewards208/v1/account/login gives /account/login; an address without the nesting
    // comes back whole, so a comparison with the short path then fails visibly.
    const std::string& url = transport.Requests().back().Url;
    const std::string nest = "/resource-rewards208/v1";
    const size_t at = url.find(nest);
    return at == std::string::npos ? url : url.substr(at + nest.size());
  }
  // Answers one waiting request and fails if there is none. The frames after it let the waiting
  // routine resume, redraw and send what follows, such as the join after a sign-up.
  void Answer(Server::WebResponse response) {
    ASSERT_TRUE(transport.AnswerNext(std::move(response)));
    frames.StepFrames(3, 0.02);
  }
  // A missing recovery code is written as a bare JSON null, not as a quoted string. The values are
  // pasted in without escaping, so they must not hold quotes or backslashes.
  static std::string Granted(const std::string& player, const std::string& bearer,
                             std::optional<std::string> recovery = std::nullopt) {
    return R"({"PlayerId":")" + player + R"(","Bearer":")" + bearer + R"(","RecoveryCode":)" +
           (recovery ? "\"" + *recovery + "\"" : std::string("null")) + "}";
  }
  // The player's colony gets the same id as the outer ColonyId, which is how the reply says which
  // colony is the player's own. War is off in it, which the sign-up test later reads on the panel.
  static std::string WorldReply(const std::string& colonyId) {
    return R"({"State":{"SettledAt":5000,"WarEnabled":false,"Colonies":[{"Id":")" + colonyId +
           R"(","Name":"Ayla","X":120,"Y":340},{"Id":"b1","Name":"Drone","X":700,"Y":700,"IsBot":true,"Alliance":"Kuzey"}]},"ColonyId":")" +
           colonyId + R"("})";
  }

  // Gives access to the panel itself, for starting its routine without going through a button.
  HomePanel& Feature() { return hud.hud->Feature<HomePanel>(); }
  // Lets 0.6 seconds of frames pass before drawing. The language suffix keeps the Turkish and the
  // English picture from overwriting each other.
  void Picture(const std::string& name) {
    frames.StepFrames(2, 0.3);
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + (Context().English() ? "_en" : "_tr") + ".png").string()).ok);
  }

  // Built from the base fixture's frame driver, which exists before any member of this class.
  Testing::UiDriver ui{frames};

  // Texts and addresses handed to the replaced clipboard and browser, in the order they came.
  std::vector<std::string> copied;
  std::vector<std::string> opened;
};

// Follows one failed sign-in from the empty form to the form shown again. The password must leave
// the field as soon as the request goes out, while the name survives the redraw for another try.
TEST_F(HomePanelCardTest, OfflineTheSignInFailsWithoutReachingAnyMachineAndEmptiesThePassword) {
  ShowPanel();
  ASSERT_NE(Field("HomeAccountName"), nullptr);
  ASSERT_NE(Field("HomeRecovery"), nullptr);
  EXPECT_NE(Drawn().find("Parola en az 12 karakter."), std::string::npos);
  // The rows: a plain name of up to 32, secrets of up to 256 drawn only as their mask.
  struct Row {
    const char* id;
    const char* hint;
    bool secret;
    int limit;
  };
  for (const Row& row :
       {Row{"HomeAccountName", "Hesap adı", false, 32}, Row{"HomeAccountPassword", "Parola", true, 256},
        Row{"HomeRecovery", "Kurtarma kodu", true, 256}}) {
    SCOPED_TRACE(row.id);
    Engine::UI::InputField* field = Field(row.id);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetContentType() == Engine::UI::InputField::ContentType::Password, row.secret);
    EXPECT_EQ(field->CharacterLimit(), row.limit);
    auto* hint = field->GetGameObject().FindChild("Placeholder")->GetComponent<Engine::UI::Text>();
    EXPECT_EQ(hint->GetText(), row.hint);
    auto* value = field->GetGameObject().FindChild("Value")->GetComponent<Engine::UI::Text>();
    // Rich text is off for the drawn value, so markup typed into a field appears as plain
    // characters.
    EXPECT_FALSE(value->SupportRichText());
  }
  Type("Komutan_1", "uzun-bir-parola-42");
  EXPECT_EQ(Field("HomeAccountPassword")
                ->GetGameObject()
                .FindChild("Value")
                ->GetComponent<Engine::UI::Text>()
                ->GetText()
                .find("uzun"),
            std::string::npos);
  ASSERT_TRUE(Press("HomeLogin"));
  ASSERT_EQ(transport.Requests().size(), 1u);
  const Testing::ScriptedWebTransport::Sent& sent = transport.Requests()[0];
  EXPECT_EQ(sent.Url.substr(0, std::string(PlayerBase).size()), PlayerBase);
  EXPECT_NE(sent.Url.find("/account/login"), std::string::npos);
  EXPECT_EQ(sent.TimeoutSeconds, 20);
  // There is no bearer before a sign-in, so the request must go out without one.
  EXPECT_EQ(Header(sent, "Authorization"), "");
  EXPECT_EQ(Header(sent, "Content-Type"), "application/json");
  // The recovery key is present but null: the form's recovery field takes part only when the
  // recover button is used.
  EXPECT_EQ(sent.Body, R"({"name":"Komutan_1","password":"uzun-bir-parola-42","recovery":null})");
  // Checked before any answer is given, so the clearing cannot depend on how the request ends.
  EXPECT_EQ(Field("HomeAccountPassword")->Text(), "");
  EXPECT_TRUE(Context().Busy().homeBusy);
  EXPECT_FALSE(Usable("HomeLogin") || Usable("HomeRegister") || Usable("HomeRecover"));

  // The transport reports a failed connection, with no status from a server. The request must
  // still release the busy flag, or the form would stay closed for good.
  Answer(NoAnswer(Server::WebOutcome::ConnectionFailed));
  EXPECT_FALSE(Context().Busy().homeBusy);
  EXPECT_EQ(Client().HomeError(), "Sunucuya ulaşılamadı. İnterneti ve ev sunucusunu kontrol et.");
  EXPECT_NE(Drawn().find("Sunucuya ulaşılamadı."), std::string::npos);
  ASSERT_NE(Field("HomeAccountName"), nullptr);
  EXPECT_EQ(Field("HomeAccountName")->Text(), "Komutan_1") << "the name typed stays for another try";
  EXPECT_EQ(Field("HomeAccountPassword")->Text(), "");
  EXPECT_TRUE(accounts.adopts.empty());
  EXPECT_FALSE(hud.log.Contains("uzun-bir-parola-42"));
}

// Holds the busy flag by hand and tries both ways in: the button, and the routine behind it.
// Neither may send anything or clear the typed password.
TEST_F(HomePanelCardTest, ASignInWhileAHomeRequestRunsIsIgnoredAndTheFormStays) {
  ShowPanel();
  Type("Komutan_1", "uzun-bir-parola-42");
  Context().Busy().homeBusy = true;
  Press("HomeLogin");
  // Starts the routine directly, which shows that it checks the busy flag itself and does not rely
  // on the button being closed.
  Context().StartRoutine(Feature().HomeLogin("Komutan_1", "uzun-bir-parola-42", false, std::nullopt));
  frames.Step(0.02);
  Context().Busy().homeBusy = false;
  EXPECT_TRUE(transport.Requests().empty());
  EXPECT_EQ(Field("HomeAccountPassword")->Text(), "uzun-bir-parola-42");
  EXPECT_EQ(Field("HomeAccountName")->Text(), "Komutan_1");
}

// Walks the whole sign-up: register, adopt the granted account, join the world with the new
// bearer, then show the recovery card. The card stays in front although the world has already
// arrived, and the panel appears only after the code is hidden.
TEST_F(HomePanelCardTest, ASignUpWithACodeEndsOnTheSignInCardWhereTheCodeIsCopiedNeverDrawn) {
  ShowPanel();
  Type("Yeni_Komutan", "uzun-bir-parola-42");
  ASSERT_TRUE(Press("HomeRegister"));
  EXPECT_EQ(LastPath(), "/account/register");
  Answer(Echoed(200, Granted("p-9", "bearer-9", std::string(Code))));
  ASSERT_EQ(accounts.adopts.size(), 1u);
  // The adopted account is tied to the address of the server that granted it, beside the player id
  // and the bearer.
  EXPECT_EQ(accounts.adopts[0], (Adopt{"https://world-test.quarn.invalid", "p-9", "bearer-9"}));
  // The join follows with the new bearer.
  ASSERT_EQ(transport.Requests().size(), 2u);
  EXPECT_EQ(LastPath(), "/shared-world/join");
  EXPECT_EQ(Header(transport.Requests()[1], "Authorization"), "Bearer bearer-9");
  Answer(Echoed(200, WorldReply("p-9")));

  ASSERT_NE(Find("HomeRecoveryCopy"), nullptr);
  ASSERT_NE(Find("HomeRecoveryHide"), nullptr);
  EXPECT_NE(Drawn().find("Kurtarma kodunu güvenli bir yerde sakla."), std::string::npos);
  // The card must offer the code without showing it; the copy button below is the way to get it.
  EXPECT_EQ(Drawn().find(Code), std::string::npos);
  EXPECT_FALSE(hud.log.Contains(Code));
  EXPECT_TRUE(copied.empty());
  ASSERT_TRUE(Press("HomeRecoveryCopy"));
  EXPECT_EQ(copied, std::vector<std::string>{Code});

  ASSERT_TRUE(Press("HomeRecoveryHide"));
  // Hiding does more than close the card: the client drops the code.
  EXPECT_EQ(Client().HomeRecovery(), std::nullopt);
  EXPECT_NE(Find("HomeRefresh"), nullptr) << Drawn();
  EXPECT_NE(Drawn().find("SAVAŞ KAPALI"), std::string::npos);
}

// Recovery sends the typed code together with a new password in one request, so both fields hold a
// secret and both are emptied before any answer arrives.
TEST_F(HomePanelCardTest, ARecoveryCarriesTheCodeAndEmptiesBothSecretFields) {
  ShowPanel();
  Type("Komutan_1", "yeni-uzun-parola-77");
  Field("HomeRecovery")->SetText("RC-OLD-CODE");
  ASSERT_TRUE(Press("HomeRecover"));
  EXPECT_EQ(LastPath(), "/account/recover");
  EXPECT_EQ(transport.Requests()[0].Body,
            R"({"name":"Komutan_1","password":"yeni-uzun-parola-77","recovery":"RC-OLD-CODE"})");
  EXPECT_EQ(Field("HomeAccountPassword")->Text(), "");
  EXPECT_EQ(Field("HomeRecovery")->Text(), "");
}

TEST_F(HomePanelCardTest, ASuccessThatDoesNotDecodeAdoptsNothingAndFreesTheRequest) {
  struct Case {
    const char* name;
    Server::WebResponse reply;
    const char* error;
  };
  // The first two rows have status 200 but no usable account, and end with the same message as an
  // unreachable server. For the refusals the status alone picks the message: the 400 reply has a
  // plain JSON string as its body and is still read correctly.
  const Case cases[] = {
      {"not JSON", Echoed(200, "<html>"), "Sunucuya ulaşılamadı. İnterneti ve ev sunucusunu kontrol et."},
      {"no bearer", Echoed(200, R"({"PlayerId":"p-9"})"),
       "Sunucuya ulaşılamadı. İnterneti ve ev sunucusunu kontrol et."},
      {"wrong password", Echoed(401, "{}"), "Hesap adı veya parola yanlış."},
      {"too many", Echoed(429, "{}"), "Çok fazla deneme. Bir dakika sonra tekrar dene."},
      {"bad name", Echoed(400, "\"x\""), "Hesap adı kullanılamıyor ya da parola 12 karakterden kısa."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts over, so the adopted accounts and the request count checked below belong to
    // that case alone.
    Restart(false);
    ShowPanel();
    Type("Komutan_1", "uzun-bir-parola-42");
    ASSERT_TRUE(Press("HomeLogin"));
    Answer(c.reply);
    EXPECT_TRUE(accounts.adopts.empty());
    EXPECT_FALSE(Context().Busy().homeBusy);
    EXPECT_EQ(Client().HomeError(), c.error);
    EXPECT_NE(Field("HomeAccountPassword"), nullptr);
    // Still just the sign-in request: without an adopted account no join may follow.
    EXPECT_EQ(transport.Requests().size(), 1u);
  }
}

// A 401 means the server no longer accepts the bearer, so it ends the local sign-in just as a
// success does. After a server error or no answer the session may still be live, so the player
// stays signed in and can try again.
TEST_F(HomePanelCardTest, SignOutSendsTheBearersHashAndA401SignsOutLikeASuccess) {
  struct Case {
    const char* name;
    Server::WebResponse reply;
    bool signedOut;
  };
  const Case cases[] = {
      {"success", Echoed(200, "{}"), true},
      {"401", Echoed(401, "{}"), true},
      {"server error", Echoed(500, "{}"), false},
      {"no answer", NoAnswer(Server::WebOutcome::ConnectionFailed), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart(false);
    SignInPlayer();
    // Puts a recovery code in place so that the checks after a successful sign-out can show that
    // it is dropped too.
    Client().SetHomeRecovery(std::string(Code));
    Context().HooksOf<SharedWorldHooks>().ShowHomeLogin();
    frames.Step(0.02);
    ASSERT_TRUE(Press("HomeLogout"));
    const Testing::ScriptedWebTransport::Sent sent = transport.Requests().back();
    EXPECT_EQ(LastPath(), "/account/revoke");
    EXPECT_EQ(sent.TimeoutSeconds, 12);
    EXPECT_EQ(Header(sent, "Authorization"), "Bearer " + std::string(PlayerToken));
    // The body names the session by the hash of the bearer, while the bearer itself travels only
    // in the Authorization header.
    EXPECT_EQ(sent.Body, R"({"sessionId":")" + HomePanel::SessionId(PlayerToken) + R"("})");
    Answer(c.reply);
    EXPECT_FALSE(Context().Busy().homeBusy);
    EXPECT_EQ(accounts.clears, c.signedOut ? 1 : 0);
    if (c.signedOut) {
      EXPECT_EQ(Client().HomeError(), std::nullopt);
      EXPECT_EQ(Client().HomeRecovery(), std::nullopt);
      EXPECT_FALSE(Client().HomePlayerReady());
      EXPECT_NE(Field("HomeAccountName"), nullptr);
    } else {
      EXPECT_EQ(Client().HomeError(), "Çıkış sunucuya ulaşmadı; yeniden dene.");
      EXPECT_TRUE(Client().HomePlayerReady());
      EXPECT_NE(Find("HomeLogout"), nullptr);
    }
  }
}

TEST_F(HomePanelCardTest, TheAccountAndDeletionButtonsLeadToTheAccountPagesAndTheSecurePage) {
  SignInPlayer();
  int accountsOpened = 0;
  // Replaces the hook with a counter, so the test sees that the button leads there without opening
  // the account pages.
  Context().HooksOf<MenuHooks>().OpenAccount = [&accountsOpened](std::function<void()>) { ++accountsOpened; };
  Context().HooksOf<SharedWorldHooks>().ShowHomeLogin();
  frames.Step(0.02);
  ASSERT_TRUE(Press("HomeCloudAccount"));
  EXPECT_EQ(accountsOpened, 1);
  // The account button led away from the card, so it is opened again before the second button is
  // tried.
  Context().HooksOf<SharedWorldHooks>().ShowHomeLogin();
  frames.Step(0.02);
  ASSERT_TRUE(Press("HomeDeleteInfo"));
  EXPECT_EQ(opened, std::vector<std::string>{"https://world-test.quarn.invalid/account-deletion/"});
  EXPECT_TRUE(transport.Requests().empty());
}

// Sets the world on the client directly and checks that the panel draws it without sending a
// request. The names carry markup on purpose, to show that a player's name is drawn as typed.
TEST_F(HomePanelCardTest, ThePanelShowsTheWorldAndItsStatusLine) {
  SignInPlayer();
  Core::TestWorldState state;
  state.WarEnabled = true;
  state.Colonies = {Colony("p-1", "Ayla <b>", false), Colony("b1", "Ada", true, "Kuzey"),
                    Colony("b2", "Bora", true, "Güney"), Colony("b3", "Cem", true, "Kuzey")};
  state.Colonies[0].Gathered = 4500;
  state.Colonies[1].March.emplace();
  state.Events = {Event(1798761600 + 3600, "Ada kaynak topladı")};
  Client().SetHomeState(state, "p-1");
  // Moves the next poll far past the few frames that run here. Without it a refresh could go out
  // and break the check at the end that no request was sent.
  Client().SetHomePollAt(1e9);
  ShowPanel();
  const std::string drawn = Drawn();
  EXPECT_NE(drawn.find("SAVAŞ AÇIK · Farklı Birliklerdeki oyuncular ve botlar hedef olabilir."), std::string::npos);
  EXPECT_NE(drawn.find("Savaş durumunu sunucu sahibi yönetir."), std::string::npos);
  ASSERT_NE(drawn.find("Kuzey · 2 üye"), std::string::npos);
  ASSERT_NE(drawn.find("Güney · 1 üye"), std::string::npos);
  // The alliances keep the order in which their first bot appears in the document, as BotGroups
  // gives them.
  EXPECT_LT(drawn.find("Kuzey · 2 üye"), drawn.find("Güney · 1 üye"));
  EXPECT_NE(drawn.find("01:00 · Ada kaynak topladı"), std::string::npos);
  EXPECT_NE(Find("HomePlayer_0"), nullptr);
  EXPECT_NE(Find("HomeBot_b1"), nullptr);
  EXPECT_NE(Find("HomeAccount"), nullptr);
  Engine::GameObject* player = Find("HomePlayer_0");
  auto* caption = player->FindChild("Caption")->GetComponent<Engine::UI::Text>();
  EXPECT_EQ(caption->GetText(), "Ayla <b> · Sen");
  EXPECT_FALSE(caption->SupportRichText());
  // Runs one more second of frames before reading the status line. The single fleet is the march
  // of b1, and the 4,500 gathered is the player's own.
  frames.StepFrames(20, 0.05);
  EXPECT_NE(Drawn().find("Aktif filo: 1 · Yükseltme: 0 · Toplanan: 4.500"), std::string::npos);
  EXPECT_TRUE(transport.Requests().empty());
}

// Draws the three cards in both languages for inspection by eye. The sign-up takes two answers,
// one for the registration and one for the join that follows it.
TEST_F(HomePanelCardTest, TheSignInRecoveryAndPanelCardsDrawInBothLanguages) {
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english);
    Restart(english);
    ShowPanel();
    Type(english ? "New_Commander" : "Yeni_Komutan", "uzun-bir-parola-42");
    Picture("home_login");
    ASSERT_TRUE(Press("HomeRegister"));
    Answer(Echoed(200, Granted("p-9", "bearer-9", std::string(Code))));
    Answer(Echoed(200, WorldReply("p-9")));
    ASSERT_NE(Find("HomeRecoveryCopy"), nullptr);
    Picture("home_recovery");
    ASSERT_TRUE(Press("HomeRecoveryHide"));
    ASSERT_NE(Find("HomeRefresh"), nullptr);
    Picture("home_panel");
  }
}

// Gives the player's colony a running upgrade and a march in combat at once, so that gathering,
// recall and upgrading are all closed for different reasons. The bot's card then shows the attack
// button closed because war is off.
TEST_F(HomePanelCardTest, TheColonyCardOffersOnlyWhatTheColonyCanDoNow) {
  SignInPlayer();
  Core::TestWorldState state;
  state.SettledAt = 10'000;
  state.WarEnabled = false;
  state.Colonies = {Colony("p-1", "Ayla", false), Colony("b1", "Ada", true, "Kuzey")};
  // A reference into the vector: adding colonies after this line could move the elements and leave
  // it dangling.
  Core::TestColony& own = state.Colonies[0];
  own.Buildings.insert_or_assign("CommandCenter", 3);
  own.Buildings.insert_or_assign("Mine", 2);
  own.Upgrade = "Mine";
  // The remaining time is measured from the document's SettledAt and not from the device clock:
  // 10,090 - 10,000 = 90 seconds, drawn as 1m 30s.
  own.UpgradeAt = 10'090;
  own.Ready.insert_or_assign("Unit_Hauler", 4);
  own.Gathered = 12'345;
  own.March.emplace();
  own.March->Kind = "frontier-hunt";
  own.March->Phase = "combat";
  Client().SetHomeState(state, "p-1");
  Client().SetHomePollAt(1e9);

  Context().HooksOf<FrontierHooks>().DrawHomeColony(0);
  frames.Step(0.02);
  const std::string drawn = Drawn();
  EXPECT_NE(drawn.find("Senin test kolonin · Çatışmada"), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("Hazır gemi: 4 · Hasarlı: 0\nToplanan kaynak: 12.345 · Savaş: 0"), std::string::npos);
  EXPECT_NE(drawn.find("Mine  Sv2 → 3 · 1m 30s"), std::string::npos);
  EXPECT_FALSE(Usable("HomeGather"));
  // Recall is checked for presence first, because Usable would also be false if the button were
  // missing. Combat must leave it visible but closed.
  ASSERT_NE(Find("HomeRecall"), nullptr);
  EXPECT_FALSE(Usable("HomeRecall"));
  // The upgrade under way is on the mine, yet the command center is closed as well: one running
  // upgrade blocks the others.
  EXPECT_FALSE(Usable("HomeUpgrade_CommandCenter"));
  EXPECT_FALSE(Usable("HomeUpgrade_Mine"));
  EXPECT_EQ(Find("HomeAttack"), nullptr);

  // The index counts through state.Colonies, so 1 is the bot.
  Context().HooksOf<FrontierHooks>().DrawHomeColony(1);
  frames.Step(0.02);
  EXPECT_NE(Drawn().find("Bot · Kuzey · Hazır"), std::string::npos);
  ASSERT_NE(Find("HomeAttack"), nullptr);
  EXPECT_FALSE(Usable("HomeAttack"));
  EXPECT_NE(Drawn().find("Önce Ev sunucusu ekranından savaşları aç."), std::string::npos);
  ASSERT_TRUE(Press("HomeControl"));
  EXPECT_NE(Find("HomeRefresh"), nullptr);

  // Nothing is drawn for an index the document does not hold.
  Context().HooksOf<FrontierHooks>().DrawHomeColony(7);
  // Indexes beyond the end and below zero are both ignored, and the panel opened before stays on
  // screen.
  Context().HooksOf<FrontierHooks>().DrawHomeColony(-1);
  frames.Step(0.02);
  EXPECT_NE(Find("HomeRefresh"), nullptr);
  EXPECT_TRUE(transport.Requests().empty());
}

}  // namespace
}  // namespace QuarnHalvane::UI
