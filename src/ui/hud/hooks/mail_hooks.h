#pragma once

#include <functional>
#include <string>

namespace QuarnHalvane::Core {
struct ColonyLinkReply;
struct StrategicReportSource207;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

// HudHooks: the mail panel and the server reward-mail sheet, which lead to each other.
struct MailHooks {
  // The mail panel on one tab ("all", "battle", "alliance", "system"), with the back action to
  // run when the player leaves it (none: nothing).
  std::function<void(const std::string& category, std::function<void()> back)> OpenCategory174;
  // One personal strategic battle report; false with the refusal text in `error`.
  std::function<bool(const Core::StrategicReportSource207& source, const Core::ColonyLinkReply& reply,
                     std::function<void()> back, std::string& error)>
      OpenStrategicReport207;
  // The server reward-mail sheet, with the back action it returns by.
  std::function<void(std::function<void()> back)> OpenRewardInbox;
  // Sends the claim of every collectable reward mail.
  std::function<void()> ClaimAllRewardMail181;
  std::function<bool()> CanClaimAllRewardMail181;
};

}  // namespace QuarnHalvane::UI
