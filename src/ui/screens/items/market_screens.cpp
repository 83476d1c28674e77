/*
 * Draws the store's delivery row and market directory onto the open sheet, and sends a pending
 * colony command again when the player asks for it. Each draw starts by making one return action
 * from the current tab and filter, and the buttons hand that action to the screen they open. The
 * screens are reached through hook slots that may be empty, so a tap does nothing, or a tile is
 * disabled, while its slot has no function. The pending check runs as a routine: it waits for the
 * client, writes the outcome to the shared notice and then runs the return action, which draws the
 * store with that notice. The caller must open the sheet and set the tab before drawing.
 */
#include "ui/screens/items/market_screens.h"

#include <memory>
#include <optional>
#include <utility>

#include "committee/committee_ledger.h"
#include "committee/committee_runtime.h"
#include "core/save/arena_connection.h"
#include "core/save/arena_remote_view.h"
#include "core/save/committee_save.h"
#include "core/save/mini_account.h"
#include "core/save/player_progression_data.h"
#include "core/save/reward_inbox.h"
#include "engine/core/game_object.h"
#include "engine/json/json_value.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/hooks/item_hooks.h"
#include "ui/hud/hooks/mail_hooks.h"
#include "ui/hud/hooks/menu_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/screen_identity.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/item_detail_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

namespace {

using Engine::UI::RectTransform;

// Static storage matters here, because Rows() hands out a span that points at this array.
constexpr HudFeatureRow FeatureRows[] = {
    {"MarketScreens",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> { return std::make_unique<MarketScreens>(hud); }},
};

// No decimals, and separators that follow the language: 12345 reads "12,345" in English and
// "12.345" in Turkish.
std::string Grouped(int64_t value) { return Engine::FormatNumber(value, "N0"); }

// Reuses a layout element the object already has and adds one only if there is none. The minimum
// width of 0 lets a long caption give way instead of forcing the row wider, and the equal weight
// of 1 shares spare width evenly between neighbours.
void FlexibleWidth(Engine::GameObject& object) {
  auto* element = object.GetComponent<Engine::UI::LayoutElement>();
  if (!element) element = object.AddComponent<Engine::UI::LayoutElement>();
  element->SetFlexibleWidth(1);
  element->SetMinWidth(0);
}

// Without gold the caption keeps the color it was built with; a button that has no caption is left
// alone.
void CaptionStyle(Engine::UI::Button& button, int size, bool gold) {
  if (Engine::UI::Text* caption = CaptionOf(button)) {
    caption->SetFontSize(size);
    if (gold) caption->SetColor(ColonyHudTables::Gold);
  }
}

}  // namespace

std::span<const HudFeatureRow> MarketScreens::Rows() { return FeatureRows; }

MarketScreens::MarketScreens(ColonyHud& hud)
    : context(hud.Context()), widgets(hud.Widgets()), sheet(hud.Sheet()), hud(hud) {}

// Tab and filter are copied when this is called, not when the action runs, so it has to be called
// while drawing. If the store was drawn on tab 3 with filter "packs" and has since moved to tab 1,
// the action still puts back 3 and "packs". It holds this object by pointer and must not outlive
// it.
std::function<void()> MarketScreens::MarketReturn(const std::string& jobId, std::function<void()> back) {
  return [this, tab = shopTab, filter = storeFilter, jobId, back = std::move(back)] {
    shopTab = tab;
    storeFilter = filter;
    // Runs after both fields are restored, because the page draws from them. The back action is
    // not moved out, so the same return action can run more than once.
    context.Call("OpenShopPage", context.HooksOf<DrawerHooks>().OpenShopPage, jobId, back);
  };
}

// A mail counts while it is neither archived nor stamped with a claim time. Of two untouched
// mails, one claimed and one archived, the result is 2.
int64_t MarketScreens::ReadyRewardMails() const {
  const Server::ArenaRemoteClient* remote = context.Remote();
  const Core::ArenaRemoteView* view = remote ? remote->View() : nullptr;
  if (!view || !view->RewardInbox) return 0;
  int64_t ready = 0;
  for (const auto& [id, mail] : view->RewardInbox->Messages)
    if (!mail.Archived && mail.ClaimedAt == 0) ++ready;
  return ready;
}

// The slot is held by reference inside the navigation step, so callers pass the hook's own field
// and never a temporary. The empty check comes first so that no navigation starts without a screen
// to open.
void MarketScreens::Leave(const std::function<void()>& open, const char* name, std::function<void()> back) {
  if (!open) return;
  context.Sheets().Navigate([this, &open, name] { context.Call(name, open); }, std::move(back));
}

void MarketScreens::DrawMarketDelivery(const std::string& jobId, std::function<void()> back) {
  HudSheetHost& sheets = context.Sheets();
  SheetScope* scope = sheets.Scope();
  if (!scope) return;
  // Made once per draw and shared by all the buttons below, so they agree on the tab and filter to
  // come back to.
  const std::function<void()> returning = MarketReturn(jobId, std::move(back));
  const int64_t ready = ReadyRewardMails();
  const std::string mail = context.L("Ödül postası", "Reward mail");
  // The inbox hook takes the return action as its own argument, so this tap does not go through
  // Leave as the inventory one does.
  auto openMail = scope->Guard(
      [this, returning] { context.Call("OpenRewardInbox", context.HooksOf<MailHooks>().OpenRewardInbox, returning); });

  if (shopTab == ItemsTab) {
    // On the sheet itself, outside the scrolling rows.
    RectTransform* panel = scope->Panel();
    if (!panel) return;
    // The row takes over the viewport's sibling index, which moves the viewport to the place right
    // after it. If the panel has no viewport, the row stays where it was created.
    RectTransform& row = UiBuilder::Create("ShopUtilities", *panel);
    // At the top of the tab: between the header and the scrolling rows.
    if (Engine::GameObject* viewport = panel->GetGameObject().FindChild("Viewport"))
      row.GetGameObject().SetSiblingIndex(viewport->SiblingIndex());
    UiBuilder::FixedHeight(row.GetGameObject(), 52);
    UiBuilder::HorizontalGroup(row.GetGameObject(), 8, {});
    // Half a row leaves space for the bare count only: two ready mails give "Reward mail · 2", and
    // none gives the plain label.
    Engine::UI::Button& inbox =
        widgets.MakeButton(row, "ShopRewardMail", ready >= 1 ? mail + " · " + std::to_string(ready) : mail, openMail);
    FlexibleWidth(inbox.GetGameObject());
    CaptionStyle(inbox, 14, ready > 0);
    Engine::UI::Button& items =
        widgets.MakeButton(row, "ShopItems", context.L("Envanter", "Inventory"), scope->Guard([this, returning] {
          Leave(context.HooksOf<MenuHooks>().OpenInventory, "OpenInventory", returning);
        }));
    FlexibleWidth(items.GetGameObject());
    CaptionStyle(items, 14, false);
  } else {
    // Here the button has a row to itself, so the count is spelled out, as in "Reward mail · 2
    // ready to claim".
    const std::string caption =
        ready >= 1 ? mail + " · " + std::to_string(ready) + context.L(" teslim bekliyor", " ready to claim") : mail;
    if (Engine::UI::Button* inbox = sheet.ActionButton("ShopRewardMail", caption, openMail)) {
      UiBuilder::FixedHeight(inbox->GetGameObject(), 42);
      if (ready > 0)
        if (Engine::UI::Text* text = CaptionOf(*inbox)) text->SetColor(ColonyHudTables::Gold);
    }
  }

  Server::ArenaRemoteClient* remote = context.Remote();
  // Only the pending check follows, so this return skips nothing else. Additions meant for each
  // tab belong above it.
  if (shopTab == ArenaTab || !remote || !remote->Connection().PendingColony) return;
  Engine::UI::Button* retry =
      sheet.ActionButton("ShopRetryPurchase", context.L("Bekleyen işlemi kontrol et", "Check pending transaction"),
                         scope->Guard([this, returning] { CheckPendingTransaction(returning); }));
  // While another request runs the button stays visible but disabled. This is the state at drawing
  // time, so the tap handler tests the same two flags again.
  if (retry) retry->SetInteractable(!remote->Busy() && !context.Busy().allianceEconomyBusy);
}

// Runs on the tap, possibly long after the button was drawn, so it reads the client, the busy
// flags and the pending command afresh before sending.
void MarketScreens::CheckPendingTransaction(std::function<void()> reopen) {
  Server::ArenaRemoteClient* remote = context.Remote();
  if (!remote || remote->Busy() || context.Busy().allianceEconomyBusy) return;
  // The command may have been confirmed since the row was drawn: then there is nothing to send,
  // and the tab is drawn again without the button.
  if (!remote->Connection().PendingColony) {
    if (reopen) reopen();
    return;
  }
  SheetScope* scope = context.Sheets().Scope();
  if (!scope) return;
  // The identity of the screen is captured before the request goes out, so that the routine can
  // tell on the answer whether the player is still there.
  context.StartRoutine(ConfirmPending(ScreenIdentity::Capture(context, *scope), std::move(reopen)));
}

// The parameters are taken by value on purpose: the routine is suspended while it waits, and
// references to the caller's locals would be dangling when it resumes.
Engine::Routine MarketScreens::ConfirmPending(ScreenIdentity identity, std::function<void()> reopen) {
  Server::ArenaRemoteClient* remote = context.Remote();
  if (!remote) co_return;
  // No action and no values: the client sends the stored command again with its own request id.
  co_await remote->ColonyCommand("", Engine::Json::Value(), {}, "colony", {});
  // If the player has left the screen meanwhile, the outcome is dropped: no notice is written and
  // no store page opens over what is shown now.
  if (!identity.Current(context)) co_return;
  // The client is looked up again, since the pointer from before the wait may be out of date. The
  // notice has to be set before reopening, because the directory reads it while drawing.
  shopNotice = context.Remote() && context.Remote()->Error()
                   ? context.L("Bağlantı kurulamadı. Tekrar deneyebilirsin.", "Could not connect. You can try again.")
                   : context.L("İşlem doğrulandı.", "Transaction confirmed.");
  if (reopen) reopen();
}

void MarketScreens::DrawMarketDirectory(const std::string& jobId, std::function<void()> back) {
  SheetScope* scope = context.Sheets().Scope();
  if (!scope) return;
  const std::function<void()> returning = MarketReturn(jobId, std::move(back));
  ItemDetailWidgets& items = hud.ItemDetails();
  const Session::GameSession* session = context.Session();
  const Server::ArenaRemoteClient* remote = context.Remote();
  const Core::ArenaRemoteView* view = remote ? remote->View() : nullptr;
  const std::string visit = context.L("Markete git", "Visit market");
  // A tile whose market has not joined the game yet stays visible but cannot be tapped.
  auto tile = [&](RectTransform& row, const char* id, const std::string& title, const std::string& detail,
                  const std::string& caption, const char* icon, bool joined, std::function<void()> open) {
    // The row may yield no button, so the result is tested before it is disabled.
    Engine::UI::Button* button = items.MarketTile(row, id, title, detail, caption, icon, scope->Guard(std::move(open)));
    if (button && !joined) button->SetInteractable(false);
  };

  // Drawing does not clear the notice, so it appears on each draw until it is emptied elsewhere.
  if (!shopNotice.empty()) sheet.Notice(shopNotice);
  sheet.Notice(context.L("Her marketin para birimi ve teslim yeri ürün ekranında gösterilir.",
                         "Each product shows its currency and delivery destination."));

  CommandChrome::Actions& chrome = hud.Chrome().GetActions();
  if (RectTransform* premium = sheet.MarketRow("MarketDirectory:Premium", 184)) {
    // The level from the server view wins over the one in the local session, and without either
    // the tile shows "VIP 0".
    const int32_t vip = view && view->Progress              ? view->Progress->Vip
                        : session && session->Progression() ? session->Progression()->VipLevel
                                                            : 0;
    // Whether the tile is enabled is settled now, but the tap reads the slot again and so runs
    // what it holds at that moment.
    tile(*premium, "MarketVip", context.L("VIP paketleri", "VIP packs"), "VIP " + std::to_string(vip),
         context.L("Paketleri gör", "View packs"), "vip", static_cast<bool>(chrome.OpenVip),
         [this, returning] { Leave(hud.Chrome().GetActions().OpenVip, "OpenVip", returning); });
  }

  sheet.Section(nullptr, context.L("OYUN JETONU MARKETLERİ", "IN-GAME TOKEN MARKETS"));
  const ItemHooks& hooks = context.HooksOf<ItemHooks>();
  if (RectTransform* tokens = sheet.MarketRow("MarketDirectory:Tokens", 184)) {
    Committee::CommitteeRuntime* committee = session ? session->Committee() : nullptr;
    // The balance appears only once the committee is unlocked. Before that, or without a session,
    // the tile names the condition for unlocking.
    const std::string committeeDetail =
        committee && committee->Unlocked()
            ? Grouped(committee->Ledger().State().Tokens) + context.L(" Jeton", " Tokens")
            : context.L("CC5 + eğitim", "CC5 + tutorial");
    tile(*tokens, "MarketCommittee", context.L("Komite pazarı", "Committee market"), committeeDetail, visit, "events",
         static_cast<bool>(hooks.OpenEventShop),
         [this, returning] { Leave(context.HooksOf<ItemHooks>().OpenEventShop, "OpenEventShop", returning); });
    // A missing account shows a dash instead of 0, so that an unknown balance is not taken for an
    // empty one.
    const std::string mini = view && view->MiniGames ? Grouped(view->MiniGames->Tokens) : std::string("\u2014");
    tile(*tokens, "MarketCosmetics", context.L("Görünümler", "Cosmetics"),
         mini + context.L(" Mini Jeton", " Mini Tokens"), visit, "minigames", static_cast<bool>(hooks.OpenMiniShop),
         [this, returning] {
           // This slot takes a bool, so it does not fit Leave, and the same steps are written out
           // here: stop on an empty slot, then navigate with the return action.
           const std::function<void(bool)>& shop = context.HooksOf<ItemHooks>().OpenMiniShop;
           if (!shop) return;
           context.Sheets().Navigate([this, &shop] { context.Call("OpenMiniShop", shop, false); }, returning);
         });
  }

  if (RectTransform* account = sheet.MarketRow("MarketDirectory:Account", 46)) {
    const std::function<void()>& inventory = context.HooksOf<MenuHooks>().OpenInventory;
    Engine::UI::Button& button = widgets.MakeButton(
        *account, "MarketInventory", context.L("Envanter", "Inventory"), scope->Guard([this, returning] {
          Leave(context.HooksOf<MenuHooks>().OpenInventory, "OpenInventory", returning);
        }));
    FlexibleWidth(button.GetGameObject());
    // This is a plain button and not a tile, so the rule for an empty slot is applied by hand.
    if (!inventory) button.SetInteractable(false);
  }
}

}  // namespace QuarnHalvane::UI
