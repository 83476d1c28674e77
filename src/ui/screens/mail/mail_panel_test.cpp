/*
 * Checks the mail panel inside an offline HUD: what it shows and what it does to the mailbox.
 * Fixture tests file messages in the session's mailbox, redraw the panel by opening, refreshing or
 * stepping frames, then look up its child objects by name to read texts, colours and states. The
 * lookups need the panel pointer, which Start sets; the test of the first opening sets it by hand.
 * Many expected numbers rest on two facts: ids count up from 1 in a new mailbox, and rows run
 * newest first. The last test makes a panel that has no session.
 */
#include "ui/screens/mail/mail_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colony_link/colony_world_link.h"
#include "core/save/colony_link_reply.h"
#include "core/save/colony_link_save.h"
#include "engine/core/game_object.h"
#include "engine/json/json_parse.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frontier/frontier_layout.h"
#include "mail/mailbox_service.h"
#include "mail/strategic_report_delivery_207.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/scoped_env.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/legacy_panel_hooks.h"
#include "ui/hud/hooks/mail_hooks.h"
#include "ui/hud/hooks/quest_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"

namespace QuarnHalvane::UI {
namespace {

using Core::MailKind;
using Core::MailMessageSaveData;

// With no target the report is about a level 5 creature; with one it becomes a strategic report,
// which the panel words differently.
MailMessageSaveData Battle(int64_t timestamp, std::optional<std::string> target = std::nullopt) {
  MailMessageSaveData message;
  message.Kind = MailKind::BattleReport;
  message.Timestamp = timestamp;
  message.Battle.emplace();
  message.Battle->Outcome = Combat::CombatOutcome::Victory;
  message.Battle->CreatureLevel = 5;
  message.Battle->StrategicTarget = std::move(target);
  message.Battle->PlayerGroups = {{"Unit_Raider", 1, 6, 3, 1, 2}};
  return message;
}

// The reward text carries markup on purpose: the escaping test can then tell an escaped body from
// a raw one.
MailMessageSaveData System(int64_t timestamp) {
  MailMessageSaveData message;
  message.Kind = MailKind::System;
  message.Timestamp = timestamp;
  message.CommitteeRewardText = "<b>Ödül</b>";
  return message;
}

// Shares its Kind with Battle but leaves the Battle part empty, so only the Pvp part tells the two
// apart. The player defends and the attacker lost.
MailMessageSaveData Pvp(int64_t timestamp) {
  MailMessageSaveData message;
  message.Kind = MailKind::BattleReport;
  message.Timestamp = timestamp;
  message.Pvp.emplace();
  message.Pvp->Perspective = Core::PvpReportPerspective::Defender;
  message.Pvp->AttackerOutcome = Combat::CombatOutcome::Defeat;
  return message;
}

// Reads the object's own Text first, then that of its Caption child, which is how buttons are
// read. The two placeholders make a failed comparison say whether the object or its text was
// absent.
std::string TextOf(Engine::GameObject* object) {
  if (object == nullptr) return "<none>";
  if (auto* text = object->GetComponent<Engine::UI::Text>()) return text->GetText();
  if (Engine::GameObject* caption = object->FindChild("Caption"))
    return caption->GetComponent<Engine::UI::Text>()->GetText();
  return "<no text>";
}

// Depth first, the root included; with a repeated name the first match in child order wins. Active
// state is not looked at, so a hidden object can be found and then reported as hidden.
Engine::GameObject* Find(Engine::GameObject& root, std::string_view name) {
  if (root.Name() == name) return &root;
  for (size_t i = 0; i < root.ChildCount(); ++i)
    if (Engine::GameObject* found = Find(*root.Child(i), name)) return found;
  return nullptr;
}

// The HUD with the mail family over a new colony; the panel is the HUD's.
class MailPanelTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  MailPanelTest() : OfflineHud(MailScreens::Rows()) {}

  // Returns void because the ASSERT macros need that; a fatal failure leaves Start only, not the
  // test that called it.
  void Start(bool english = false) {
    ASSERT_TRUE(StartHud(runtime, english));
    // The panel is made at its first opening; the tests start from it made and closed.
    hud->Chrome().GetActions().OpenMail();
    panel = Engine::FindFirstObjectByType<MailPanel>();
    ASSERT_NE(panel, nullptr);
    panel->Close();
    runtime.Step(0.05);
    mail = session->Mail();
    ASSERT_NE(mail, nullptr);
    // The same account as Strategic::Account, so a report delivered by that helper belongs to the
    // connected player.
    client.connection.PlayerId = "acc-1";
  }
  // Runs before the members are destroyed, so the HUD ends while the frame driver still exists.
  // The check covers a test that never got a HUD.
  void TearDown() override {
    if (hud != nullptr) End(runtime);
  }

  // Searches below the panel only, so panel must be set before this or a helper built on it is
  // used.
  Engine::GameObject* Part(std::string_view name) const { return Find(panel->GetGameObject(), name); }
  std::string Shown(std::string_view name) const { return TextOf(Part(name)); }
  // A missing object counts as inactive, so a false result does not prove that an object of this
  // name exists.
  bool Active(std::string_view name) const {
    Engine::GameObject* object = Part(name);
    return object != nullptr && object->ActiveInHierarchy();
  }
  // False for a missing object too; an object that is found must carry a Button.
  bool Interactable(std::string_view name) const {
    Engine::GameObject* object = Part(name);
    return object != nullptr && object->GetComponent<Engine::UI::Button>()->Interactable();
  }
  // The index is the place in the drawn list, 0 being the newest message, not a mail id.
  Engine::UI::Button& RowButton(size_t index) const { return *panel->Rows()[index].Visual.Button; }
  // Raises the click event directly, with no pointer involved; whether a button is enabled is
  // therefore checked apart, through Interactable.
  void Click(std::string_view name) const { Part(name)->GetComponent<Engine::UI::Button>()->OnClick().Raise(); }

  Testing::FrameDriver runtime;
  // Both pointers are borrowed: the panel lives in the HUD's scene and the mailbox belongs to the
  // session.
  MailPanel* panel = nullptr;
  Mail::MailboxService* mail = nullptr;
};

// Follows the launcher through three states: closed with unread mail, open, and closed with all
// mail read. The last two share a colour, so only the caption tells them apart.
TEST_F(MailPanelTest, LauncherCountsTheUnreadInTheAlertColourAndReadsCloseWhileOpen) {
  Start();
  for (int64_t t : {10, 20, 30}) mail->Add(Battle(t));
  // The HUD keeps this button hidden, so the test has to turn it on first.
  panel->SetLauncherVisible(true);
  panel->Refresh();
  // A lambda, so that each check reads the colour of that moment.
  auto face = [&] { return Part("OpenMail")->GetComponent<Engine::UI::Image>()->GetColor(); };
  EXPECT_EQ(Shown("OpenMail"), "Posta (3)");
  EXPECT_EQ(face(), MailPanel::AlertColour);
  Click("OpenMail");
  EXPECT_TRUE(panel->ListVisible());
  EXPECT_EQ(Shown("OpenMail"), "Kapat");
  EXPECT_EQ(face(), MailPanel::OpenColour);
  Click("OpenMail");
  EXPECT_FALSE(panel->ListVisible());
  // The three messages added above got ids 1 to 3 in order; reading them all removes the count
  // from the caption.
  for (int32_t id : {1, 2, 3}) mail->MarkRead(id);
  panel->Refresh();
  EXPECT_EQ(Shown("OpenMail"), "Posta");
  EXPECT_EQ(face(), MailPanel::OpenColour);
}

TEST_F(MailPanelTest, TheHudHidesTheLauncherAndOpensThePanelFromItsMailShortcut) {
  Start();
  EXPECT_FALSE(Active("OpenMail"));
  hud->Chrome().GetActions().OpenMail();
  EXPECT_TRUE(panel->ListVisible());
  EXPECT_TRUE(Active("MailSheet"));
  EXPECT_FALSE(Active("MailDetail"));
}

// Calls StartHud instead of Start, because Start already opens the panel once and the checks need
// a HUD that has none yet.
TEST_F(MailPanelTest, ThePanelIsMadeOnceAtItsFirstOpeningWithTheLauncherTheHudHid) {
  ASSERT_TRUE(StartHud(runtime, false));
  const auto panels = [] { return Engine::Runtime::Current().Scenes().FindObjectsByType<MailPanel>(true); };
  EXPECT_TRUE(panels().empty());
  // The first opening goes through the hook, the second through the chrome's shortcut; both must
  // end at the same panel. The empty function means that there is no caller to go back to.
  hud->Context().Call("OpenCategory174", hud->Context().HooksOf<MailHooks>().OpenCategory174, std::string("battle"),
                      std::function<void()>{});
  ASSERT_EQ(panels().size(), 1u);
  MailPanel* first = panels()[0];
  // Start did not run, so the pointer that Active searches from is set here.
  panel = first;
  EXPECT_TRUE(first->ListVisible());
  EXPECT_EQ(first->Filter(), "battle");
  EXPECT_FALSE(Active("OpenMail"));
  first->Close();
  hud->Chrome().GetActions().OpenMail();
  ASSERT_EQ(panels().size(), 1u);
  EXPECT_EQ(panels()[0], first);
  EXPECT_TRUE(first->ListVisible());
  EXPECT_FALSE(Active("OpenMail"));
}

TEST_F(MailPanelTest, CountLineAndRowsNewestFirstInEnglish) {
  Start(true);
  for (int i = 0; i < 12; ++i) {
    const MailMessageSaveData filed = mail->Add(Battle(100 + i));
    // Marks i from 5 to 11, which are ids 6 to 12: 7 read and 5 unread.
    if (i >= 5) mail->MarkRead(filed.Id);
  }
  panel->Open();
  EXPECT_EQ(Shown("MailboxCount"), "12 / 200  ·  5 unread");
  ASSERT_EQ(panel->Order().size(), 12u);
  EXPECT_EQ(panel->Order().front(), 12);
  EXPECT_EQ(panel->Order().back(), 1);
  // Row 0 is id 12, one of those marked read; row 11 is id 1, still unread.
  EXPECT_EQ(panel->Rows()[0].Visual.State->GetText(), "Read");
  EXPECT_EQ(panel->Rows()[11].Visual.State->GetText(), "NEW");
  EXPECT_EQ(Shown("DeleteRead"), "Delete read (7)");
  EXPECT_FALSE(Active("EmptyInbox"));
}

TEST_F(MailPanelTest, OpeningAMessageMarksItReadAndEnablesDeleteRead) {
  Start(true);
  mail->Add(Battle(100));
  panel->Open();
  // With nothing read the button carries no count and is disabled; opening the message below
  // changes both without an explicit Refresh.
  EXPECT_EQ(Shown("DeleteRead"), "Delete read");
  EXPECT_FALSE(Interactable("DeleteRead"));
  RowButton(0).OnClick().Raise();
  EXPECT_TRUE(mail->Find(1)->IsRead);
  EXPECT_EQ(panel->OpenId(), 1);
  EXPECT_TRUE(Active("MailDetail"));
  EXPECT_EQ(panel->Rows()[0].Visual.State->GetText(), "Read");
  EXPECT_EQ(Shown("DeleteRead"), "Delete read (1)");
  EXPECT_TRUE(Interactable("DeleteRead"));
  // The detail: sides of a battle, a rich body, no quest button.
  EXPECT_TRUE(Active("ReportSides207"));
  EXPECT_FALSE(Active("QuestReward"));
}

// Two empty states with their own texts: a tab with no match while other mail exists, and a
// mailbox with nothing in it.
TEST_F(MailPanelTest, EmptyTextsOfATabAndOfTheWholeMailbox) {
  Start();
  mail->Add(Battle(100));
  panel->Open();
  Click("MailTab:system");
  EXPECT_EQ(panel->Filter(), "system");
  EXPECT_TRUE(Active("EmptyInbox"));
  EXPECT_EQ(Shown("EmptyTitle"), "Bu kategoride mesaj yok");
  EXPECT_EQ(Shown("EmptyHelp"), "Diğer mesajlar için Tümü sekmesini aç.");
  // The row's object outlives the filtering and is only switched off, so it can still be reached
  // here.
  EXPECT_FALSE(RowButton(0).GetGameObject().ActiveSelf());
  // Removes the only message; the tab click that follows redraws the list.
  mail->Delete(1);
  Click("MailTab:all");
  EXPECT_EQ(Shown("EmptyTitle"), "Henüz mesaj yok");
  EXPECT_EQ(Shown("EmptyHelp"), "Savaş raporları ve koloni bildirimleri burada görünecek.");
}

// A tap counts only while the situation in which the row was drawn still holds. Each case changes
// one thing between drawing and tapping; the first changes nothing and shows that the tap works
// otherwise.
TEST_F(MailPanelTest, AStaleRowClickDoesNothing) {
  struct Case {
    const char* name;
    std::function<void(MailPanelTest&)> change;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"nothing changed", [](MailPanelTest&) {}, true},
      {"another player", [](MailPanelTest& t) { t.client.connection.PlayerId = "acc-2"; }, false},
      {"a new token", [](MailPanelTest& t) { ++t.client.credentialGeneration; }, false},
      {"list hidden", [](MailPanelTest& t) { t.panel->ToggleList(); }, false},
      {"its mail deleted before the redraw", [](MailPanelTest& t) { t.mail->Delete(2); }, false},
  };
  Start(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel->Close();
    // Empties the mailbox and restarts the ids, so that in each round the two messages are 1 and 2
    // and row 0 is mail 2.
    mail->StartNew();
    // Undoes the case that switches player. The raised token generation needs no reset, as the
    // rows are drawn again after it.
    client.connection.PlayerId = "acc-1";
    mail->Add(Battle(100));
    mail->Add(Battle(200));
    panel->Open();
    // The tap lands after the change and before the next redraw.
    c.change(*this);
    RowButton(0).OnClick().Raise();
    EXPECT_EQ(panel->OpenId() != 0, c.opens);
    // The null check is for the case that deletes mail 2; there the message counts as not opened.
    EXPECT_EQ(mail->Find(2) != nullptr && mail->Find(2)->IsRead, c.opens);
  }
}

// Covers the claim button's count, its retry caption, and the handover to the reward inbox.
TEST_F(MailPanelTest, ClaimAllWaitsForTheRewardSheetAndReadsTryAgainWhilePending) {
  Start(true);
  panel->Open();
  // The reward mail sheet has not joined: its tab and the claim are off.
  EXPECT_EQ(Shown("MailClaimAll181"), "Claim all · 0");
  EXPECT_FALSE(Interactable("MailClaimAll181"));
  EXPECT_FALSE(Interactable("MailTab:rewards"));

  client.AddRewardMail("r1");
  client.AddRewardMail("r2");
  // This mail, added with a further argument, is left out of the count: three are filed and the
  // caption below says 2.
  client.AddRewardMail("r3", 50);
  std::vector<std::string> calls;
  MailHooks& hooks = hud->Context().HooksOf<MailHooks>();
  // Notes whether a way back was handed over as well as the call itself, so one list proves both
  // the arguments and the order.
  hooks.OpenRewardInbox = [&](std::function<void()> back) { calls.push_back(back ? "inbox with back" : "inbox"); };
  hooks.ClaimAllRewardMail181 = [&] { calls.push_back("claim"); };
  hooks.CanClaimAllRewardMail181 = [] { return true; };
  panel->Refresh();
  EXPECT_EQ(Shown("MailClaimAll181"), "Claim all · 2");
  EXPECT_TRUE(Interactable("MailClaimAll181"));
  EXPECT_TRUE(Interactable("MailTab:rewards"));
  // A pending claim turns the caption into a retry; the pending build further down shows that
  // another action leaves the count in place.
  client.connection.PendingColony = Engine::Json::Parse(R"({"action":"mail-claim-all","ids":["r1"]})").Value;
  panel->Refresh();
  EXPECT_EQ(Shown("MailClaimAll181"), "Try again");
  client.connection.PendingColony = Engine::Json::Parse(R"({"action":"build"})").Value;
  panel->Refresh();
  EXPECT_EQ(Shown("MailClaimAll181"), "Claim all · 2");

  panel->Close();
  // Opened with a way back, which must reach the inbox when the claim button is clicked.
  panel->Open([] {});
  Click("MailClaimAll181");
  EXPECT_FALSE(panel->ListVisible());
  // The order matters: the inbox is opened first and the claim is sent after it.
  EXPECT_EQ(calls, (std::vector<std::string>{"inbox with back", "claim"}));
  panel->Open();
  Click("MailTab:rewards");
  EXPECT_FALSE(panel->ListVisible());
  // This time the panel was opened without a way back, so the inbox gets an empty function.
  EXPECT_EQ(calls.back(), "inbox");
}

TEST_F(MailPanelTest, TheDailyQuestNoticeLeadsToTheQuestsDailyTab) {
  Start();
  mail->FileQuestReward(20000);
  std::string tab;
  // Replaces the quest screen's hook to catch the tab name; tab is a local, so the hook is good
  // only within this test.
  hud->Context().HooksOf<QuestHooks>().OpenQuestTab = [&](const std::string& name) { tab = name; };
  panel->Open();
  RowButton(0).OnClick().Raise();
  ASSERT_TRUE(Active("QuestReward"));
  EXPECT_FALSE(Active("ReportSides207"));
  Click("QuestReward");
  EXPECT_EQ(tab, "daily");
  // Following the link leaves neither the list nor the message open behind the quest screen.
  EXPECT_FALSE(panel->ListVisible());
  EXPECT_FALSE(panel->DetailVisible());
}

// Covers both ways to delete while a message is open: the message itself, then the read ones as a
// group. In each case the detail has to close with its message.
TEST_F(MailPanelTest, DeletesRemoveTheOpenMessageOrEveryReadOne) {
  Start(true);
  for (int64_t t : {10, 20, 30}) mail->Add(Battle(t));
  panel->Open();
  RowButton(0).OnClick().Raise();  // mail 3
  ASSERT_EQ(panel->OpenId(), 3);
  Click("Delete");
  EXPECT_EQ(mail->Find(3), nullptr);
  EXPECT_FALSE(panel->DetailVisible());
  EXPECT_EQ(panel->OpenId(), 0);
  // Mail 3 was row 0; with it gone, mail 2 moves up to row 0, which the next tap relies on.
  EXPECT_EQ(panel->Order(), (std::vector<int32_t>{2, 1}));
  // Together with the tap below, this leaves both remaining messages read, so DeleteRead empties
  // the mailbox.
  mail->MarkRead(1);
  RowButton(0).OnClick().Raise();  // mail 2, read now as well
  Click("DeleteRead");
  EXPECT_EQ(mail->Count(), 0);
  EXPECT_FALSE(panel->DetailVisible());
  EXPECT_TRUE(Active("EmptyInbox"));
  EXPECT_EQ(Shown("DeleteRead"), "Delete read");
}

TEST_F(MailPanelTest, APrunedOpenMessageClosesItsDetailAtTheNextRefresh) {
  Start(true);
  // Fills the mailbox to its limit of 200, so the next message has to push one out.
  for (int i = 0; i < 200; ++i) mail->Add(Battle(1000 + i));
  panel->Open();
  // The oldest, opened, is the only read one: the 201st message prunes it.
  RowButton(199).OnClick().Raise();
  // Row 199 is the last of 200 and so the oldest, id 1.
  ASSERT_EQ(panel->OpenId(), 1);
  mail->Add(Battle(5000));
  ASSERT_EQ(mail->Find(1), nullptr);
  // The mail is gone but nothing has been redrawn yet, so the detail still stands.
  EXPECT_TRUE(panel->DetailVisible());
  // The panel redraws itself every half second.
  runtime.Step(0.3);
  // One step of 0.3 s falls short of the half second; two make 0.6 s and pass it once.
  runtime.Step(0.3);
  EXPECT_FALSE(panel->DetailVisible());
  EXPECT_EQ(panel->OpenId(), 0);
  EXPECT_EQ(panel->Order().front(), 201);
  // The message pushed out was the only read one, so all 200 that remain are unread.
  EXPECT_EQ(Shown("MailboxCount"), "200 / 200  ·  200 unread");
}

TEST_F(MailPanelTest, DetailBodiesEscapeOutsideTextAndThePvpBodyStaysPlain) {
  Start(true);
  // The report date follows the local time zone; fixing it to UTC makes 86400 seconds come out as
  // midnight on 2 January 1970 on any machine.
  Testing::ScopedEnv zone("TZ", "UTC0");
  mail->Add(Battle(86400, "<color=red>Kale</color>"));
  mail->Add(System(90000));
  // The timestamps rise in the order of adding, so the rows are Pvp at 0, system at 1 and battle
  // at 2.
  mail->Add(Pvp(100000));
  panel->Open();
  // Looks the body up again at each call, so no pointer is kept from one opened message to the
  // next.
  auto body = [&] { return Part("ReportContent")->FindChild("Body")->GetComponent<Engine::UI::Text>(); };

  RowButton(2).OnClick().Raise();  // the battle
  EXPECT_TRUE(body()->SupportRichText());
  EXPECT_EQ(Shown("ReportDate"), "02.01.1970  00:00");
  // The target is a server label: escaped in rich texts, shown as given in the plain row title.
  EXPECT_NE(Shown("ReportHeadline").find("<lt>color=red>"), std::string::npos);
  EXPECT_EQ(Shown("ReportHeadline").find("<b>"), std::string::npos);
  EXPECT_NE(panel->Rows()[2].Visual.Title->GetText().find("<color=red>Kale</color>"), std::string::npos);
  EXPECT_TRUE(Active("ReportSides207"));

  panel->CloseDetail();
  RowButton(1).OnClick().Raise();  // the system notice
  EXPECT_TRUE(body()->SupportRichText());
  // Escaping replaces just the opening bracket of a tag; the closing one and the Turkish letters
  // stay as they are.
  EXPECT_EQ(body()->GetText(), "<lt>b>Ödül<lt>/b>");
  EXPECT_FALSE(Active("ReportSides207"));

  panel->CloseDetail();
  RowButton(0).OnClick().Raise();  // the colony battle
  // Names in this body are not escaped, so markup has to be switched off for it.
  EXPECT_FALSE(body()->SupportRichText());
  EXPECT_TRUE(Active("ReportSides207"));
  EXPECT_FALSE(TextOf(Part("YourSide")->FindChild("Facts")).empty());
  EXPECT_FALSE(Part("YourSide")->FindChild("Facts")->GetComponent<Engine::UI::Text>()->SupportRichText());
}

// The way back is used up by its first run, and Close drops it without running it.
TEST_F(MailPanelTest, BackToCallerRunsTheOpenersBackOnceAndCloseForgetsIt) {
  Start();
  int backs = 0;
  panel->OpenCategory174("battle", [&] { ++backs; });
  EXPECT_EQ(panel->Filter(), "battle");
  // Kept to show that going back raises the generation by exactly one.
  const int32_t generation = panel->Generation();
  panel->BackToCaller();
  EXPECT_EQ(backs, 1);
  EXPECT_FALSE(panel->ListVisible());
  EXPECT_EQ(panel->Generation(), generation + 1);
  panel->BackToCaller();
  EXPECT_EQ(backs, 1);
  panel->Open([&] { ++backs; });
  panel->Close();
  // Nothing is left to run after Close, so the count stays at the 1 from the first round.
  panel->BackToCaller();
  EXPECT_EQ(backs, 1);
}

TEST_F(MailPanelTest, TheOverlayLiesAboveTheSheetAndTheTabsAreInTwoRows) {
  Start();
  auto* canvas = panel->CanvasObject()->GetComponent<Engine::UI::Canvas>();
  ASSERT_NE(canvas, nullptr);
  // A lower bound only; a higher sorting order passes too.
  EXPECT_GE(canvas->SortingOrder(), 145);
  ASSERT_NE(Part("MailTabs1"), nullptr);
  ASSERT_NE(Part("MailTabs4"), nullptr);
  // 3 and 2 make five tabs, as many as MailPanelTexts::Label174 has labels for.
  EXPECT_EQ(Part("MailTabs1")->ChildCount(), 3u);
  EXPECT_EQ(Part("MailTabs4")->ChildCount(), 2u);
  panel->Open();
  EXPECT_EQ(Shown("MailTab:battle"), "Savaşlar");
}

// The strategic report of one rally mission, delivered to the session's mailbox.
struct Strategic {
  // Must match the player id that Start sets on the connection.
  static constexpr const char* Account = "acc-1";
  static constexpr const char* Profile = "prof-1";

  // Takes the first castle of the shared layout, so no site id is fixed here; the result is empty
  // if the layout has none.
  static std::string Castle() {
    for (const Frontier::FrontierSite& site : Frontier::FrontierLayout::Shared().Sites())
      if (site.Kind == "castle") return site.Id;
    return {};
  }
  // The counts add up as in a real report: 3 intact, 1 damaged and 2 permanently lost make the 6
  // sent.
  static Combat::CombatReportSide Side(std::string player) {
    Combat::CombatReportSide side;
    side.PlayerId = std::move(player);
    side.Outcome = Combat::CombatOutcome::Victory;
    Combat::CombatReportGroup group;
    group.UnitId = "Unit_Raider";
    group.Tier = 2;
    group.StartCount = 6;
    group.Intact = 3;
    group.Damaged = 1;
    group.Permanent = 2;
    side.Groups.push_back(group);
    return side;
  }
  Strategic() {
    Core::ColonyExpedition expedition;
    expedition.Owner = Account;
    expedition.Profile = Profile;
    expedition.Order.Id = "m1";
    expedition.Order.Operation = "sector-attack";
    expedition.Order.Target = Castle();
    expedition.Order.FluxCost = 25;
    expedition.Carrier.emplace();
    // The carrier's id is the account and the order id joined, acc-1:m1. The first side of the
    // report uses the same id, which marks it as this player's.
    expedition.Carrier->Id = std::string(Account) + ":m1";
    Core::ColonyBattleReceipt receipt;
    receipt.Report.ReportId = "r1";
    receipt.Report.Timestamp = 500;
    receipt.Report.Sides.push_back(Side(*expedition.Carrier->Id));
    receipt.Report.Sides.push_back(Side("guard"));
    receipt.Debris = Core::DebrisOutcome{40, 0, 7, true};
    // Earlier than the world's settled time of 2000 below, so the report is already available when
    // the reply is read.
    receipt.AvailableAt = 1000;
    expedition.StrategicBattles.push_back(receipt);
    reply.Account = Account;
    reply.World.SettledAt = 2000;
    // Stores a copy, so the expedition has to be complete by now; the same goes for the receipt
    // pushed into it above.
    reply.Expeditions.push_back(expedition);
  }
  // Files the report and records it in the session's link; the source of its mail.
  Core::StrategicReportSource207 Deliver(Session::GameSession& session) {
    // Works on a copy of the link's state; Adopt below hands the changed copy back to the session,
    // which would not know of the delivery otherwise.
    Core::ColonyLinkSave state = session.ColonyLink()->State();
    state.Profile = Profile;
    state.Account = Account;
    EXPECT_TRUE(Mail::StrategicReportDelivery207::Apply(session.Mail(), &state, &reply, Account));
    session.ColonyLink()->Adopt(state);
    // Returned by value, so a test can delete the mail and still hold its source.
    return *session.Mail()->Latest()->StrategicSource207;
  }
  Core::ColonyLinkReply reply;
};

TEST_F(MailPanelTest, AStrategicReportOpensItsOneMailAndClosesWhenItsMailChanges) {
  Start(true);
  // An unrelated battle report in the same tab, so opening the right mail is not a matter of there
  // being just one.
  mail->Add(Battle(10));
  Strategic report;
  const Core::StrategicReportSource207 source = report.Deliver(*session);
  const int32_t id = mail->Latest()->Id;
  // Starts with text in it, so the empty check below proves that success clears the error.
  std::string error = "unset";
  ASSERT_TRUE(panel->OpenStrategicReport207(source, report.reply, nullptr, error)) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(panel->Filter(), "battle");
  EXPECT_EQ(panel->OpenId(), id);
  EXPECT_TRUE(panel->DetailVisible());
  EXPECT_TRUE(mail->Find(id)->IsRead);
  EXPECT_FALSE(Active("StrategicReportStatus207"));
  // Still the same mail: it stays open.
  runtime.Step(0.3);
  runtime.Step(0.3);
  EXPECT_TRUE(panel->DetailVisible());

  // A second copy of the report makes its mail ambiguous: the report closes with the delivery's
  // refusal in the status line.
  mail->FileStrategicProjection207(*mail->Find(id));
  panel->Refresh();
  EXPECT_FALSE(panel->DetailVisible());
  EXPECT_EQ(panel->StrategicError(), Mail::StrategicReportDelivery207::NoMailLink);
  EXPECT_TRUE(Active("StrategicReportStatus207"));
  // The panel keeps the delivery's error as it is but words the status line itself, so the two
  // texts must differ.
  EXPECT_NE(Shown("StrategicReportStatus207"), Mail::StrategicReportDelivery207::NoMailLink);
  EXPECT_FALSE(Shown("StrategicReportStatus207").empty());
}

TEST_F(MailPanelTest, ADeletedStrategicReportFailsWithTheDeliveryTextAndLeavesThePanelClosed) {
  Start();
  Strategic report;
  const Core::StrategicReportSource207 source = report.Deliver(*session);
  mail->Delete(mail->Latest()->Id);
  std::string error;
  // Through the hook the rally screens call.
  EXPECT_FALSE(hud->Context().HooksOf<MailHooks>().OpenStrategicReport207(source, report.reply, nullptr, error));
  EXPECT_EQ(error, Mail::StrategicReportDelivery207::NoMailLink);
  EXPECT_FALSE(panel->ListVisible());
  EXPECT_FALSE(panel->DetailVisible());
  // A refused report must not leave the tab switched to battle, as a successful one does.
  EXPECT_EQ(panel->Filter(), "all");
}

// Uses no fixture: the context has no session behind it, so each call must return without touching
// a mailbox.
TEST(MailPanelBindingTest, WithoutAReadySessionItWarnsThreeTimesAndDoesNothing) {
  Testing::FrameDriver runtime;
  // Set up before the panel is made, so that a warning from its creation would be counted too.
  Engine::LogCapture log;
  HudProcessState state;
  HudContext context(state);
  MailPanel& panel = MailPanel::Create(context);
  for (int i = 0; i < 5; ++i) panel.Refresh();
  std::string error;
  Core::StrategicReportSource207 source;
  EXPECT_FALSE(panel.OpenStrategicReport207(source, Core::ColonyLinkReply{}, nullptr, error));
  EXPECT_EQ(error, MailPanel::NotReadyError);
  panel.ToggleList();
  // Five refreshes, a refused report and a toggle are more than three occasions, so the warning
  // has a limit.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, MailPanel::IdleWarning), 3);
  EXPECT_TRUE(panel.Order().empty());
  // The panel was made with the local context and state, so it is detached and destroyed before
  // those leave scope.
  panel.Detach();
  Engine::Object::Destroy(&panel.GetGameObject());
  runtime.Step(0.05);
}

}  // namespace
}  // namespace QuarnHalvane::UI
