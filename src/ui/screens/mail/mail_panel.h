#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/save/colony_link_reply.h"
#include "core/save/strategic_report_source_207.h"
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/math_types.h"
#include "ui/hud/host/hud_feature.h"
#include "ui/kit/collection_presentation_174.h"

namespace Engine {
class GameObject;
struct Sprite;
}  // namespace Engine
namespace Engine::UI {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace Engine::UI
namespace QuarnHalvane::Core {
struct MailMessageSaveData;
}  // namespace QuarnHalvane::Core
namespace QuarnHalvane::Mail {
class MailboxService;
}  // namespace QuarnHalvane::Mail
namespace QuarnHalvane::Session {
class GameSession;
}  // namespace QuarnHalvane::Session

namespace QuarnHalvane::UI {

class HudContext;
class SheetScope;

// The personal mailbox on an overlay of its own over the HUD: a launcher, a sheet of category
// tabs and message rows, and the detail of one message with its two sides. It is bound to the
// HUD's session and redraws itself every half second while it lives; a held strategic report is
// checked again at each redraw and closes when its mail no longer resolves to the one shown.
class MailPanel final : public Engine::Behaviour {
 public:
  static constexpr const char* ObjectName = "MailPanel";
  static constexpr int SortingOrder = 95;
  // Above the HUD's sheet.
  static constexpr int MinimumCanvasOrder = 145;
  static constexpr double RefreshIntervalSeconds = 0.5;
  static constexpr int ButtonFontSize = 30;
  static constexpr Engine::Color RowColour{0.11f, 0.14f, 0.2f, 1};
  static constexpr Engine::Color BodyColour{0.88f, 0.92f, 0.98f, 1};
  static constexpr Engine::Color ActionColour{0.16f, 0.45f, 0.78f, 1};
  static constexpr Engine::Color OpenColour{0.3f, 0.32f, 0.38f, 1};
  static constexpr Engine::Color AlertColour{0.78f, 0.42f, 0.16f, 1};
  static constexpr Engine::Color DiscardColour{0.45f, 0.2f, 0.22f, 1};
  static constexpr Engine::Color ButtonTextColour{1, 1, 1, 1};
  static constexpr const char* IdleWarning = "[MailPanel] Idle: no ready GameSession yet. Retrying.";
  static constexpr int MaxIdleWarnings = 3;
  static constexpr const char* NotReadyError = "Kişisel rapor ekranı hazır değil.";
  static constexpr const char* ChangedError = "Kişisel posta kaydı değişti. Rapor listesini yenile.";
  static constexpr const char* ClaimAllAction = "mail-claim-all";
  static constexpr const char* Tabs[] = {"all", "battle", "alliance", "system", "rewards"};

  struct Row {
    CollectionPresentation174::MailRow Visual;
    int32_t Id = 0;
  };

  // A panel object of its own, laid out and closed (the launcher only), bound to the context's
  // session whenever it has a ready one.
  static MailPanel& Create(HudContext& context);

  void Open();
  void Open(std::function<void()> back);
  void OpenCategory174(const std::string& category, std::function<void()> back);
  // True when the report's one mail opened; else false with the refusal text in `error`.
  bool OpenStrategicReport207(const Core::StrategicReportSource207& source, const Core::ColonyLinkReply& reply,
                              std::function<void()> back, std::string& error);
  void SetLauncherVisible(bool visible);
  void Close();
  void BackToCaller();
  void CloseDetail();
  void ToggleList();
  // Redraws the launcher, the list and the detail; never throws.
  void Refresh();

  bool English() const;
  std::string Local(const std::string& turkish, const std::string& english) const;

  // Forgets the HUD: every later call does nothing. For the HUD's going.
  void Detach() { context = nullptr; }

  bool ListVisible() const { return listVisible; }
  bool DetailVisible() const;
  int32_t OpenId() const { return openId; }
  const std::string& Filter() const { return mailFilter; }
  int32_t Generation() const { return mailboxGeneration208; }
  const std::vector<int32_t>& Order() const { return order; }
  std::span<const Row> Rows() const { return rows; }
  const std::string& StrategicError() const { return strategicError207; }
  Engine::GameObject* CanvasObject() const { return canvasObject.Get(); }

  ~MailPanel() override;

 protected:
  void Start() override;

 private:
  void Build();
  // Whether the panel may touch the mailbox now.
  bool Bind();
  Session::GameSession* BoundSession() const;
  Mail::MailboxService* Mailbox() const;
  void SetListShown(bool shown);
  void HideDetail();
  void ShowDetailView();
  void ApplyLanguage();
  void RefreshLauncher(int32_t unread);
  void RefreshTabs();
  void RefreshRow(size_t index, const Core::MailMessageSaveData* message);
  Row& AddRow();
  void OnOpen(size_t index);
  void ShowDetail(const Core::MailMessageSaveData* message);
  void DeleteOpen();
  void DeleteRead();
  void SelectTab(const std::string& key);
  void ClaimAll();
  void OpenQuestRewards();
  bool CanClaimAll() const;
  int32_t CollectableRewardMails() const;
  bool ClaimPending() const;
  std::string PlayerId() const;
  void ResetDetailScroll();
  // The HUD picture of an icon id, looked up once a redraw; null without art.
  std::shared_ptr<const Engine::Sprite> Icon(const std::string& id);

  HudContext* context = nullptr;
  bool listVisible = false;
  int32_t openId = 0;
  std::string mailFilter = "all";
  int32_t mailboxGeneration208 = 0;
  std::function<void()> returnTo;
  std::optional<Core::StrategicReportSource207> strategicSource207;
  std::optional<Core::ColonyLinkReply> strategicReply207;
  std::string strategicError207;
  int bindWarnings = 0;
  std::optional<bool> helpEnglish;
  std::vector<int32_t> order;
  std::vector<Row> rows;
  std::unique_ptr<SheetScope> scope;
  std::map<std::string, std::shared_ptr<const Engine::Sprite>> icons;

  Engine::Handle<Engine::GameObject> canvasObject;
  Engine::Handle<Engine::UI::Button> launcher;
  Engine::Handle<Engine::UI::Text> launcherCaption;
  Engine::Handle<Engine::GameObject> sheet;
  Engine::Handle<Engine::UI::Text> sheetTitle;
  Engine::Handle<Engine::UI::Text> count;
  Engine::Handle<Engine::UI::Text> status;
  std::map<std::string, Engine::Handle<Engine::UI::Button>> mailTabs174;
  Engine::Handle<Engine::UI::RectTransform> content;
  Engine::Handle<Engine::GameObject> emptyInbox;
  Engine::Handle<Engine::UI::Text> emptyTitle;
  Engine::Handle<Engine::UI::Text> emptyHelp;
  Engine::Handle<Engine::UI::Button> deleteRead;
  Engine::Handle<Engine::UI::Text> deleteReadCaption;
  Engine::Handle<Engine::UI::Button> claimAll;
  Engine::Handle<Engine::UI::Text> claimAllCaption;
  Engine::Handle<Engine::GameObject> detail;
  Engine::Handle<Engine::UI::Text> detailTitle;
  Engine::Handle<Engine::UI::Image> reportIcon;
  Engine::Handle<Engine::UI::Text> reportHeadline;
  Engine::Handle<Engine::UI::Text> reportDate;
  Engine::Handle<Engine::GameObject> sides;
  Engine::Handle<Engine::UI::Text> yourSide;
  Engine::Handle<Engine::UI::Text> otherSide;
  Engine::Handle<Engine::UI::Text> section;
  Engine::Handle<Engine::UI::Text> body;
  Engine::Handle<Engine::UI::Button> questReward;
  Engine::Handle<Engine::UI::Text> questRewardCaption;
  Engine::Handle<Engine::UI::Text> deleteCaption;
  Engine::Handle<Engine::UI::ScrollRect> detailScroll;
};

// The mail family's rows of the HUD's feature table: the panel, built with the HUD and bound to
// its session, behind the chrome's mail shortcut and the mail hooks.
struct MailScreens {
  static std::span<const HudFeatureRow> Rows();
};

}  // namespace QuarnHalvane::UI
