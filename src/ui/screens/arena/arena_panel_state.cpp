/*
 * Decides which page the arena panel shows and how taps, back and close move between pages,
 * working only on plain fields and return values. An entry point or Open prepares the fields, a
 * draw asks PageFor and StatusText what to show, and Destination, HeaderBack and Close react to
 * input. The dirty flag is read here but never set or cleared, so the caller owns it; while it is
 * set those three refuse to leave, apart from one step inside the inventory. A chosen offer or
 * replay outranks most tabs in PageFor, so moving to another arena page has to clear both.
 */
#include "ui/screens/arena/arena_panel_state.h"

#include <algorithm>
#include <utility>

#include "engine/text/number_format.h"

namespace QuarnHalvane::UI {

std::string_view ArenaPanelState::TabCaption(std::string_view key, bool english) {
  if (key == ChallengeTab) return Words("Rakipler", "Opponents", english);
  if (key == LineupTab) return Words("Kadrom", "Lineup", english);
  if (key == RewardsTab) return Words("Ödüller", "Rewards", english);
  return Words("Kayıtlar", "Records", english);
}

std::array<float, 4> ArenaPanelState::TabColour(std::string_view key, std::string_view current) {
  if (key == current) return {0.42f, 0.31f, 0.12f, 1};
  return {0.13f, 0.36f, 0.55f, 1};
}

// A name without the prefix comes back unchanged. The result points into the caller's characters,
// so it must not outlive them.
std::string_view ArenaPanelState::TabKey(std::string_view objectName) {
  if (objectName.starts_with(TabPrefix)) objectName.remove_prefix(TabPrefix.size());
  return objectName;
}

std::string ArenaPanelState::StatusText(std::string_view serverError, const std::optional<std::string>& profileProblem,
                                        bool accountMode) const {
  if (!serverError.empty()) return std::string(serverError);
  // A problem that is present but empty counts as none and falls through to the panel's message.
  if (!accountMode && profileProblem && !profileProblem->empty()) return *profileProblem;
  return message;
}

bool ArenaPanelState::ArenaLocked(int32_t colonyLevel, std::optional<int32_t> serverLevel) {
  return std::max(colonyLevel, serverLevel.value_or(0)) < UnlockLevel;
}

// The order of the checks is the rule. Growth and inventory come before the lock, so they stay
// reachable at a low level, and the lineup comes before a chosen offer, so it can be shown while
// the offer stays selected. An unknown tab ends at Home.
ArenaPanelState::Page ArenaPanelState::PageFor(bool locked) const {
  if (tab == GrowthTab) return Page::Growth;
  if (tab == ItemsTab) return Page::Inventory;
  if (locked) return Page::Locked;
  if (playback) return Page::Replay;
  if (tab == LineupTab) return Page::Lineup;
  if (selectedOffer) return Page::Preparation;
  if (tab == RecordsTab) return Page::Records;
  if (tab == StandingsTab) return Page::Standings;
  if (tab == RewardsTab) return Page::Rewards;
  if (tab == InfoTab) return Page::Info;
  return Page::Home;
}

std::string ArenaPanelState::AttemptsText(int32_t used) {
  // Widened so that a corrupt count near the minimum cannot overflow.
  const int64_t left = std::max<int64_t>(0, int64_t{DailyAttempts} - used);
  // Only the lower end is clamped: nine used gives "0 / 5", while minus one gives "6 / 5".
  return std::to_string(left) + " / " + std::to_string(DailyAttempts);
}

std::string ArenaPanelState::PointsText(int32_t points) { return Engine::FormatNumber(int64_t{points}, "N0"); }

void ArenaPanelState::Destination(std::string_view next, bool english) {
  if (dirty) {
    message = Words("Önce kadronu kaydet veya vazgeç.", "Save or discard your formation first.", english);
    return;
  }
  tab = next;
  // Left set, the offer or the replay would win over the new tab in PageFor.
  selectedOffer.reset();
  playback.reset();
  playing = false;
  message.clear();
}

ArenaPanelState::BackStep ArenaPanelState::HeaderBack(bool holdsRecoveryCode, bool english) {
  BackStep step;
  // Tested before the unsaved check because this step stays within the inventory and leaves the
  // lineup draft alone.
  if (!accountForm && tab == ItemsTab && rewardPage != HomePage) {
    rewardPage = HomePage;
    return step;
  }
  if (dirty) {
    message = Words("Kaydedilmemiş kadro var. Kaydet veya Vazgeç kullan.",
                    "Your formation is unsaved. Save or discard it.", english);
    return step;
  }
  step.ClearSecrets = true;
  if (deletionForm) {
    deletionForm = false;
    accountPage = "security";
  } else if (holdsRecoveryCode) {
    step.HideRecoveryCode = true;
    accountPage = HomePage;
  } else if (accountForm && accountPage == HomePage) {
    if (accountFromArena) {
      accountForm = false;
    } else {
      step.Result = BackResult::Close;
    }
  } else if (accountForm) {
    if (accountHistory.empty()) {
      accountPage = HomePage;
    } else {
      // The entry has to be moved out before pop_back destroys it.
      accountPage = std::move(accountHistory.back());
      accountHistory.pop_back();
    }
  } else if (playback) {
    // Nothing else changes here: the replay and the tab are still set when the caller receives
    // this result.
    step.Result = BackResult::ReturnFromBattle;
  } else if (tab == ItemsTab || (tab == ChallengeTab && !selectedOffer)) {
    step.Result = BackResult::Close;
  } else {
    selectedOffer.reset();
    playback.reset();
    playing = false;
    tab = ChallengeTab;
  }
  return step;
}

bool ArenaPanelState::Close(bool english) {
  if (dirty) {
    message = Words("Kaydedilmemiş kadro var. Alttaki Kaydet veya Vazgeç düğmesini kullan.",
                    "Your lineup is unsaved. Use Save or Discard below.", english);
    return false;
  }
  returnTo = nullptr;
  playing = false;
  return true;
}

std::function<void()> ArenaPanelState::TakeReturnTo() {
  std::function<void()> taken = std::move(returnTo);
  // A moved-from std::function has an unspecified value, so the explicit reset is what makes a
  // second call return an empty one.
  returnTo = nullptr;
  return taken;
}

void ArenaPanelState::OpenArena(std::function<void()> back) {
  returnTo = std::move(back);
  accountForm = false;
  selectedOffer.reset();
  playback.reset();
  tab = ChallengeTab;
}

// An offer or replay may stay set, since PageFor tests the growth tab before either.
void ArenaPanelState::OpenCaptain(std::string id) {
  returnTo = nullptr;
  accountForm = false;
  tab = GrowthTab;
  growthCaptain = std::move(id);
}

void ArenaPanelState::OpenItems(std::function<void()> back) {
  returnTo = std::move(back);
  accountForm = false;
  rewardPage = HomePage;
  tab = ItemsTab;
}

void ArenaPanelState::SetDraft(const std::vector<std::optional<std::string>>& formation) {
  // Emptied first, so a formation of the wrong size leaves no ids from the previous draft.
  draft = {};
  if (formation.size() != LineupSize) return;
  for (size_t slot = 0; slot < LineupSize; ++slot) {
    if (formation[slot] && !formation[slot]->empty()) draft[slot] = formation[slot];
  }
}

bool ArenaPanelState::AdvanceReplay(double unscaledSeconds, bool showing) {
  if (!playing || !playback || !showing || playback->Frames.empty()) return false;
  const auto& frames = playback->Frames;
  // The empty check above keeps this at zero or more, which the clamp needs for a valid range.
  const int32_t last = static_cast<int32_t>(frames.size()) - 1;
  // A frame index from an older replay must not read past this one's frames.
  frame = std::clamp(frame, 0, last);
  replayTime += unscaledSeconds * speed;
  while (frame < last && frames[static_cast<size_t>(frame) + 1].Time <= replayTime) ++frame;
  // The call that reaches the last frame still returns true, so that frame gets painted; the next
  // call returns false.
  if (frame == last) playing = false;
  return true;
}

std::string ArenaPanelState::FrameTitle(bool frameActive) const {
  std::string title = "Arena · " + tab;
  if (frameActive) title += " · İlk üç";
  return title;
}

std::optional<std::string> ArenaPanelState::TitleChange(bool outlineOn, bool frameActive) const {
  if (outlineOn == frameActive) return std::nullopt;
  return FrameTitle(frameActive);
}

bool ArenaPanelState::Open(bool sessionReady, bool hasArenaSession,
                           const std::vector<std::optional<std::string>>& formation) {
  if (!sessionReady || !hasArenaSession) return false;
  SetDraft(formation);
  message.clear();
  return true;
}

}  // namespace QuarnHalvane::UI
