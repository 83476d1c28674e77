#include "ui/hud/command_chrome.h"

#include <string_view>

#include "core/colony_hud_theme.h"
#include "core/game_database.h"
#include "engine/core/game_object.h"
#include "engine/render/text_anchor.h"
#include "engine/render/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/colony_hud_tables.h"
#include "ui/hud/hud_context.h"
#include "ui/hud/hud_widgets.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/lumora_skin.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

constexpr Engine::Color BalanceBackground{0.035f, 0.075f, 0.12f, 1};
constexpr Engine::Color VipBackground{0.56f, 0.37f, 0.08f, 1};
constexpr Engine::Color VipCaption{1, 0.91f, 0.61f, 1};

// A symbol of the HUD's icon set in cyan, a square of `size` centred in the parent.
RectTransform& CommandIcon(RectTransform& parent, const std::string& symbol, float size) {
  RectTransform& rect = UiBuilder::Create("CommandIcon", parent);
  auto* icon = rect.GetGameObject().AddComponent<HudSymbol>();
  icon->SetSymbol(symbol);
  icon->SetColor(ColonyHudTables::Cyan);
  icon->SetRaycastTarget(false);
  HudWidgets::Anchor(rect, 0.5f, 0.5f, 0.5f, 0.5f, -size / 2, -size / 2, size / 2, size / 2);
  return rect;
}

void BestFit(Engine::UI::Text& text, int minimum, int maximum) {
  text.SetResizeTextForBestFit(true);
  text.SetResizeTextMinSize(minimum);
  text.SetResizeTextMaxSize(maximum);
}

}  // namespace

std::string CommandChrome::ChatChannelCaption(bool allianceChat) const {
  return allianceChat ? context.L("Birlik", "Alliance") : context.L("Dünya", "World");
}

void CommandChrome::BuildCommandChrome() {
  RectTransform* safe = context.Safe();
  if (!safe) return;
  BuildTopBar(*safe);
  BuildBottomBar(*safe);
}

void CommandChrome::BuildTopBar(RectTransform& safe) {
  Engine::UI::Image& top = UiBuilder::Panel("ColonyTop", safe, ColonyHudTables::Surface);
  RectTransform& bar = *top.GetRectTransform();
  HudWidgets::Anchor(bar, 0, 1, 1, 1, 3, -83, -3, -3);
  LumoraSkin::Frame(bar);

  RectTransform& profile = UiBuilder::Create("Profile", bar);
  HudWidgets::Anchor(profile, 0, 0, 0.39f, 1, 2, 2, 0, -2);
  Engine::UI::Image& avatar = UiBuilder::Panel("AvatarProfile", profile, ColonyHudTables::Raised);
  HudWidgets::Anchor(*avatar.GetRectTransform(), 0, 1, 0, 1, 0, -48, 46, -2);
  LumoraSkin::Frame(*avatar.GetRectTransform());
  Engine::UI::Text& name = HudWidgets::Label(profile, "PlayerName", "", 12);
  HudWidgets::Anchor(*name.GetRectTransform(), 0, 1, 1, 1, 50, -24, -2, -3);
  name.SetAlignment(TextAnchor::MiddleLeft);
  name.SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
  name.SetVerticalOverflow(Engine::VerticalWrapMode::Truncate);
  BestFit(name, 8, 12);
  identity = &name;

  // The badge hangs below the bar, directly on the safe area.
  Engine::UI::Image& vip = UiBuilder::Panel("ProfileVip", safe, VipBackground);
  RectTransform& vipRect = *vip.GetRectTransform();
  HudWidgets::Anchor(vipRect, 0, 1, 0, 1, 8, -124, 98, -88);
  Engine::UI::Text& badge = HudWidgets::Label(vipRect, "Caption", "", 13, VipCaption);
  HudWidgets::Anchor(*badge.GetRectTransform(), 0, 0, 1, 1, 34, 0, -4, 0);
  badge.SetAlignment(TextAnchor::MiddleCenter);
  BestFit(badge, 10, 13);
  vipBadge = &badge;
  RectTransform& vipIcon = CommandIcon(vipRect, "vip", 28);
  HudWidgets::Anchor(vipIcon, 0, 0.5f, 0, 0.5f, 4, -14, 32, 14);

  const Core::GameDatabase* database = context.Session() ? context.Session()->Database() : nullptr;
  const Core::ColonyHudTheme* theme = database ? database->ColonyHudTheme() : nullptr;
  amounts.clear();
  for (size_t i = 0; i < ColonyHudTables::ResourceIds.size(); ++i) {
    const std::string id(ColonyHudTables::ResourceIds[i]);
    Engine::UI::Image& cell = UiBuilder::Panel("Resource_" + id, bar, BalanceBackground);
    RectTransform& cellRect = *cell.GetRectTransform();
    const float left = 0.39f + 0.122f * static_cast<float>(i);
    HudWidgets::Anchor(cellRect, left, 1, left + 0.122f, 1, 1, -36, -1, -3);
    if (Engine::GameObject* frame = cell.GetGameObject().FindChild(LumoraSkin::FrameName)) frame->SetActive(false);
    RectTransform* iconRect = nullptr;
    if (auto sprite = theme ? theme->Get(id) : nullptr) {
      RectTransform& art = UiBuilder::Create("Icon", cellRect);
      auto* image = art.GetGameObject().AddComponent<Engine::UI::Image>();
      image->SetSprite(sprite);
      image->SetPreserveAspect(true);
      image->SetRaycastTarget(false);
      iconRect = &art;
    } else {
      iconRect = &CommandIcon(cellRect, id, 22);
    }
    HudWidgets::Anchor(*iconRect, 0.5f, 1, 0.5f, 1, -11, -22, 11, 0);
    Engine::UI::Text& balance = HudWidgets::Label(cellRect, "Balance", "\u2014", 10);
    HudWidgets::Anchor(*balance.GetRectTransform(), 0, 0, 1, 0, 0, 0, 0, 12);
    balance.SetAlignment(TextAnchor::MiddleCenter);
    BestFit(balance, 8, 10);
    amounts.emplace_back(&balance);
  }

  RectTransform& energyRect = UiBuilder::Create("Energy", bar);
  HudWidgets::Anchor(energyRect, 0.39f, 0, 1, 0, 1, 22, -3, 45);
  Engine::UI::Text& energyText = HudWidgets::Label(energyRect, "Caption", "", 11);
  HudWidgets::Anchor(*energyText.GetRectTransform(), 0.56f, 0, 1, 1, 2, 0, -4, 0);
  energyText.SetAlignment(TextAnchor::MiddleLeft);
  energy = &energyText;

  RectTransform& populationRect = UiBuilder::Create("Population", bar);
  HudWidgets::Anchor(populationRect, 0.72f, 0, 1, 0, 1, 1, -3, 21);
  Engine::UI::Text& populationText = HudWidgets::Label(populationRect, "Caption", "", 10);
  HudWidgets::Anchor(*populationText.GetRectTransform(), 0, 0, 1, 1, 19, 0, -2, 0);
  populationText.SetAlignment(TextAnchor::MiddleLeft);
  BestFit(populationText, 8, 10);
  population = &populationText;

  Engine::UI::Text& line = HudWidgets::Label(safe, "Connection", "", 10, ColonyHudTables::Muted);
  HudWidgets::Anchor(*line.GetRectTransform(), 0, 1, 1, 1, 44, -158, -72, -128);
  connection = &line;
}

void CommandChrome::BuildBottomBar(RectTransform& safe) {
  Engine::UI::Image& bottom = UiBuilder::Panel("ColonyBottom", safe, ColonyHudTables::Surface);
  RectTransform& bar = *bottom.GetRectTransform();
  HudWidgets::Anchor(bar, 0, 0, 1, 0, 3, 3, -3, 120);
  LumoraSkin::Frame(bar);

  Engine::UI::Button& channel =
      widgets.MakeButton(bar, "ChatChannel", ChatChannelCaption(context.AllianceChat()), toggleChat);
  HudWidgets::Anchor(*channel.GetRectTransform(), 0, 0, 0, 0, 3, 67, 55, 114);
  if (Engine::GameObject* caption = channel.GetGameObject().FindChild("Caption")) {
    auto* text = caption->GetComponent<Engine::UI::Text>();
    text->SetFontSize(10);
    chatChannel = text;
  }

  Engine::UI::Image& open = UiBuilder::Panel("ChatOpen", bar, ColonyHudTables::Raised);
  HudWidgets::Anchor(*open.GetRectTransform(), 0, 0, 1, 0, 56, 67, -3, 114);
  Engine::UI::Text& preview = HudWidgets::Label(*open.GetRectTransform(), "Caption", "", 11);
  HudWidgets::Anchor(*preview.GetRectTransform(), 0, 0, 1, 1, 3, 0, -3, 0);
  preview.SetAlignment(TextAnchor::MiddleLeft);
  preview.SetLineSpacing(0.75f);
  chat = &preview;
}

std::vector<Engine::UI::Text*> CommandChrome::Amounts() const {
  std::vector<Engine::UI::Text*> texts;
  texts.reserve(amounts.size());
  for (const auto& amount : amounts) texts.push_back(amount.Get());
  return texts;
}

void CommandChrome::Forget() {
  identity = nullptr;
  vipBadge = nullptr;
  amounts.clear();
  energy = nullptr;
  population = nullptr;
  connection = nullptr;
  chat = nullptr;
  chatChannel = nullptr;
}

}  // namespace QuarnHalvane::UI
