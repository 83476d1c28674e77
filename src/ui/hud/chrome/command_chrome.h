#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/fleet_save_data.h"
#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "ui/hud/host/hud_context.h"

namespace Engine::UI {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

class HudContext;
class HudWidgets;

// The HUD's permanent frame over the colony view: the top bar (commander block, balances,
// energy, population), the VIP badge, the shortcut columns at the screen edges, the connection
// line and the bottom bar with the chat and the navigation. RefreshNow writes the texts that
// the shell owns; RefreshCommandChrome the chrome's own.
class CommandChrome {
 public:
  static constexpr Engine::Color CommandGreen{0.25f, 0.87f, 0.55f, 1};
  static constexpr Engine::Color EnergyDeficit{1, 0.31f, 0.23f, 1};
  static constexpr int MarchSlots = 5;

  // What the chrome counts that other services will answer; each empty port answers nothing
  // (no slot, 0).
  struct Sources {
    // The states of the march slots.
    std::function<std::vector<Core::FleetSlotState>()> MarchSlotStates;
    // The mailbox's unread mails.
    std::function<int64_t()> UnreadMailCount;
    // Growth quest rows complete and not claimed.
    std::function<int64_t()> ReadyGrowthRows;
    // Quest chests available on the UTC day (days since the epoch).
    std::function<int64_t(int64_t utcDay)> AvailableChests;
  };
  // The screens the chrome's buttons open; each does nothing until its screen fills it. The
  // menu and the world come from the HUD's own hooks.
  struct Actions {
    std::function<void()> OpenProfile;
    // Whether OpenProfile leads anywhere now (the screen it hands a signed-in player to may not be
    // there); none: whenever OpenProfile is set.
    std::function<bool()> ProfileOpens;
    std::function<void()> OpenVip;
    std::function<void(const std::string& resourceId)> OpenResource;
    std::function<void()> OpenEnergy;
    std::function<void()> OpenPopulation;
    // The scene's mail panel, when there is one.
    std::function<void()> OpenMail;
    std::function<void()> OpenShop;
    std::function<void(int tab)> OpenEvents;
    std::function<void()> OpenMiniGames;
    std::function<void(int tab)> OpenCommandDrawer;
    std::function<void()> OpenCaptains;
    std::function<void()> OpenItems;
    std::function<void()> OpenAlliance;
    std::function<void()> OpenChat;
  };
  // How the energy track shows a reading: the fill's right anchor, its colour (which the margin
  // takes too) and the margin's text.
  struct EnergyLook {
    float fill = 0;
    Engine::Color colour = CommandGreen;
    std::string margin;
  };
  static EnergyLook EnergyLookOf(const std::optional<Economy::EnergyCaption>& reading, bool english);

  // One button of a shortcut grid.
  struct ShortcutEntry {
    std::string id;
    std::string title;
    std::string symbol;
    std::function<void()> action;
  };

  // `toggleChat` is what the chat channel button does.
  // The mail count reads the session's mailbox until a test sets its own.
  CommandChrome(HudContext& context, const HudWidgets& widgets, std::function<void()> toggleChat);

  Sources& GetSources() { return sources; }
  Actions& GetActions() { return actions; }

  // Builds the chrome under the safe-area root.
  void BuildCommandChrome();
  // Redraws the chrome's own values: might, commander level, energy track and margin, the mail,
  // quest, builder and fleet counts. Nothing before the build.
  void RefreshCommandChrome();
  // max(0, value) with the culture's thousands separators; a text of 16 or more characters may
  // shrink to size 5.
  void SetCommandMight(int64_t value);
  // "Birlik" / "Alliance" while the alliance channel is shown, else "Dünya" / "World".
  std::string ChatChannelCaption(bool allianceChat) const;

  // The building blocks, shared with the screens that show shortcut grids.
  Engine::UI::Button& CommandButton(Engine::UI::RectTransform& parent, std::string id, const std::string& title,
                                    const std::string& icon, std::function<void()> action, float iconSize,
                                    int labelSize) const;
  static Engine::UI::RectTransform& CommandIcon(Engine::UI::RectTransform& parent, const std::string& symbol,
                                                float size);
  static void CommandFrame(Engine::UI::RectTransform& owner);
  static void FloatingCommandShortcut(Engine::UI::Button& button);
  static void GlassCommandShortcut(Engine::UI::Button& button);
  static void TightenCommandCaption(Engine::UI::Button& button);
  static void MapCaptionShadow(Engine::UI::Text& text);
  // Two large buttons a row in the open sheet's content; nothing without an open sheet.
  void ShortcutGrid(const std::vector<ShortcutEntry>& entries) const;

  // The texts RefreshNow writes; null before the build.
  Engine::UI::Text* Identity() const { return identity.Get(); }
  Engine::UI::Text* VipBadge() const { return vipBadge.Get(); }
  // The balances in the order of ColonyHudTables::ResourceIds.
  std::vector<Engine::UI::Text*> Amounts() const;
  Engine::UI::Text* Energy() const { return energy.Get(); }
  Engine::UI::Text* Population() const { return population.Get(); }
  Engine::UI::Text* Connection() const { return connection.Get(); }
  Engine::UI::Text* Chat() const { return chat.Get(); }
  Engine::UI::Text* ChatChannel() const { return chatChannel.Get(); }
  // The chrome's own texts; null before the build.
  Engine::UI::Text* MightValue() const { return mightValue.Get(); }
  Engine::UI::Text* CommanderLevel() const { return commanderLevel.Get(); }
  Engine::UI::Text* EnergyMargin() const { return energyMargin.Get(); }
  Engine::UI::Image* CommandEnergyFill() const { return commandEnergyFill.Get(); }
  Engine::UI::Text* MailCount() const { return mailCount.Get(); }
  Engine::UI::Text* QuestCount() const { return questCount.Get(); }
  Engine::UI::Text* WorkSummary() const { return workSummary.Get(); }
  Engine::UI::Text* FleetSummary() const { return fleetSummary.Get(); }
  // Where the shortcut buttons stand, in screen pixels: one rectangle around each group's
  // buttons that show (the left column, the right column, the row of floating buttons above
  // it); a group with none showing gives none. Empty before the build.
  std::vector<Engine::Rect> ShortcutAreas() const;
  // Forgets the texts; the language switch does this before it rebuilds.
  void Forget();

 private:
  // The top bar's phases: the commander block (portrait, level, name, might), the VIP badge below
  // the bar, the balance cells, the energy row with its margin, and the population.
  void BuildTopBar(Engine::UI::RectTransform& safe);
  void BuildCommanderBlock(Engine::UI::RectTransform& bar);
  void BuildVipBadge(Engine::UI::RectTransform& safe);
  void BuildBalances(Engine::UI::RectTransform& bar);
  void BuildEnergyRow(Engine::UI::RectTransform& bar);
  void BuildPopulation(Engine::UI::RectTransform& bar);
  void BuildShortcuts(Engine::UI::RectTransform& safe);
  void BuildBottomBar(Engine::UI::RectTransform& safe);
  // Every chrome button whose action slot is empty is drawn disabled and ignores taps until the
  // slot is filled; home, which only closes the sheet, always works.
  void GateActionSlots(Engine::UI::RectTransform& safe);
  // Runs an action slot through the HUD's guard; an empty slot does nothing.
  std::function<void()> Hook(std::string name, std::function<void()> Actions::*slot) const;
  // Counts from a port; a port that throws is logged and counts 0.
  int64_t Count(std::string_view name, const std::function<int64_t()>& port) const;
  void RefreshEnergy();
  void RefreshCounts();

  HudContext& context;
  const HudWidgets& widgets;
  std::function<void()> toggleChat;
  Sources sources;
  Actions actions;
  Engine::Handle<Engine::UI::Text> identity;
  Engine::Handle<Engine::UI::Text> vipBadge;
  std::vector<Engine::Handle<Engine::UI::Text>> amounts;
  Engine::Handle<Engine::UI::Text> energy;
  Engine::Handle<Engine::UI::Text> population;
  Engine::Handle<Engine::UI::Text> connection;
  Engine::Handle<Engine::UI::Text> chat;
  Engine::Handle<Engine::UI::Text> chatChannel;
  Engine::Handle<Engine::UI::Text> mightValue;
  Engine::Handle<Engine::UI::Text> commanderLevel;
  Engine::Handle<Engine::UI::Image> commandEnergyFill;
  Engine::Handle<Engine::UI::Text> energyMargin;
  Engine::Handle<Engine::UI::Text> mailCount;
  Engine::Handle<Engine::UI::Text> questCount;
  Engine::Handle<Engine::UI::Text> workSummary;
  Engine::Handle<Engine::UI::Text> fleetSummary;
  std::vector<std::vector<Engine::Handle<Engine::UI::RectTransform>>> shortcutGroups;
  // The last texts written, so that an unchanged value is not laid out again.
  std::string shownMight;
};

}  // namespace QuarnHalvane::UI
