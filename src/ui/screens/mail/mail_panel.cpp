/*
 * Builds and runs the mailbox screen: a launcher button, a list sheet and a detail sheet over it.
 * Create builds the tree once, Start repeats Refresh on a timer, and the handlers change the
 * mailbox or the view state and mostly end in Refresh, which redraws from the mailbox. The view
 * state is listVisible, mailFilter and openId, where 0 means no open message. A strategic report
 * also keeps its source and reply, which Refresh resolves again. MailPanelFeature connects the
 * HUD's hooks to the panel.
 */
#include "ui/screens/mail/mail_panel.h"

#include <algorithm>
#include <utility>

#include "colony_link/colony_world_link.h"
#include "core/game_database.h"
#include "core/save/arena_remote_view.h"
#include "core/save/mailbox_save_data.h"
#include "core/save/reward_inbox.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/log/log.h"
#include "engine/render/rich_text.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "frontier/war_result_presentation_207.h"
#include "mail/mail_rules.h"
#include "mail/mailbox_service.h"
#include "mail/strategic_report_delivery_207.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/legacy_panel_hooks.h"
#include "ui/hud/hooks/mail_hooks.h"
#include "ui/hud/hooks/quest_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/screen_identity.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/kit/quarn_hud_art.h"
#include "ui/kit/quarn_window_navigation.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_safe_area.h"
#include "ui/screens/mail/mail_panel_texts.h"
#include "ui/screens/mail/mail_report_presentation_207.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::UI::RectTransform;
using P = CollectionPresentation174;

namespace {

constexpr Color SheetColour{0.035f, 0.085f, 0.115f, 1};
constexpr Color BannerColour{0.1f, 0.21f, 0.3f, 1};
constexpr Color ContentColour{0.1f, 0.19f, 0.28f, 1};
// The launcher hangs from the top-right corner, 24 in from the right and the top.
constexpr Engine::Vector2 TopRight{1, 1};
constexpr Engine::Vector2 LauncherSize{260, 96};
constexpr Engine::Vector2 LauncherOffset{-24, -24};
// A scroll column's content hangs from the top of its viewport, as wide as it.
constexpr Engine::Vector2 TopLeft{0, 1};
constexpr Engine::Vector2 TopMiddle{0.5f, 1};
constexpr Engine::Vector2 Zero{0, 0};
constexpr const char* HelpTr =
    "Savaş raporları ve koloni bildirimleri burada görünür. Mesajı açmak okundu olarak işaretler. Okunanları sil, "
    "açılmış mesajları kaldırır.";
constexpr const char* HelpEn =
    "Battle reports and colony notifications appear here. Opening a message marks it as read. Delete read removes "
    "messages you have already opened.";

std::string Count(int64_t value) { return Engine::FormatNumber(value, "N0"); }

// The headline without its bold markup; plain labels also get the escaped "<" back.
std::string WithoutBold(std::string text) {
  // The position is not advanced after an erase, because the text behind has moved up to it and
  // may start with another tag: "<b><b>Win</b>" becomes "Win".
  for (std::string_view tag : {"<b>", "</b>"})
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at)) text.erase(at, tag.size());
  return text;
}
std::string PlainHeadline(const std::string& headline) {
  // The tags go before the escapes are undone. The other way round, an escaped "<b>" that belongs
  // to the text would turn into a tag and be erased.
  std::string text = WithoutBold(headline);
  const std::string_view escaped = Engine::RichTextLessThan;
  // One character has been written, so the search goes on just past it and cannot pick up the new
  // "<" again.
  for (size_t at = text.find(escaped); at != std::string::npos; at = text.find(escaped, at + 1))
    text.replace(at, escaped.size(), "<");
  return text;
}

// Text that does not fit its rectangle is cut off at the bottom. With rich false, tags in the text
// appear as written instead of being applied.
Engine::UI::Text& Wrapped(RectTransform& parent, std::string name, int size, Color color, bool rich) {
  Engine::UI::Text& text = UiBuilder::Label(std::move(name), parent, size, color, Engine::FontStyle::Normal,
                                            Engine::UI::TextAnchor::UpperLeft);
  text.SetSupportRichText(rich);
  text.SetVerticalOverflow(Engine::VerticalWrapMode::Truncate);
  return text;
}

// Reuses a layout element the button may already have, so that two of them do not compete. The
// minimum of 0 lets the row squeeze the button on a narrow screen.
void FlexibleWidth(Engine::GameObject& object) {
  auto* element = object.GetComponent<Engine::UI::LayoutElement>();
  if (element == nullptr) element = object.AddComponent<Engine::UI::LayoutElement>();
  element->SetFlexibleWidth(1);
  element->SetMinWidth(0);
}

// A vertical scroll view filling the rest of its column, with its "Content" column.
std::pair<Engine::UI::ScrollRect*, RectTransform*> Scroll(RectTransform& parent, int spacing) {
  // The panel has zero alpha, so the sheet's colour shows through, while the mask clips rows that
  // scroll past its edges.
  Engine::UI::Image& viewport = UiBuilder::Panel("Body", parent, {0, 0, 0, 0});
  Engine::GameObject& object = viewport.GetGameObject();
  object.AddComponent<Engine::UI::LayoutElement>()->SetFlexibleHeight(1);
  object.AddComponent<Engine::UI::RectMask2D>();
  Engine::UI::ScrollRect& scroll = UiBuilder::ScrollColumn(object);
  scroll.SetMovementType(Engine::UI::ScrollRect::MovementType::Elastic);
  scroll.SetScrollSensitivity(30);
  RectTransform& rows = UiBuilder::Create("Content", *viewport.GetRectTransform());
  rows.SetAnchorMin(TopLeft);
  rows.SetAnchorMax(TopRight);
  rows.SetPivot(TopMiddle);
  rows.SetSizeDelta(Zero);
  rows.SetAnchoredPosition(Zero);
  UiBuilder::VerticalGroup(rows.GetGameObject(), static_cast<float>(spacing), {0, 0, 2, 12});
  // The size set above is 0 high; the fitter takes the height from the vertical group, so the
  // scroll range follows the rows as they come and go.
  rows.GetGameObject().AddComponent<Engine::UI::ContentSizeFitter>()->SetVerticalFit(
      Engine::UI::ContentSizeFitter::FitMode::PreferredSize);
  scroll.SetContent(&rows);
  scroll.SetViewport(viewport.GetRectTransform());
  return {&scroll, &rows};
}

// Accepts null, which a handle gives once its object is gone, and calls SetActive on a real change
// alone, so the repeated Refresh does not keep toggling objects.
void SetShown(Engine::GameObject* object, bool shown) {
  if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}

}  // namespace

// Defined here, where SheetScope is a complete type, as deleting the one held in scope requires.
MailPanel::~MailPanel() = default;

// The context is set before Build, because Build ends by writing captions and English() would
// answer false without one.
MailPanel& MailPanel::Create(HudContext& context) {
  Engine::GameObject* object = Engine::GameObject::Create(ObjectName);
  auto* panel = object->AddComponent<MailPanel>();
  panel->context = &context;
  panel->Build();
  return *panel;
}

bool MailPanel::English() const { return context != nullptr && context->English(); }

std::string MailPanel::Local(const std::string& turkish, const std::string& english) const {
  return English() ? english : turkish;
}

bool MailPanel::DetailVisible() const {
  Engine::GameObject* view = detail.Get();
  return view != nullptr && view->ActiveSelf();
}

// Makes the whole tree in one go and leaves the launcher as the visible part. Sizes multiplied by
// u follow P::Scale; bare numbers such as 52 or 138 are plain canvas units.
void MailPanel::Build() {
  Engine::GameObject& canvasHolder = *Engine::GameObject::Create("MailCanvas", &GetGameObject());
  RectTransform& root = RectTransform::Require(canvasHolder);
  auto* canvas = canvasHolder.AddComponent<Engine::UI::Canvas>();
  canvas->SetOverrideSorting(true);
  // The larger of the two wins, so the canvas cannot sort below MinimumCanvasOrder.
  canvas->SetSortingOrder(std::max(SortingOrder, MinimumCanvasOrder));
  auto* scaler = canvasHolder.AddComponent<Engine::UI::CanvasScaler>();
  scaler->SetReferenceResolution({1080, 1920});
  // A match of 0 scales by width alone: a screen 720 wide is drawn at two thirds of the 1080
  // reference, whatever its height.
  scaler->SetMatchWidthOrHeight(0);
  canvasObject = &canvasHolder;
  const float u = P::Scale(canvasHolder);
  const auto scaled = [u](float size) { return P::FontSize(u, size); };

  // Shared out parameter: each TextButton call overwrites it, so the caption has to be stored in
  // its own field before the next button is made.
  Engine::UI::Text* caption = nullptr;
  Engine::UI::Button& open =
      UiBuilder::TextButton("OpenMail", root, OpenColour, ButtonTextColour, ButtonFontSize, &caption);
  RectTransform& openRect = *open.GetRectTransform();
  openRect.SetAnchorMin(TopRight);
  openRect.SetAnchorMax(TopRight);
  openRect.SetPivot(TopRight);
  openRect.SetSizeDelta(LauncherSize);
  openRect.SetAnchoredPosition(LauncherOffset);
  launcher = &open;
  launcherCaption = caption;

  RectTransform& safe = UiBuilder::Create("SafeArea", root);
  UiBuilder::Stretch(safe, 0);
  safe.GetGameObject().AddComponent<UiSafeArea>();

  // The list sheet.
  Engine::UI::Image& sheetPanel = UiBuilder::Panel("MailSheet", safe, SheetColour);
  RectTransform& sheetRect = *sheetPanel.GetRectTransform();
  UiBuilder::Stretch(sheetRect, 12);
  UiBuilder::VerticalGroup(sheetPanel.GetGameObject(), 16, {30, 30, 24, 28});
  sheet = &sheetPanel.GetGameObject();
  scope = std::make_unique<SheetScope>(canvasHolder, sheetRect);
  // Added here and not where the button is made, because Guard belongs to the scope, which needs
  // the sheet to exist first.
  open.AddListener(scope->Guard([this] { ToggleList(); }));
  // The two header callbacks differ: back runs the caller's return function after closing, while
  // close drops it.
  sheetTitle = &UiBuilder::WindowHeader(sheetRect, "Posta", scope->Guard([this] { BackToCaller(); }),
                                        scope->Guard([this] { Close(); }), "MailClose");

  Engine::UI::Text& countText = UiBuilder::Label("MailboxCount", sheetRect, 36, BodyColour, Engine::FontStyle::Normal,
                                                 Engine::UI::TextAnchor::MiddleLeft);
  UiBuilder::FixedHeight(countText.GetGameObject(), 52);
  count = &countText;
  Engine::UI::Text& statusText = Wrapped(sheetRect, "StrategicReportStatus207", scaled(13), BodyColour, false);
  UiBuilder::FixedHeight(statusText.GetGameObject(), 72 * u);
  statusText.GetGameObject().SetActive(false);
  status = &statusText;

  RectTransform* tabRow = nullptr;
  for (size_t i = 0; i < std::size(Tabs); ++i) {
    // Starts a new row at every third tab: indices 0 to 2 go into "MailTabs1", 3 to 5 into
    // "MailTabs4". Adding a tab to the table is enough to get a further row when needed.
    if (i % 3 == 0) {
      tabRow = &UiBuilder::Create("MailTabs" + std::to_string(i + 1), sheetRect);
      UiBuilder::HorizontalGroup(tabRow->GetGameObject(), 3 * u, {});
      UiBuilder::FixedHeight(tabRow->GetGameObject(), 44 * u);
    }
    // A string of its own, captured by value, so the handler still has its key after the loop has
    // moved on.
    const std::string key = Tabs[i];
    Engine::UI::Button& tab = P::Tab(*tabRow, "MailTab:" + key, MailPanelTexts::Label174(key, false), key == mailFilter,
                                     scope->Guard([this, key] { SelectTab(key); }), false);
    mailTabs174[key] = &tab;
  }

  auto [listScroll, listContent] = Scroll(sheetRect, 8);
  (void)listScroll;
  content = listContent;
  // The first child of the list's content, ahead of the rows added later. Refresh shows it when no
  // message passes the filter.
  Engine::UI::Image& empty = UiBuilder::Panel("EmptyInbox", *listContent, RowColour);
  UiBuilder::FixedHeight(empty.GetGameObject(), 300);
  UiBuilder::VerticalGroup(empty.GetGameObject(), 20, {32, 32, 32, 32});
  emptyInbox = &empty.GetGameObject();
  emptyTitle = &UiBuilder::Label("EmptyTitle", *empty.GetRectTransform(), 48, BodyColour, Engine::FontStyle::Bold,
                                 Engine::UI::TextAnchor::UpperLeft);
  emptyHelp = &UiBuilder::Label("EmptyHelp", *empty.GetRectTransform(), 40, BodyColour, Engine::FontStyle::Normal,
                                Engine::UI::TextAnchor::UpperLeft);

  RectTransform& actions = UiBuilder::Create("MailActions181", sheetRect);
  UiBuilder::HorizontalGroup(actions.GetGameObject(), 6 * u, {});
  UiBuilder::FixedHeight(actions.GetGameObject(), 48 * u);
  Engine::UI::Button& deleteReadButton =
      UiBuilder::TextButton("DeleteRead", actions, DiscardColour, ButtonTextColour, scaled(13), &caption);
  FlexibleWidth(deleteReadButton.GetGameObject());
  deleteReadButton.AddListener(scope->Guard([this] { DeleteRead(); }));
  deleteRead = &deleteReadButton;
  deleteReadCaption = caption;
  Engine::UI::Button& claimAllButton =
      UiBuilder::TextButton("MailClaimAll181", actions, ActionColour, ButtonTextColour, scaled(14), &caption);
  FlexibleWidth(claimAllButton.GetGameObject());
  claimAllButton.AddListener(scope->Guard([this] { ClaimAll(); }));
  claimAll = &claimAllButton;
  claimAllCaption = caption;

  // The detail, drawn over the sheet.
  Engine::UI::Image& detailPanel = UiBuilder::Panel("MailDetail", safe, SheetColour);
  RectTransform& detailRect = *detailPanel.GetRectTransform();
  UiBuilder::Stretch(detailRect, 12);
  UiBuilder::VerticalGroup(detailPanel.GetGameObject(), 16, {30, 30, 24, 28});
  detail = &detailPanel.GetGameObject();
  // Here back returns to the list through CloseDetail, whereas close shuts the whole panel.
  detailTitle = &UiBuilder::WindowHeader(detailRect, "Posta", scope->Guard([this] { CloseDetail(); }),
                                         scope->Guard([this] { Close(); }), "MailDetailClose");

  Engine::UI::Image& banner = UiBuilder::Panel("ReportBanner", detailRect, BannerColour);
  UiBuilder::FixedHeight(banner.GetGameObject(), 94 * u);
  P::Surface(banner, P::Cyan, true);
  RectTransform& bannerRect = *banner.GetRectTransform();
  Engine::UI::Image& icon = P::Art(bannerRect, "ReportIcon", QuarnHudArt::Get("mail"));
  P::Place(*icon.GetRectTransform(), 0, 0.5f, 0, 0.5f, 10 * u, -30 * u, 70 * u, 30 * u);
  reportIcon = &icon;
  Engine::UI::Text& headline = Wrapped(bannerRect, "ReportHeadline", 18, P::Gold, true);
  P::Place(*headline.GetRectTransform(), 0, 1, 1, 1, 82 * u, -61 * u, -12 * u, -12 * u);
  headline.SetResizeTextForBestFit(true);
  headline.SetResizeTextMinSize(scaled(11));
  headline.SetResizeTextMaxSize(scaled(18));
  reportHeadline = &headline;
  Engine::UI::Text& date = Wrapped(bannerRect, "ReportDate", 12, P::Muted, false);
  P::Place(*date.GetRectTransform(), 0, 0, 1, 0, 82 * u, 8 * u, -12 * u, 27 * u);
  reportDate = &date;

  auto [bodyScroll, bodyContent] = Scroll(detailRect, 8);
  detailScroll = bodyScroll;
  // A fixed band for the two sides of a battle; ShowDetail hides it for other messages, and the
  // layout closes the gap.
  RectTransform& sidesRect = UiBuilder::Create("ReportSides207", *bodyContent);
  UiBuilder::FixedHeight(sidesRect.GetGameObject(), 144 * u);
  sides = &sidesRect.GetGameObject();
  for (const char* name : {"YourSide", "OtherSide"}) {
    // The name decides both the half and the field: "YourSide" takes the anchors from 0 to 0.5 and
    // fills yourSide, the other takes 0.5 to 1 and fills otherSide.
    const bool left = std::string_view(name) == "YourSide";
    Engine::UI::Image& side = UiBuilder::Panel(name, sidesRect, BannerColour);
    P::Place(*side.GetRectTransform(), left ? 0 : 0.5f, 0, left ? 0.5f : 1, 1, 3 * u, 0, -3 * u, 0);
    Engine::UI::Text& facts = Wrapped(*side.GetRectTransform(), "Facts", 13, BodyColour, false);
    UiBuilder::Stretch(*facts.GetRectTransform(), 9 * u);
    facts.SetResizeTextForBestFit(true);
    facts.SetResizeTextMinSize(scaled(10));
    facts.SetResizeTextMaxSize(scaled(13));
    (left ? yourSide : otherSide) = &facts;
  }
  Engine::UI::Image& reportContent = UiBuilder::Panel("ReportContent", *bodyContent, ContentColour);
  // Padding is a whole number, so the scaled value is cut down: at a u of 1.3, 14 gives 18.2 and
  // becomes 18.
  const int pad = static_cast<int>(14 * u);
  UiBuilder::VerticalGroup(reportContent.GetGameObject(), 10 * u, {pad, pad, pad, static_cast<int>(16 * u)});
  section = &UiBuilder::Label("ReportSection", *reportContent.GetRectTransform(), 12, P::Gold,
                              Engine::FontStyle::Normal, Engine::UI::TextAnchor::UpperLeft);
  body = &UiBuilder::Label("Body", *reportContent.GetRectTransform(), scaled(14), BodyColour, Engine::FontStyle::Normal,
                           Engine::UI::TextAnchor::UpperLeft);
  Engine::UI::Button& quest =
      UiBuilder::TextButton("QuestReward", *bodyContent, ActionColour, ButtonTextColour, 40, &caption);
  UiBuilder::FixedHeight(quest.GetGameObject(), 138);
  quest.AddListener(scope->Guard([this] { OpenQuestRewards(); }));
  questReward = &quest;
  questRewardCaption = caption;
  Engine::UI::Button& remove =
      UiBuilder::TextButton("Delete", *bodyContent, DiscardColour, ButtonTextColour, 40, &caption);
  UiBuilder::FixedHeight(remove.GetGameObject(), 138);
  remove.AddListener(scope->Guard([this] { DeleteOpen(); }));
  deleteCaption = caption;

  // Hidden directly instead of through SetListShown, as nothing has been shown yet. The captions
  // are then written once, so the launcher is readable even before a session is ready.
  detailPanel.GetGameObject().SetActive(false);
  sheetPanel.GetGameObject().SetActive(false);
  ApplyLanguage();
  RefreshLauncher(0);
}

void MailPanel::Start() {
  // The result is not needed here: Refresh binds again at each run, so a session that becomes
  // ready later is picked up then.
  Bind();
  InvokeRepeating("Refresh", RefreshIntervalSeconds, RefreshIntervalSeconds, [this] { Refresh(); });
}

Session::GameSession* MailPanel::BoundSession() const { return context != nullptr ? context->Session() : nullptr; }

Mail::MailboxService* MailPanel::Mailbox() const {
  Session::GameSession* session = BoundSession();
  return session != nullptr ? session->Mail() : nullptr;
}

// True means that the session exists, is ready and has a mailbox; callers rely on this and use the
// mailbox without another null check. As the timer comes through here too, the warnings stop after
// MaxIdleWarnings, and the count is not reset by a later success.
bool MailPanel::Bind() {
  Session::GameSession* session = BoundSession();
  if (session != nullptr && session->IsReady() && session->Mail() != nullptr) return true;
  if (bindWarnings < MaxIdleWarnings) {
    ++bindWarnings;
    Engine::Log::Warning(IdleWarning);
  }
  return false;
}

// Empty when there is no remote client, so callers get a string in either case.
std::string MailPanel::PlayerId() const {
  const Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  return remote != nullptr ? remote->Connection().PlayerId : std::string();
}

// The generation rises even when the visibility stays the same. Rows drawn before the call refuse
// taps from then on, until RefreshRow gives them new listeners, so a call that shows the list has
// to be followed by Refresh.
void MailPanel::SetListShown(bool shown) {
  listVisible = shown;
  ++mailboxGeneration208;
  SetShown(sheet.Get(), shown);
}

// Forgets the open message and the strategic report along with it, so it must run before new
// values are stored, not after. strategicError207 is left alone, which lets the status line still
// tell why a report was closed.
void MailPanel::HideDetail() {
  openId = 0;
  strategicSource207.reset();
  strategicReply207.reset();
  SetShown(detail.Get(), false);
}

void MailPanel::ShowDetailView() { SetShown(detail.Get(), true); }

void MailPanel::Open() { Open(nullptr); }

// Takes over the screen: the HUD's current sheet is closed, an earlier detail and error are
// dropped, and the list appears freshly drawn. The function passed in replaces the previous one
// and is run by BackToCaller.
void MailPanel::Open(std::function<void()> back) {
  strategicError207.clear();
  returnTo = std::move(back);
  if (context != nullptr) context->Sheets().CloseSheet();
  HideDetail();
  SetListShown(true);
  Refresh();
}

void MailPanel::OpenCategory174(const std::string& category, std::function<void()> back) {
  // Set before Open, whose Refresh already filters by it.
  mailFilter = category;
  Open(std::move(back));
}

// Opens the message that belongs to one report. The report is resolved first, and on failure the
// function returns false with the reason in error and the panel unchanged. On success error is
// empty.
bool MailPanel::OpenStrategicReport207(const Core::StrategicReportSource207& source, const Core::ColonyLinkReply& reply,
                                       std::function<void()> back, std::string& error) {
  error = NotReadyError;
  if (!Bind()) return false;
  Session::GameSession* session = BoundSession();
  Mail::MailboxService* mail = session->Mail();
  const ColonyLink::ColonyWorldLink* link = session->ColonyLink();
  const Mail::StrategicReportDelivery207::Resolution resolved = Mail::StrategicReportDelivery207::TryResolve(
      mail, link != nullptr ? &link->State() : nullptr, &reply, PlayerId(), &source);
  if (resolved.Message == nullptr) {
    error = resolved.Error.value_or(Mail::StrategicReportDelivery207::NoMailLink);
    return false;
  }
  // The id is what is kept across the calls below; the message is looked up by it again after
  // MarkRead.
  const int32_t id = resolved.Message->Id;
  mailFilter = "battle";
  // Open has to come before the assignments below, because its HideDetail resets the source, the
  // reply and openId.
  Open(std::move(back));
  strategicSource207 = source;
  strategicReply207 = reply;
  openId = id;
  mail->MarkRead(id);
  ShowDetail(mail->Find(id));
  ShowDetailView();
  Refresh();
  error.clear();
  return true;
}

void MailPanel::SetLauncherVisible(bool visible) {
  if (Engine::UI::Button* button = launcher.Get()) SetShown(&button->GetGameObject(), visible);
}

// Drops the return function, so closing this way leads nowhere else. The generation rises just
// when the list was visible.
void MailPanel::Close() {
  returnTo = nullptr;
  HideDetail();
  if (listVisible) SetListShown(false);
  SetShown(sheet.Get(), false);
}

void MailPanel::BackToCaller() {
  // Taken out before Close, which would clear it. It runs last, with the panel already closed, so
  // it is free to open another screen or this one again.
  std::function<void()> back = std::move(returnTo);
  Close();
  if (back) Engine::GuardedCall("MailPanel", "back", {}, back);
}

void MailPanel::CloseDetail() {
  HideDetail();
  Refresh();
}

void MailPanel::ToggleList() {
  HideDetail();
  SetListShown(!listVisible);
  // Needed when hiding too, because the launcher's caption and colour depend on listVisible.
  Refresh();
}

// Runs at each bound Refresh, so a change of language shows by the next one without a separate
// event.
void MailPanel::ApplyLanguage() {
  const bool english = English();
  if (Engine::UI::Text* title = sheetTitle.Get()) title->SetText(Local("Posta", "Mail"));
  if (Engine::UI::Text* title = detailTitle.Get()) title->SetText(Local("Posta", "Mail"));
  if (Engine::UI::Text* caption = section.Get()) caption->SetText(Local("RAPOR İÇERİĞİ", "REPORT CONTENT"));
  if (Engine::UI::Text* caption = deleteCaption.Get()) caption->SetText(Local("Raporu sil", "Delete report"));
  if (Engine::UI::Text* caption = questRewardCaption.Get())
    caption->SetText(Local("Görev ödüllerini aç", "Open quest rewards"));
  // The general text for an empty box; Refresh replaces it afterwards when a category is selected,
  // so the order of the two matters.
  if (Engine::UI::Text* title = emptyTitle.Get()) title->SetText(Local("Henüz mesaj yok", "No messages yet"));
  if (Engine::UI::Text* help = emptyHelp.Get())
    help->SetText(Local("Savaş raporları ve koloni bildirimleri burada görünecek.",
                        "Battle reports and colony notifications will appear here."));
  // The help is rebuilt just when the language differs from the one it was last filled in.
  if (helpEnglish == english) return;
  Engine::GameObject* window = sheet.Get();
  if (auto* help = window != nullptr ? window->GetComponent<QuarnWindowHelp>() : nullptr) {
    help->Clear();
    help->Add(english ? HelpEn : HelpTr);
  }
  helpEnglish = english;
}

// With 5 unread and the list hidden the caption is "Mail (5)" on the alert colour. With the list
// open it is "Close" on the normal colour, whatever the count.
void MailPanel::RefreshLauncher(int32_t unread) {
  std::string caption = Local("Posta", "Mail");
  if (listVisible)
    caption = Local("Kapat", "Close");
  else if (unread > 0)
    caption += " (" + Count(unread) + ")";
  if (Engine::UI::Text* text = launcherCaption.Get()) text->SetText(caption);
  if (Engine::UI::Button* button = launcher.Get())
    if (auto* face = button->GetGameObject().GetComponent<Engine::UI::Image>())
      face->SetColor(!listVisible && unread > 0 ? AlertColour : OpenColour);
}

void MailPanel::RefreshTabs() {
  const bool english = English();
  for (const auto& [key, handle] : mailTabs174) {
    Engine::UI::Button* tab = handle.Get();
    if (tab == nullptr) continue;
    const bool selected = key == mailFilter;
    Engine::GameObject& object = tab->GetGameObject();
    if (auto* face = object.GetComponent<Engine::UI::Image>())
      P::Surface(*face, selected ? P::Gold : P::Cyan, selected);
    // The tab's parts are found by their object names, so "Caption" and "AccentRule" must match
    // what P::Tab creates; a part not found is skipped.
    if (Engine::GameObject* caption = object.FindChild("Caption")) {
      if (auto* text = caption->GetComponent<Engine::UI::Text>()) {
        text->SetText(MailPanelTexts::Label174(key, english));
        text->SetColor(selected ? P::Gold : P::Muted);
      }
    }
    if (Engine::GameObject* rule = object.FindChild("AccentRule"))
      if (auto* image = rule->GetComponent<Engine::UI::Image>())
        image->SetColor(selected ? P::Gold : Color{P::Gold.r, P::Gold.g, P::Gold.b, 0});
    // The rewards tab leads to the reward-mail sheet, which is there only once it has joined.
    if (key == "rewards")
      tab->SetInteractable(context != nullptr && static_cast<bool>(context->HooksOf<MailHooks>().OpenRewardInbox));
  }
}

// True while the pending colony command is the claim of all rewards. Each step down to the action
// is checked, so a missing client, command or field, or an action that is not a string, counts as
// no.
bool MailPanel::ClaimPending() const {
  const Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  if (remote == nullptr) return false;
  const std::optional<Engine::Json::Value>& pending = remote->Connection().PendingColony;
  if (!pending) return false;
  const Engine::Json::Value* action = pending->Find("action");
  return action != nullptr && action->IsString() && action->AsString() == ClaimAllAction;
}

// Without a client, a view or an inbox the answer is 0, which the caption shows as a plain number.
int32_t MailPanel::CollectableRewardMails() const {
  const Server::ArenaRemoteClient* remote = context != nullptr ? context->Remote() : nullptr;
  const Core::ArenaRemoteView* view = remote != nullptr ? remote->View() : nullptr;
  if (view == nullptr || !view->RewardInbox) return 0;
  return static_cast<int32_t>(view->RewardInbox->CollectableIds().size());
}

bool MailPanel::CanClaimAll() const {
  if (context == nullptr) return false;
  return context->Call("CanClaimAllRewardMail181", context->HooksOf<MailHooks>().CanClaimAllRewardMail181);
}

// The one place that brings the screen in line with the mailbox, called by the timer and after
// user actions. Its order matters: language first, then the strategic report, whose check may
// close the detail, then the launcher, the list and finally the open message.
void MailPanel::Refresh() {
  Engine::GuardedCall("MailPanel", "Refresh", {}, [&] {
    if (context == nullptr) return;
    const bool bound = Bind();
    if (!bound) {
      // Without a ready session a strategic report can no longer be checked, so the detail and the
      // list are closed. In other cases the screen stays as it was last drawn.
      if (strategicSource207) {
        HideDetail();
        if (listVisible) SetListShown(false);
      }
      return;
    }
    const bool english = English();
    Session::GameSession* session = BoundSession();
    Mail::MailboxService* mail = session->Mail();
    // Missing art is asked of the disk again each time: once a redraw, not once a row.
    icons.clear();
    ApplyLanguage();

    // Resolves the open strategic report again against the current link state and player, as
    // either may have changed since it was opened.
    if (strategicSource207 && strategicReply207) {
      const ColonyLink::ColonyWorldLink* link = session->ColonyLink();
      const Mail::StrategicReportDelivery207::Resolution resolved = Mail::StrategicReportDelivery207::TryResolve(
          mail, link != nullptr ? &link->State() : nullptr, &*strategicReply207, PlayerId(), &*strategicSource207);
      strategicError207 = resolved.Error.value_or("");
      // A report that now leads to another message counts as lost too: with openId 12 and a
      // resolved id of 15, the detail closes and ChangedError is shown unless the resolver gave
      // its own reason. HideDetail drops the source, so this block is skipped next time and the
      // error stays until Open or OnOpen clears it.
      if (resolved.Message == nullptr || resolved.Message->Id != openId) {
        if (strategicError207.empty()) strategicError207 = ChangedError;
        HideDetail();
      }
    }

    const int32_t unread = mail->UnreadCount();
    // Comes before the early return, because the launcher has to follow the unread count while the
    // list is hidden.
    RefreshLauncher(unread);
    if (!listVisible) return;

    if (Engine::UI::Text* line = status.Get()) {
      line->SetText(strategicError207.empty()
                        ? std::string()
                        : Frontier::WarResultPresentation207::StrategicMessage(strategicError207, english));
      SetShown(&line->GetGameObject(), !strategicError207.empty());
    }
    const int32_t total = mail->Count();
    if (Engine::UI::Text* line = count.Get())
      line->SetText(Count(total) + " / " + Count(Mail::MailRules::MaxMessages) + "  ·  " + Count(unread) +
                    Local(" okunmamış", " unread"));
    RefreshTabs();

    // With 12 messages and 3 unread, 9 are read: the caption becomes "Delete read (9)". At 0 the
    // number is left out and the button is disabled.
    const int32_t read = total - unread;
    if (Engine::UI::Text* caption = deleteReadCaption.Get())
      caption->SetText(Local("Okunanları sil", "Delete read") + (read > 0 ? " (" + Count(read) + ")" : ""));
    if (Engine::UI::Button* button = deleteRead.Get()) button->SetInteractable(read > 0);
    // The count belongs to the second branch: a pending claim reads "Try again" alone, otherwise
    // the caption is like "Claim all · 4".
    if (Engine::UI::Text* caption = claimAllCaption.Get())
      caption->SetText(ClaimPending() ? Local("Tekrar dene", "Try again")
                                      : Local("Tümünü al", "Claim all") + " · " + Count(CollectableRewardMails()));
    if (Engine::UI::Button* button = claimAll.Get()) button->SetInteractable(CanClaimAll());

    // Collects the ids of the matching messages from the end of the mailbox to its start, so the
    // last entry is on top: ids 1, 2, 3 give 3, 2, 1. Testing before the decrement keeps the
    // unsigned index from wrapping, and an empty mailbox skips the loop.
    order.clear();
    const std::span<const Core::MailMessageSaveData> messages = mail->Messages();
    for (size_t i = messages.size(); i-- > 0;)
      if (MailReportPresentation207::Matches(&messages[i], mailFilter)) order.push_back(messages[i].Id);

    SetShown(emptyInbox.Get(), order.empty());
    if (order.empty()) {
      const bool all = mailFilter == "all";
      if (Engine::UI::Text* title = emptyTitle.Get())
        title->SetText(all ? Local("Henüz mesaj yok", "No messages yet")
                           : Local("Bu kategoride mesaj yok", "No messages in this category"));
      if (Engine::UI::Text* help = emptyHelp.Get())
        help->SetText(all ? Local("Savaş raporları ve koloni bildirimleri burada görünecek.",
                                  "Battle reports and colony notifications will appear here.")
                          : Local("Diğer mesajlar için Tümü sekmesini aç.", "Open All to see other messages."));
    }

    while (rows.size() < order.size()) AddRow();
    // Rows are kept for reuse and not removed. With 8 rows and 5 ids, rows 0 to 4 are filled and 5
    // to 7 get null, which hides them.
    for (size_t i = 0; i < rows.size(); ++i) RefreshRow(i, i < order.size() ? mail->Find(order[i]) : nullptr);

    // Writes the open message again, for a new language or changed content. If it has been
    // deleted, Find gives null and ShowDetail closes the detail.
    if (openId != 0) {
      ShowDetail(mail->Find(openId));
    }
  });
}

// The row is added to the list even when the content object is gone. Its button is then null and
// RefreshRow passes over it, while the loop in Refresh that waits for enough rows still ends.
MailPanel::Row& MailPanel::AddRow() {
  const size_t index = rows.size();
  RectTransform* parent = content.Get();
  Row row;
  if (parent != nullptr)
    row.Visual = P::Mail(*parent, "Row" + std::to_string(index), scope->Guard([this, index] { OnOpen(index); }));
  rows.push_back(row);
  return rows.back();
}

void MailPanel::RefreshRow(size_t index, const Core::MailMessageSaveData* message) {
  Row& row = rows[index];
  Engine::UI::Button* button = row.Visual.Button;
  if (button == nullptr) return;
  // No message for this row: the id becomes 0, so a tap drawn for the old message no longer
  // matches.
  if (message == nullptr) {
    row.Id = 0;
    SetShown(&button->GetGameObject(), false);
    return;
  }
  row.Id = message->Id;
  // The listener captures the message, the generation and the mailbox of this drawing, so the old
  // one has to go first. Otherwise listeners would pile up with each Refresh.
  button->RemoveAllListeners();
  button->AddListener([this, index, id = message->Id, generation = mailboxGeneration208,
                       mail = static_cast<const Mail::MailboxService*>(Mailbox()),
                       identity = ScreenIdentity::Capture(*context, *scope)] {
    // A tap that outlived what it was drawn for (another account, a hidden or redrawn list) does
    // nothing.
    if (context == nullptr || !identity.Current(*context)) return;
    // The captured mailbox is compared by address and not used, so it does no harm if that mailbox
    // no longer exists.
    if (!listVisible || generation != mailboxGeneration208 || mail != Mailbox()) return;
    // Rows are reused, so the same index may stand for a different message by now.
    if (index >= rows.size() || rows[index].Id != id) return;
    Engine::UI::Button* target = rows[index].Visual.Button;
    if (target == nullptr || !target->GetGameObject().ActiveInHierarchy()) return;
    OnOpen(index);
  });
  SetShown(&button->GetGameObject(), true);
  const bool english = English();
  const bool unread = !message->IsRead;
  row.Visual.Set(PlainHeadline(MailPanelTexts::Headline(message, english)), MailPanelTexts::Summary(message, english),
                 message->Timestamp, unread ? Local("YENİ", "NEW") : Local("Okundu", "Read"),
                 Icon(MailPanelTexts::Icon174(message)), unread);
}

// Opens the message a row stands for. The row may be older than the mailbox, so the id is looked
// up again and a deleted message is ignored.
void MailPanel::OnOpen(size_t index) {
  if (index >= rows.size() || !listVisible || !Bind()) return;
  Mail::MailboxService* mail = Mailbox();
  const Core::MailMessageSaveData* message = mail->Find(rows[index].Id);
  if (message == nullptr) return;
  // Copied before MarkRead; from there on the message is fetched again by its id.
  const int32_t id = message->Id;
  // An ordinary message ends the tracking of a strategic report. With the old source kept, Refresh
  // would find that its id differs from openId and close the message just opened.
  strategicSource207.reset();
  strategicReply207.reset();
  strategicError207.clear();
  mail->MarkRead(id);
  openId = id;
  ShowDetail(mail->Find(id));
  ShowDetailView();
  Refresh();
  // Done on opening and not in Refresh, so the timer does not throw the reader back to the top of
  // a long report.
  ResetDetailScroll();
}

// A null picture is stored as well, so within one redraw a missing icon is asked for once, however
// many rows use it.
std::shared_ptr<const Engine::Sprite> MailPanel::Icon(const std::string& id) {
  auto found = icons.find(id);
  if (found == icons.end()) found = icons.emplace(id, QuarnHudArt::Get(id)).first;
  return found->second;
}

void MailPanel::ResetDetailScroll() {
  if (Engine::UI::ScrollRect* scroll = detailScroll.Get()) {
    // A normalized position of 1 is the top. Stopping the movement ends a fling left over from the
    // previous message.
    scroll->SetVerticalNormalizedPosition(1);
    scroll->StopMovement();
  }
}

// Fills the detail without showing it; that is left to ShowDetailView, so Refresh can call this
// freely. A null message hides the detail instead.
void MailPanel::ShowDetail(const Core::MailMessageSaveData* message) {
  if (Engine::UI::Button* button = questReward.Get())
    SetShown(&button->GetGameObject(), message != nullptr && message->QuestDay.has_value());
  if (message == nullptr) {
    HideDetail();
    return;
  }
  const bool english = English();
  Engine::UI::Text* text = body.Get();
  // For a Pvp message, tags in the body are shown as plain characters instead of being applied.
  if (text != nullptr) text->SetSupportRichText(!message->Pvp);
  const bool battle = message->Battle || message->Pvp;
  SetShown(sides.Get(), battle);
  if (battle) {
    const MailSides both = MailReportPresentation207::Sides(message, english);
    if (Engine::UI::Text* own = yourSide.Get())
      own->SetText(both.Own + "\n" + MailReportPresentation207::GroupSummary(both.OwnGroups, english));
    if (Engine::UI::Text* other = otherSide.Get())
      other->SetText(both.Other + "\n" + MailReportPresentation207::GroupSummary(both.OtherGroups, english));
  }
  // This label applies rich text, so the escaped "<" stays escaped here, whereas the rows use
  // PlainHeadline to turn it back.
  if (Engine::UI::Text* headline = reportHeadline.Get())
    headline->SetText(WithoutBold(MailPanelTexts::Headline(message, english)));
  if (Engine::UI::Text* date = reportDate.Get()) date->SetText(P::Stamp(message->Timestamp));
  if (Engine::UI::Image* icon = reportIcon.Get()) {
    std::shared_ptr<const Engine::Sprite> sprite = Icon(MailPanelTexts::Icon174(message));
    // Tested before the move on the next line, which leaves the local pointer null.
    icon->SetEnabled(sprite != nullptr);
    icon->SetSprite(std::move(sprite));
  }
  if (text != nullptr) {
    // Without a session or a database the body is still written, with null in place of the captain
    // presentation.
    const Session::GameSession* session = BoundSession();
    const Core::GameDatabase* database = session != nullptr ? session->Database() : nullptr;
    text->SetText(
        MailPanelTexts::Body(message, english, database != nullptr ? database->CaptainPresentation() : nullptr));
  }
}

void MailPanel::DeleteOpen() {
  if (openId == 0 || !Bind()) return;
  // Uses openId before HideDetail sets it back to 0.
  Mailbox()->Delete(openId);
  HideDetail();
  Refresh();
}

void MailPanel::DeleteRead() {
  if (!Bind()) return;
  Mail::MailboxService* mail = Mailbox();
  mail->DeleteAllRead();
  // Opening a message marks it as read, so the open one may be among those just deleted; the
  // detail stays only if the message is still found.
  if (openId != 0 && mail->Find(openId) == nullptr) HideDetail();
  Refresh();
}

// Ordinary tabs change the filter and close the open message, which may not belong to the new
// category. The rewards tab is no filter: it leaves the panel for the reward inbox.
void MailPanel::SelectTab(const std::string& key) {
  if (key != "rewards") {
    mailFilter = key;
    HideDetail();
    Refresh();
    return;
  }
  // Copied before Close clears it, and handed on, so that going back from the reward inbox leads
  // to whoever opened this panel.
  std::function<void()> back = returnTo;
  Close();
  if (context != nullptr) context->Call("OpenRewardInbox", context->HooksOf<MailHooks>().OpenRewardInbox, back);
}

void MailPanel::ClaimAll() {
  // Asked again at the tap, as the state may have changed since the button was last redrawn.
  if (context == nullptr || !CanClaimAll()) return;
  std::function<void()> back = returnTo;
  Close();
  MailHooks& hooks = context->HooksOf<MailHooks>();
  // The inbox is opened before the claim starts, so the claim runs with its screen already
  // requested.
  context->Call("OpenRewardInbox", hooks.OpenRewardInbox, back);
  context->Call("ClaimAllRewardMail181", hooks.ClaimAllRewardMail181);
}

void MailPanel::OpenQuestRewards() {
  // The return function is dropped here, not handed on as it is for the reward inbox.
  Close();
  if (context != nullptr) context->Call("OpenQuestTab", context->HooksOf<QuestHooks>().OpenQuestTab, "daily");
}

namespace {

// Fills the hooks that lead to the panel and builds it at their first call, bound to the HUD's
// session: the start needs none of it. The panel goes with the HUD.
class MailPanelFeature final : public HudFeature {
 public:
  explicit MailPanelFeature(ColonyHud& hud) : context(hud.Context()) {
    hud.Chrome().GetActions().OpenMail = [this] { Made().Open(); };
    // Remembers the wish and passes it to a panel that exists; it does not build one just to show
    // or hide its launcher.
    context.HooksOf<LegacyPanelHooks>().SetMailLauncherVisible = [this](bool visible) {
      launcherVisible = visible;
      if (MailPanel* shown = panel.Get()) shown->SetLauncherVisible(visible);
    };
    MailHooks& hooks = context.HooksOf<MailHooks>();
    hooks.OpenCategory174 = [this](const std::string& category, std::function<void()> back) {
      Made().OpenCategory174(category, std::move(back));
    };
    hooks.OpenStrategicReport207 = [this](const Core::StrategicReportSource207& source,
                                          const Core::ColonyLinkReply& reply, std::function<void()> back,
                                          std::string& error) {
      return Made().OpenStrategicReport207(source, reply, std::move(back), error);
    };
  }
  ~MailPanelFeature() override {
    // The handle gives null when no panel was made or its object is already gone, and then there
    // is nothing to destroy.
    if (MailPanel* owned = panel.Get()) {
      owned->Detach();
      Engine::Object::Destroy(&owned->GetGameObject());
    }
  }

 private:
  // Returns the living panel or builds a new one, which also covers a panel whose object has been
  // destroyed in the meantime. The remembered launcher visibility is applied before the panel is
  // handed out.
  MailPanel& Made() {
    if (MailPanel* found = panel.Get()) return *found;
    MailPanel& made = MailPanel::Create(context);
    made.SetLauncherVisible(launcherVisible);
    panel = &made;
    return made;
  }

  HudContext& context;
  Engine::Handle<MailPanel> panel;
  // What the HUD last asked of the launcher, for a panel made after it asked.
  bool launcherVisible = true;
};

constexpr HudFeatureRow FeatureRows[] = {
    {"MailPanel",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> { return std::make_unique<MailPanelFeature>(hud); }},
};

}  // namespace

// The span refers to a constant array with static lifetime, so the caller may keep it.
std::span<const HudFeatureRow> MailScreens::Rows() { return FeatureRows; }

}  // namespace QuarnHalvane::UI
