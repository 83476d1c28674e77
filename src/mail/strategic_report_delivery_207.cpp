/*
 * Turns the battle receipts of a colony-link reply into mail and later finds the mailbox message
 * that still matches a receipt. Project is the core: it checks the binding, then builds one mail
 * per report id without touching the player's mailbox. Apply runs Project first, compares the
 * results with the mailbox, and only then files mails and records report ids in
 * AppliedBattleReports. TryResolve runs Project again and accepts a held mail only when source,
 * content and record all agree, so a report resolves only once its id has been recorded. ForRally
 * passes its candidates through TryResolve.
 */
#include "mail/strategic_report_delivery_207.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "core/save/fleet_save_data.h"
#include "core/world_geometry.h"
#include "engine/json/json_record.h"
#include "engine/text/unicode.h"
#include "engine/text/utf.h"
#include "frontier/frontier_layout.h"
#include "mail/mailbox_service.h"

namespace QuarnHalvane::Mail {

using Core::MailMessageSaveData;
using Core::StrategicReportSource207;
using Refusal = StrategicReportRefusalError;

namespace {

// Matches on the report id alone, so mail whose mission, target or content differs is found too.
// Apply and TryResolve need that to notice conflicts and second copies.
bool HasReport(const MailMessageSaveData& message, const std::string& report) {
  return message.StrategicSource207 && message.StrategicSource207->Report == report;
}

// The player's side: the one side whose PlayerId is the carrier's id.
const Combat::CombatReportSide* PlayerSide(const Combat::CombatReport& report, const std::string& carrier) {
  const Combat::CombatReportSide* found = nullptr;
  for (const Combat::CombatReportSide& side : report.Sides) {
    if (side.PlayerId != carrier) continue;
    // A second match makes the side ambiguous. It gives null just as no match does, and Project
    // refuses both with UnverifiedSide.
    if (found != nullptr) return nullptr;
    found = &side;
  }
  return found;
}

// The map is built on the first call and kept for the life of the program. Its keys are
// string_views of the site ids and own no text, so the sites of the shared layout must outlive it.
const std::unordered_map<std::string_view, const char*>& SiteLabels() {
  static const std::unordered_map<std::string_view, const char*> labels = [] {
    std::unordered_map<std::string_view, const char*> map;
    for (const Frontier::FrontierSite& site : Frontier::FrontierLayout::Shared().Sites()) {
      // A kind outside the three named ones gets SectorLabel, the same label SiteLabel gives for
      // an unknown id.
      const char* label = site.Kind == "castle"   ? StrategicReportDelivery207::CastleLabel
                          : site.Kind == "signal" ? StrategicReportDelivery207::SignalLabel
                          : site.Kind == "centre" ? StrategicReportDelivery207::CentreLabel
                                                  : StrategicReportDelivery207::SectorLabel;
      map.emplace(site.Id, label);  // the first site of an id names it
    }
    return map;
  }();
  return labels;
}

// Relies on the checks Project has already made: the order's ids are present and side is the
// player's side of receipt.Report.
MailMessageSaveData BuildMail(const Core::ColonyLinkSave& state, std::string_view account,
                              const Core::ColonyExpedition& expedition, const Core::ColonyBattleReceipt& receipt,
                              const Combat::CombatReportSide& side) {
  const Core::ColonyDispatch& order = expedition.Order;
  // One intact or damaged unit in one group is enough: 0 intact and 1 damaged means returning,
  // while no groups or only permanent losses leave it false. The cast widens the sum before the
  // addition, so two large counts cannot overflow.
  bool returning = false;
  for (const Combat::CombatReportGroup& group : side.Groups)
    if (static_cast<int64_t>(group.Intact) + group.Damaged > 0) returning = true;
  const Core::FleetCargo noReward{};
  // A private mailbox files the mail exactly as every battle report is filed.
  MailboxService scratch;
  MailMessageSaveData mail = scratch.FileBattleReport(receipt.Report.Timestamp, nullptr, &receipt.Report, &side,
                                                      receipt.Debris, &noReward, order.FluxCost, returning);
  mail.Battle->StrategicTarget = StrategicReportDelivery207::SiteLabel(order.Target);
  // Cell (12, 34) packs to 34012; a cell outside the world packs to -1.
  mail.Battle->Packed = Core::WorldCoordinate::At(expedition.TargetX, expedition.TargetY).PackedIndex();
  StrategicReportSource207 source;
  source.Account = std::string(account);
  source.Profile = state.Profile;
  source.Mission = order.Id;
  source.Target = order.Target;
  source.Report = receipt.Report.ReportId;
  // The opener's own mission id names the rally and joiners carry that id in their order, so
  // ForRally finds both under one value. For other operations Rally stays absent, even if the
  // order has one.
  if (order.Operation == "rally-open")
    source.Rally = order.Id;
  else if (order.Operation == "rally-join")
    source.Rally = order.Rally;
  mail.StrategicSource207 = std::move(source);
  return mail;
}

}  // namespace

// Decodes one code point at a time and stops at the first that is not white space. An undecodable
// byte counts as content, so damaged text is present.
bool StrategicReportDelivery207::Present(std::optional<std::string_view> value) {
  if (!value) return false;
  for (size_t at = 0; at < value->size();) {
    const Engine::Utf8CodePoint decoded = Engine::DecodeUtf8(*value, at);
    if (!decoded.valid || !Engine::IsWhiteSpace(decoded.codePoint)) return true;
    // A decoded length of 0 still moves one byte on, so the loop always ends.
    at += decoded.length ? decoded.length : 1;
  }
  return false;
}

std::optional<std::string> StrategicReportDelivery207::Context(const Core::ColonyLinkSave* state,
                                                               const Core::ColonyLinkReply* reply,
                                                               std::string_view account) {
  // The null tests come first because the later operands dereference both pointers. Accounts are
  // compared exactly, so a difference in case refuses, and an absent account in the state never
  // matches.
  if (state == nullptr || reply == nullptr || !Present(account) || state->Account != account ||
      reply->Account != account || !Present(state->Profile))
    return std::string(Refusal::Binding);
  return std::nullopt;
}

// A plain comparison would call two absent sources equal. Here they are not the same, so mail
// without a source never passes as a report's mail.
bool StrategicReportDelivery207::Same(const std::optional<StrategicReportSource207>& a,
                                      const std::optional<StrategicReportSource207>& b) {
  return a && b && *a == *b;
}

// Id and IsRead belong to the mailbox copy, not to the report: a projection cannot know the first,
// and reading the mail changes the second. Everything else in the JSON counts, so a member added
// to it joins the comparison.
Engine::Json::Value StrategicReportDelivery207::Content(const MailMessageSaveData& message) {
  Engine::Json::Value tree = Engine::Json::ToJson(message, Engine::Json::Profile::Server);
  tree.AsObject().Remove("Id");
  tree.AsObject().Remove("IsRead");
  return tree;
}

bool StrategicReportDelivery207::SameContent(const MailMessageSaveData& a, const MailMessageSaveData& b) {
  return Content(a) == Content(b);
}

const char* StrategicReportDelivery207::SiteLabel(std::string_view siteId) {
  const auto& labels = SiteLabels();
  const auto found = labels.find(siteId);
  return found == labels.end() ? SectorLabel : found->second;
}

// All or nothing: one refused expedition or receipt throws away the mails already built.
std::vector<MailMessageSaveData> StrategicReportDelivery207::Project(const Core::ColonyLinkSave* state,
                                                                     const Core::ColonyLinkReply* reply,
                                                                     std::string_view account) {
  if (std::optional<std::string> refusal = Context(state, reply, account)) throw Refusal(*refusal);
  std::vector<MailMessageSaveData> mails;
  // Holds positions in mails rather than pointers, because push_back may move the elements.
  std::unordered_map<std::string, size_t> byReport;
  for (const Core::ColonyExpedition& expedition : reply->Expeditions) {
    if (expedition.StrategicBattles.empty()) continue;
    // Checked before Error, so a foreign expedition is refused even when it failed. One without
    // strategic battles has already been skipped.
    if (expedition.Owner != account || expedition.Profile != state->Profile) throw Refusal(Refusal::ForeignOwner);
    if (expedition.Error) continue;
    // A receipt that is not yet due is passed over before its identity is checked. With
    // AvailableAt 1000, SettledAt 999 holds it back and 1000 lets it through.
    for (const Core::ColonyBattleReceipt& receipt : expedition.StrategicBattles) {
      // Not shown before the shared world has settled up to the report's time.
      if (reply->World.SettledAt < receipt.AvailableAt) continue;
      const Core::ColonyDispatch& order = expedition.Order;
      if (!Present(receipt.Report.ReportId) || !Present(order.Id) || !Present(order.Target) ||
          !Present(order.Operation) || (order.Operation == "rally-join" && !Present(order.Rally)) ||
          !expedition.Carrier || !Present(expedition.Carrier->Id))
        throw Refusal(Refusal::MissingIdentity);
      const Combat::CombatReportSide* side = PlayerSide(receipt.Report, *expedition.Carrier->Id);
      if (side == nullptr) throw Refusal(Refusal::UnverifiedSide);
      MailMessageSaveData mail = BuildMail(*state, account, expedition, receipt, *side);
      // mails.size() is the position the new mail is about to take. For a known id emplace changes
      // nothing and at->second is the first mail's position: an identical repeat is dropped, a
      // differing one refuses the whole reply.
      const auto [at, added] = byReport.emplace(receipt.Report.ReportId, mails.size());
      if (added) {
        mails.push_back(std::move(mail));
      } else if (!Same(mails[at->second].StrategicSource207, mail.StrategicSource207) ||
                 !SameContent(mails[at->second], mail)) {
        throw Refusal(Refusal::ConflictingIdentity);
      }
    }
  }
  return mails;
}

// Works in two passes: the first only reads and may refuse, the second writes. Merging them would
// let a conflict in a later report leave earlier ones already filed.
bool StrategicReportDelivery207::Apply(MailboxService* mail, Core::ColonyLinkSave* state,
                                       const Core::ColonyLinkReply* reply, std::string_view account) {
  if (mail == nullptr || state == nullptr || !state->AppliedBattleReports) throw Refusal(Refusal::MailNotReady);
  const std::vector<MailMessageSaveData> projected = Project(state, reply, account);
  for (const MailMessageSaveData& candidate : projected) {
    const std::string& report = *candidate.StrategicSource207->Report;
    const MailMessageSaveData* held = nullptr;
    // The scan goes on after a hit, because a second mail with the same report id is itself a
    // conflict. Reports already recorded are checked as well.
    for (const MailMessageSaveData& message : mail->Messages()) {
      if (!HasReport(message, report)) continue;
      if (held != nullptr) throw Refusal(Refusal::MailboxConflict);
      held = &message;
    }
    if (held != nullptr && (!Same(held->StrategicSource207, candidate.StrategicSource207) || !held->Battle ||
                            !SameContent(*held, candidate)))
      throw Refusal(Refusal::MailboxConflict);
  }
  bool recorded = false;
  auto& applied = *state->AppliedBattleReports;
  for (const MailMessageSaveData& candidate : projected) {
    const std::string& report = *candidate.StrategicSource207->Report;
    // The record decides, not the mailbox, so a delivered mail that was deleted is not filed
    // again.
    if (applied.Contains(report)) continue;
    const auto& messages = mail->Messages();
    // The first pass has already compared the content of held mail, so the source is enough here.
    // A mail that is held but unrecorded is only recorded.
    const bool held = std::any_of(messages.begin(), messages.end(), [&](const MailMessageSaveData& message) {
      return Same(message.StrategicSource207, candidate.StrategicSource207);
    });
    if (!held) {
      // A full mailbox of newer unread mail prunes an older report at once; recording it then
      // would lose it for good, so it waits for a later reply.
      const MailMessageSaveData filed = mail->FileStrategicProjection207(candidate);
      // filed is a copy, so its Id can still be read when the mailbox has dropped the message.
      if (mail->Find(filed.Id) == nullptr) continue;
    }
    applied.Insert(report);
    recorded = true;
  }
  return recorded;
}

// Checks run from cheap to costly, and the first failure picks the text: binding, source,
// projection, then mailbox. Because Project is all or nothing, one refused receipt anywhere in the
// reply fails the lookup of every report.
StrategicReportDelivery207::Resolution StrategicReportDelivery207::TryResolve(const MailboxService* mail,
                                                                              const Core::ColonyLinkSave* state,
                                                                              const Core::ColonyLinkReply* reply,
                                                                              std::string_view account,
                                                                              const StrategicReportSource207* source) {
  if (std::optional<std::string> refusal = Context(state, reply, account)) return {nullptr, std::move(refusal)};
  if (source == nullptr || !source->Report || !source->Mission || !source->Target || source->Account != account ||
      source->Profile != state->Profile)
    return {nullptr, std::string(NoVerifiedSource)};
  std::vector<MailMessageSaveData> projected;
  try {
    projected = Project(state, reply, account);
  } catch (const Refusal& refusal) {
    return {nullptr, refusal.Message()};
  }
  const std::optional<StrategicReportSource207> wanted = *source;
  const auto match = std::find_if(projected.begin(), projected.end(), [&](const MailMessageSaveData& candidate) {
    return Same(candidate.StrategicSource207, wanted);
  });
  if (match == projected.end()) return {nullptr, std::string(NotReady)};
  const MailMessageSaveData* held = nullptr;
  int matches = 0;
  if (mail != nullptr) {
    for (const MailMessageSaveData& message : mail->Messages()) {
      if (!HasReport(message, *source->Report)) continue;
      ++matches;
      held = &message;
    }
  }
  // The count is tested first, so held is not null when it is dereferenced. A matching mail
  // without a recorded id is not accepted.
  if (matches == 1 && Same(held->StrategicSource207, wanted) && held->Battle && SameContent(*held, *match) &&
      state->AppliedBattleReports && state->AppliedBattleReports->Contains(*source->Report))
    return {held, std::nullopt};
  return {nullptr, std::string(NoMailLink)};
}

// A mail that fails TryResolve is left out and its error text dropped; only an empty result sets
// NoRallyReports. Every candidate projects the whole reply again, so the cost grows with both
// mails and receipts.
StrategicReportDelivery207::RallyListing StrategicReportDelivery207::ForRally(
    const MailboxService* mail, const Core::ColonyLinkSave* state, const Core::ColonyLinkReply* reply,
    std::string_view account, std::string_view rally, std::string_view target) {
  RallyListing listing;
  if (std::optional<std::string> refusal = Context(state, reply, account)) {
    listing.Error = std::move(refusal);
    return listing;
  }
  if (!Present(rally) || !Present(target)) {
    listing.Error = RallyTargetMissing;
    return listing;
  }
  if (mail != nullptr) {
    for (const MailMessageSaveData& message : mail->Messages()) {
      const auto& source = message.StrategicSource207;
      if (!source || source->Rally != rally || source->Target != target) continue;
      const Resolution resolved = TryResolve(mail, state, reply, account, &*source);
      if (resolved.Message != nullptr) listing.Messages.push_back(resolved.Message);
    }
  }
  if (listing.Messages.empty()) {
    listing.Error = NoRallyReports;
    return listing;
  }
  std::stable_sort(listing.Messages.begin(), listing.Messages.end(),
                   [](const MailMessageSaveData* a, const MailMessageSaveData* b) {
                     return a->Timestamp != b->Timestamp ? a->Timestamp > b->Timestamp : a->Id > b->Id;
                   });
  return listing;
}

}  // namespace QuarnHalvane::Mail
