#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/math_types.h"

namespace Engine::UI {
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace QuarnHalvane::UI {

class HudContext;
class HudWidgets;

// The HUD's permanent frame over the colony view: the top bar with the player's name and the
// top bar's balances, the VIP badge, the connection line and the bottom bar with the chat
// channel and its preview. RefreshNow writes its texts.
class CommandChrome {
 public:
  // `toggleChat` is what the chat channel button does.
  CommandChrome(HudContext& context, const HudWidgets& widgets, std::function<void()> toggleChat)
      : context(context), widgets(widgets), toggleChat(std::move(toggleChat)) {}

  // Builds the chrome under the safe-area root.
  void BuildCommandChrome();
  // The chrome's own values beyond what RefreshNow writes; this frame has none yet.
  void RefreshCommandChrome() {}
  // "Birlik" / "Alliance" while the alliance channel is shown, else "Dünya" / "World".
  std::string ChatChannelCaption(bool allianceChat) const;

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
  // Forgets the texts; the language switch does this before it rebuilds.
  void Forget();

 private:
  void BuildTopBar(Engine::UI::RectTransform& safe);
  void BuildBottomBar(Engine::UI::RectTransform& safe);

  HudContext& context;
  const HudWidgets& widgets;
  std::function<void()> toggleChat;
  Engine::Handle<Engine::UI::Text> identity;
  Engine::Handle<Engine::UI::Text> vipBadge;
  std::vector<Engine::Handle<Engine::UI::Text>> amounts;
  Engine::Handle<Engine::UI::Text> energy;
  Engine::Handle<Engine::UI::Text> population;
  Engine::Handle<Engine::UI::Text> connection;
  Engine::Handle<Engine::UI::Text> chat;
  Engine::Handle<Engine::UI::Text> chatChannel;
};

}  // namespace QuarnHalvane::UI
