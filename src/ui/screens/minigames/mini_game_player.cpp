/*
 * Plays one minigame full screen, from launch to result panel, either as local practice or as a
 * weekly run that the server checks. Begin creates the playback, builds the screen and turns the
 * colony camera off; LateUpdate then advances the playback, redraws, and in a weekly run queues
 * the sampled inputs and sends them in batches. Endings normally pass through Finish, which goes
 * straight to the result in practice and through FinalizeRun in a weekly run. The flags finished,
 * sending, networkFailed and resultShown keep the frame loop and the routines from ending or
 * showing a run twice. Destroying the player restores the camera and the frame rate.
 */
#include "ui/screens/minigames/mini_game_player.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "colony_link/colony_world_link.h"
#include "core/save/colony_link_save.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "engine/scene3d/camera.h"
#include "engine/settings/settings.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "live/minigames/mini_calendar.h"
#include "live/minigames/mini_input_request.h"
#include "live/minigames/mini_result_presentation_207.h"
#include "live/minigames/mini_simulation.h"
#include "live/minigames/mini_state_json.h"
#include "live/minigames/mini_stop_request.h"
#include "server/arena_remote_client.h"
#include "server/shared_world_session_207.h"
#include "session/game_session.h"
#include "ui/kit/lumora_skin.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_safe_area.h"
#include "ui/screens/minigames/mini_game_view.h"

namespace QuarnHalvane::UI {
namespace {

using Core::MiniEnd;
using Core::MiniKind;
using Engine::Color;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

// The one live player. Launch sets it, and OnDestroy or the destructor clears it if it still
// points to the player going away.
MiniGamePlayer* active = nullptr;

constexpr Color Backdrop{0.015f, 0.035f, 0.055f, 1};
constexpr Color Gold{0.95f, 0.76f, 0.39f, 1};
constexpr Color Sky{0.5f, 0.8f, 0.95f, 1};
constexpr Color White{1, 1, 1, 1};
constexpr Color HealthTrack{0.055f, 0.15f, 0.1f, 1};
constexpr Color HealthFill{0.16f, 0.78f, 0.29f, 1};
constexpr Color PanelColour{0.025f, 0.07f, 0.1f, 1};
constexpr Color SkillTrack{0.08f, 0.17f, 0.21f, 1};
constexpr Color SkillFill{1, 0.65f, 0.19f, 1};
constexpr Color ButtonColour{0.05f, 0.16f, 0.23f, 1};
constexpr Color Receipt{0.65f, 0.85f, 0.89f, 1};

double RealNow() { return Engine::Runtime::Current().Time().RealtimeSinceStartup(); }

void Place(RectTransform& rect, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax, Engine::Vector2 offsetMin,
           Engine::Vector2 offsetMax) {
  UiPlacement{anchorMin, anchorMax, offsetMin, offsetMax}.ApplyTo(rect);
}

constexpr Engine::Vector2 TopLeft{0, 1};
// A fill keeps its track's height and shows its fraction by its width.
constexpr float FullHeight = 1;
constexpr Engine::Vector2 TopRight{1, 1};

Engine::UI::Text& HeaderLabel(const char* name, RectTransform& parent, int size, Color colour,
                              TextAnchor alignment = TextAnchor::UpperLeft) {
  Engine::UI::Text& label = UiBuilder::Label(name, parent, size, colour, Engine::FontStyle::Normal, alignment);
  label.SetSupportRichText(false);
  return label;
}

Engine::UI::Button& Button(const char* name, RectTransform& parent, int captionSize, const std::string& text,
                           Engine::UI::Text** caption = nullptr) {
  Engine::UI::Text* own = nullptr;
  Engine::UI::Button& button = UiBuilder::TextButton(name, parent, ButtonColour, White, captionSize, &own);
  // The builder may leave own null. The caller's caption pointer is then null too, which is why
  // RefreshHeader tests skillLabel before writing to it.
  if (own != nullptr) {
    own->SetSupportRichText(false);
    own->SetText(text);
  }
  LumoraSkin::Frame(*button.GetGameObject().GetComponent<RectTransform>());
  if (caption != nullptr) *caption = own;
  return button;
}

// A fill that shows a fraction by its width inside its track.
RectTransform& Fill(const char* name, RectTransform& track, Color colour) {
  Engine::UI::Image& fill = UiBuilder::Panel(name, track, colour);
  fill.SetRaycastTarget(false);
  RectTransform& rect = *fill.GetRectTransform();
  // Starts at full width; SetFraction later moves the right anchor alone, so the fill stays
  // attached to the left edge of its track.
  Place(rect, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  return rect;
}

void SetFraction(RectTransform* fill, double fraction) {
  if (fill == nullptr) return;
  // Clamps to 0..1, so 1.2 gives a full bar and -0.1 an empty one. NaN fails both range
  // comparisons and is caught by fraction != fraction, which also gives 0.
  const float width = static_cast<float>(fraction > 1 ? 1 : (fraction < 0 || fraction != fraction ? 0 : fraction));
  const Engine::Vector2 reach{width, FullHeight};
  fill->SetAnchorMax(reach);
}

Engine::Culture CultureOf(bool english) { return english ? Engine::Culture::EnUS : Engine::Culture::TrTR; }

std::string Score(const Core::MiniState& state, bool english) {
  // Scores are counted in quarters: 10 quarters are 2.5, shown as "2.5" in English and "2,5" in
  // Turkish. The format drops an empty decimal, so 8 quarters read "2".
  return Engine::FormatNumber(static_cast<double>(state.DisplayScoreQuarters()) / 4.0, "0.#", CultureOf(english));
}

std::string EndText(MiniEnd end, bool english) {
  switch (end) {
    case MiniEnd::Defeated:
      return english ? "Defense defeated." : "Savunma düştü.";
    case MiniEnd::ConnectionLost:
      return english ? "Connection lost." : "Bağlantı kesildi.";
    case MiniEnd::Background:
      return english ? "Game moved to the background." : "Oyun arka plana geçti.";
    case MiniEnd::WeekClosed:
      return english ? "The week has ended." : "Hafta kapandı.";
    // Exit lands here, and so does any end reason without its own case.
    default:
      return english ? "You ended the run." : "Koşuyu bitirdin.";
  }
}

// The colony link's profile, empty without a link.
std::string LinkProfile(const Session::GameSession& session) {
  const ColonyLink::ColonyWorldLink* link = session.ColonyLink();
  return link != nullptr ? link->State().Profile : std::string();
}

// Returns null when there is no client, no view, no minigame data or no run with this id. The
// pointer leads into the client's view, so it must not be kept across a request.
const Core::MiniRun* RecordIn(const Server::ArenaRemoteClient* client, const std::string& id) {
  const Core::ArenaRemoteView* view = client != nullptr ? client->View() : nullptr;
  if (view == nullptr || !view->MiniGames) return nullptr;
  const auto found = view->MiniGames->Runs.find(id);
  return found != view->MiniGames->Runs.end() ? &found->second : nullptr;
}

}  // namespace

MiniGamePlayer* MiniGamePlayer::Active() { return active; }

void MiniGamePlayer::SetActive(MiniGamePlayer* player) { active = player; }

// False as soon as the run has finished, even while the result panel is still open and Active
// still returns the player.
bool MiniGamePlayer::IsRunning() { return active != nullptr && !active->finished; }

MiniGamePlayer& MiniGamePlayer::Launch(Session::GameSession& session, MiniKind kind, const Core::MiniRun* run,
                                       std::function<void()> back) {
  // While a player exists, a second launch returns it unchanged and ignores the new kind, run and
  // callback.
  if (active != nullptr) return *active;
  Engine::GameObject& object = *Engine::GameObject::Create(ObjectName);
  RectTransform::Require(object);
  MiniGamePlayer& player = *object.AddComponent<MiniGamePlayer>();
  // Set before Begin, because Begin may already finish the run and show its result.
  active = &player;
  player.Begin(session, kind, run, std::move(back));
  return player;
}

// A null weekly run means practice. The run is copied, but the session is kept as a pointer and
// must outlive the player.
void MiniGamePlayer::Begin(Session::GameSession& owner, MiniKind kind, const Core::MiniRun* weekly,
                           std::function<void()> back) {
  session = &owner;
  if (weekly != nullptr) run = *weekly;
  returnToHub = std::move(back);
  practice = weekly == nullptr;
  // A missing setting reads as 0, which selects Turkish.
  english = Engine::Settings::Shared().GetInt("quarn.ui.english", 0) == 1;

  Core::MiniState state;
  if (practice) {
    state = Live::MiniSimulation::Create(kind, PracticeSeed, 1);
  } else {
    Live::MiniStateReadResult copy = Live::MiniStateJson::Copy(run->State);
    if (copy.ok) {
      state = std::move(copy.State);
    } else {
      // The server's own state that does not read back cannot be played to a result it would
      // accept: the run is shown as ended rather than played on a guess.
      Engine::Log::Warning("weekly run state refused: " + copy.error, "MiniGamePlayer");
      state = run->State;
      // A state that had already ended keeps its own reason; an active one is closed here, so the
      // check at the end of Begin finishes it without playing a tick.
      if (state.Active()) state.End = MiniEnd::ConnectionLost;
    }
  }
  playback = std::make_unique<Live::MiniPlayback>(std::move(state));

  // Remembered so that OnDestroy can put the earlier frame rate back.
  previousFrameRate = Engine::Application::TargetFrameRate();
  Engine::Application::SetTargetFrameRate(60);
  colonyCamera = Engine::Camera::Main();
  BuildLayout();
  if (Engine::Camera* camera = colonyCamera.Get()) camera->SetEnabled(false);
  // Taken after the layout is built, so the time spent building does not count as play time in the
  // first frame's gap.
  lastFrame = RealNow();
  // Finishing has to wait until BuildLayout has set safe, since ShowResult returns without a panel
  // when safe is null.
  if (viewFailed) return Finish(MiniEnd::Exit);
  if (!playback->State().Active()) Finish(playback->State().End);
}

// Needs playback to exist already, because the view, the title and the first header refresh read
// its state.
void MiniGamePlayer::BuildLayout() {
  Engine::GameObject& root = GetGameObject();
  RectTransform& rootRect = RectTransform::Require(root);
  auto* canvas = root.AddComponent<Engine::UI::Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(SortingOrder);
  auto* scaler = root.AddComponent<Engine::UI::CanvasScaler>();
  scaler->SetReferenceResolution({UiBuilder::HudReferenceWidth, 844});
  scaler->SetMatchWidthOrHeight(0);

  Engine::UI::Image& backdrop = UiBuilder::Panel("Backdrop", rootRect, Backdrop);
  UiBuilder::Stretch(*backdrop.GetRectTransform(), 0);

  RectTransform& safeArea = UiBuilder::Create("SafeArea", rootRect);
  UiBuilder::Stretch(safeArea, 0);
  safeArea.GetGameObject().AddComponent<UiSafeArea>();
  // Kept because ShowResult later places the result panel inside the same safe area.
  safe = &safeArea;

  playfield = &UiBuilder::Create("Playfield", safeArea);
  // Leaves the top 150 units free for the header band, whose height is the same number; change
  // both together.
  Place(*playfield, {0, 0}, {1, 1}, {0, 0}, {0, -150});
  view = playfield->GetGameObject().AddComponent<MiniGameView>();
  try {
    // Initialize reports something missing by throwing. The layout is still completed without a
    // view, so that Begin can finish the run and show a result.
    view->Initialize(playback->State().Kind);
  } catch (const std::logic_error& missing) {
    DropView(missing.what());
  }

  Engine::UI::Image& header = UiBuilder::Panel("GameHeader", safeArea, {0, 0, 0, 0});
  // The band is transparent and must not take touches; its buttons receive their own.
  header.SetRaycastTarget(false);
  RectTransform& band = *header.GetRectTransform();
  Place(band, TopLeft, TopRight, {0, -150}, {0, 0});

  Engine::UI::Button& exit = Button("ExitRun", band, 15, L("‹ Bitir", "‹ End"));
  exitButton = &exit;
  Place(*exit.GetGameObject().GetComponent<RectTransform>(), TopLeft, TopLeft, {8, -48}, {68, -5});
  exit.AddListener([this] {
    if (!finished) Finish(MiniEnd::Exit);
  });

  const bool seal = playback->State().Kind == MiniKind::SealProtocol;
  Engine::UI::Text& title = HeaderLabel("Title", band, 16, Gold);
  Place(*title.GetRectTransform(), TopLeft, TopRight, {78, -29}, {-78, -7});
  title.SetText(seal ? "SEAL PROTOCOL" : "THE UNBROKEN");

  Engine::UI::Text& mode = HeaderLabel("Mode", band, 10, Sky);
  Place(*mode.GetRectTransform(), TopLeft, TopRight, {78, -47}, {-78, -29});
  mode.SetText(practice ? L("ANTRENMAN", "PRACTICE")
                        : L("HAFTALIK KOŞU ", "WEEKLY RUN ") + std::to_string(run->Ordinal) + " / 50");

  timeLabel = &HeaderLabel("Time", band, 22, White, TextAnchor::UpperRight);
  Place(*timeLabel->GetRectTransform(), TopRight, TopRight, {-75, -46}, {-8, -9});

  Engine::UI::Image& healthTrack = UiBuilder::Panel("HealthTrack", band, HealthTrack);
  Place(*healthTrack.GetRectTransform(), TopLeft, TopRight, {10, -77}, {-10, -57});
  healthFill = &Fill("HealthFill", *healthTrack.GetRectTransform(), HealthFill);
  healthLabel = &HeaderLabel("Health", *healthTrack.GetRectTransform(), 12, White, TextAnchor::MiddleCenter);
  UiBuilder::Stretch(*healthLabel->GetRectTransform(), 0);

  Engine::UI::Image& scorePanel = UiBuilder::Panel("ScorePanel", band, PanelColour);
  RectTransform& scoreRect = *scorePanel.GetRectTransform();
  // The score panel ends at 62% of the width and the skill button starts at 64%, so the two share
  // one row without overlapping.
  Place(scoreRect, TopLeft, {0.62f, 1}, {8, -133}, {-4, -84});
  LumoraSkin::Frame(scoreRect);
  scoreLabel = &HeaderLabel("Score", scoreRect, 14, White);
  Place(*scoreLabel->GetRectTransform(), {0, 0}, {1, 1}, {10, 4}, {-6, -4});

  skill = &Button("MiniSkill", band, 12, "", &skillLabel);
  Place(*skill->GetGameObject().GetComponent<RectTransform>(), {0.64f, 1}, TopRight, {0, -133}, {-8, -84});
  // The press is only noted here. SampleInput turns it into part of an input, so the simulation
  // and the server's copy of the inputs both carry it.
  skill->AddListener([this] { queuedSkill = true; });

  Engine::UI::Image& skillTrack = UiBuilder::Panel("SkillTrack", band, SkillTrack);
  Place(*skillTrack.GetRectTransform(), {0.64f, 1}, TopRight, {1, -141}, {-9, -137});
  meterFill = &Fill("SkillFill", *skillTrack.GetRectTransform(), SkillFill);

  rewardLabel = &HeaderLabel("Rewards", band, 9, Gold);
  Place(*rewardLabel->GetRectTransform(), TopLeft, {0.63f, 1}, {10, -148}, {-2, -133});

  // Fills the labels and bars now, so they hold real values before the first LateUpdate.
  RefreshHeader();
}

void MiniGamePlayer::RefreshHeader() {
  const Core::MiniState& state = playback->State();
  const bool seal = state.Kind == MiniKind::SealProtocol;
  if (timeLabel != nullptr) {
    // The simulation counts 60 ticks to a second. Tick 4530 gives 1 minute and 75 - 60 = 15
    // seconds, shown as "01:15".
    const int minutes = state.Tick / 3600;
    const int seconds = state.Tick / 60 - minutes * 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    timeLabel->SetText(text);
  }
  // Cuts off the fraction for display, and shows 0 if the value does not fit an int64. The bar
  // below uses the unrounded value.
  const int64_t hp = state.Hp.Truncate().ToInt64().value_or(0);
  if (healthLabel != nullptr)
    healthLabel->SetText((seal ? L("ZIRH ", "ARMOR ") : L("BÜTÜNLÜK ", "INTEGRITY ")) + std::to_string(hp));
  // A full bar means 1000 points in Seal Protocol and 100 in the other game, so 640 armor fills
  // 64% of it.
  SetFraction(healthFill, state.Hp.ToDouble() / (seal ? 1000.0 : 100.0));
  if (scoreLabel != nullptr) {
    scoreLabel->SetText(seal ? L("ROBOT ", "ROBOTS ") + std::to_string(state.Robots) + "\n" +
                                   L("ETKİSİZ ", "ELIMINATED ") + std::to_string(state.Kills)
                             : L("SKOR ", "SCORE ") + Score(state, english) + "\n" + L("KOMBO ", "COMBO ") +
                                   std::to_string(state.Combo));
  }
  if (rewardLabel != nullptr) {
    rewardLabel->SetText(practice ? L("Ödülsüz deneme · Hak tüketmez", "Practice · No rewards or entry cost")
                                  : std::string(seal ? "60s  +1     75s  +5" : "45s  +1     60s  +5") +
                                        L("   Mini Jeton", "   Mini Tokens"));
  }
  // The button needs a meter above 99 and no skill already running.
  if (skill != nullptr) skill->SetInteractable(state.Meter > 99 && !state.SkillActive());
  SetFraction(meterFill, state.Meter / 100.0);
  if (skillLabel != nullptr) {
    skillLabel->SetText(std::string(seal ? "SOVEREIGN" : "UNBROKEN") + "\n" +
                        (state.SkillActive() ? L("AKTİF", "ACTIVE") : std::to_string(state.Meter) + " / 100"));
  }
}

// Records the failure without finishing the run, because it can be called in the middle of
// BuildLayout or ShowResult. Begin and LateUpdate check viewFailed afterwards and finish there.
void MiniGamePlayer::DropView(const std::string& reason) {
  Engine::Log::Error(reason, "MiniGamePlayer");
  if (view != nullptr) Engine::Object::Destroy(view);
  // Cleared at once so that RenderView and SampleInput stop using the destroyed view.
  view = nullptr;
  viewFailed = true;
}

void MiniGamePlayer::RenderView() {
  if (view == nullptr) return;
  try {
    view->Render(playback->State());
  } catch (const std::logic_error& missing) {
    DropView(missing.what());
  }
}

// Reading an input consumes the queued skill press. Several presses before one sample therefore
// count as one, and a press is not repeated in the next input.
Core::MiniInput MiniGamePlayer::SampleInput() {
  Core::MiniInput input;
  input.X = view != nullptr ? view->TargetX() : 5000;
  input.Skill = queuedSkill;
  queuedSkill = false;
  return input;
}

void MiniGamePlayer::RecordInput(const Core::MiniInput& input) {
  // Practice has no server run, so keeping its inputs would just grow the queue.
  if (!practice) pending.push_back(input);
}

void MiniGamePlayer::LateUpdate() {
  if (finished || !playback) return;
  const double now = RealNow();
  const double gap = now - lastFrame;
  // Updated before any check can return, so each gap covers exactly one frame.
  lastFrame = now;
  Server::ArenaRemoteClient* client = session != nullptr ? session->Remote() : nullptr;
  if (!practice) {
    if (!Engine::Application::InternetReachable()) return Finish(MiniEnd::ConnectionLost);
    // Uses the server's estimated clock rather than the device's. Without a client this check is
    // skipped.
    if (client != nullptr && client->EstimatedServerNow() >= Live::MiniCalendar::Sunday(run->Week))
      return Finish(MiniEnd::WeekClosed);
    // Checked before Advance, so a weekly run is not simulated across a long stall. Practice has
    // no such limit here and passes the gap on to the playback.
    if (gap > MaxGapSeconds) return Finish(MiniEnd::Background);
  }
  // The playback asks for inputs through the first callback and hands them to the second, which
  // queues them for the server.
  playback->Advance(
      gap, [this] { return SampleInput(); }, [this](const Core::MiniInput& input) { RecordInput(input); });
  // Drawn before the end checks, so the last state of a run reaches the screen and the header.
  RenderView();
  RefreshHeader();
  if (viewFailed) return Finish(MiniEnd::Exit);
  if (!playback->State().Active()) return Finish(playback->State().End);
  if (!practice) {
    // One batch at a time: the next starts at the accepted count, which is not known until the
    // reply arrives. Inputs keep collecting in pending meanwhile.
    if (static_cast<int>(pending.size()) >= BatchAt && !sending && client != nullptr && !client->Busy())
      StartRoutine(SendInputs(false));
    // More inputs are waiting than one request may carry, so the server has fallen too far behind
    // and the run ends as a lost connection.
    if (static_cast<int>(pending.size()) > MaxBatch) Finish(MiniEnd::ConnectionLost);
  }
}

void MiniGamePlayer::OnApplicationPause(bool paused) {
  // Applies to practice as well: leaving the app ends the run instead of pausing it.
  if (paused && !finished) Finish(MiniEnd::Background);
}

void MiniGamePlayer::OnApplicationFocus(bool focused) {
  if (!focused && !finished) Finish(MiniEnd::Background);
}

void MiniGamePlayer::Finish(MiniEnd reason) {
  if (finished) return;
  // Set first, so that pause, focus loss, the exit button and LateUpdate cannot end the same run
  // again.
  finished = true;
  // An ended run has nothing left to end; its result panel leads on.
  if (exitButton != nullptr) exitButton->SetInteractable(false);
  Core::MiniState& state = playback->State();
  // An end reached by the simulation, such as a defeat, is kept; the caller's reason is used if
  // the run was still active.
  if (state.Active()) state.End = reason;
  if (practice) return ShowResult(nullptr);
  StartRoutine(FinalizeRun(reason));
}

// Null in practice, and otherwise whatever the client's current view holds for this run, which may
// lag behind the local state.
const Core::MiniRun* MiniGamePlayer::ServerRecord() const {
  return run ? RecordIn(session != nullptr ? session->Remote() : nullptr, run->Id) : nullptr;
}

// Sends the oldest pending inputs and removes those the server accepted. With final set it also
// stops the run afterwards. It needs a weekly run, since run is read without a check.
Engine::Routine MiniGamePlayer::SendInputs(bool final) {
  // Cleared however the routine ends, its owner's destruction included.
  struct Flag {
    bool& flag;
    explicit Flag(bool& flag) : flag(flag) { flag = true; }
    ~Flag() { flag = false; }
  } inFlight{sending};

  Server::ArenaRemoteClient* client = session->Remote();
  if (client == nullptr) {
    networkFailed = true;
    // Cleared by hand before Finish, whose closing routine waits for as long as sending is set;
    // Flag would clear it later, when this routine ends.
    sending = false;
    if (finished) co_return ShowResult(nullptr);
    co_return Finish(MiniEnd::ConnectionLost);
  }
  const int count = std::min<int>(MaxBatch, static_cast<int>(pending.size()));
  const int from = sent;
  Live::MiniInputRequest request;
  request.runId = run->Id;
  request.from = from;
  request.inputs.assign(pending.begin(), pending.begin() + count);
  // The serial, account and connection scope are noted before the wait. Comparing them afterwards
  // shows whether a new view arrived and whether it still belongs to the same player and server.
  const uint64_t before = client->ViewSerial();
  const std::string account = client->Connection().PlayerId;
  const Server::SharedWorldSession207 scope(
      client->Connection().Url, account, client->Connection().Bearer().value_or(std::string()), LinkProfile(*session));

  Engine::Routine sendingBatch =
      client->Send("mini-input", Engine::Json::ToJson(request, Engine::Json::Profile::Server), {});
  co_await sendingBatch;

  const Core::MiniRun* record = RecordIn(client, run->Id);
  const Core::ArenaRemoteView* view = client->View();
  // The reply counts if client, connection and account are unchanged, a new view came without
  // errors, and its record matches this run. With from 120 and count 60, the accepted total must
  // lie in 120..180; a run still active must have taken all 60 and stand at 180, while a closed
  // one may have stopped earlier.
  const bool accepted = session->Remote() == client &&
                        scope.Matches(client->Connection().Url, client->Connection().PlayerId,
                                      client->Connection().Bearer().value_or(std::string()), LinkProfile(*session)) &&
                        !client->Error() && view != nullptr && client->ViewSerial() != before && !view->Error &&
                        view->PlayerId && *view->PlayerId == account &&
                        Live::MiniResultPresentation207::Matches(&*run, record) && record->AcceptedInputs >= from &&
                        record->AcceptedInputs <= from + count &&
                        (!record->State.Active() || record->AcceptedInputs == from + count);
  // Cleared before Finish or StopOnline can follow, because the request itself is over.
  sending = false;
  if (!accepted) {
    networkFailed = true;
    if (finished) co_return ShowResult(nullptr);
    co_return Finish(MiniEnd::ConnectionLost);
  }
  // Removes from the front just what was accepted. If 60 inputs were sent and 10 more were queued
  // during the wait, those 10 stay for the next batch.
  pending.erase(pending.begin(), pending.begin() + (record->AcceptedInputs - from));
  sent = record->AcceptedInputs;
  if (!record->State.Active()) {
    // The server closed the run: its state and record are the result. Finishing through the
    // closing routine would send the rest of the inputs to a run that no longer takes any and
    // show its refusal as an unconfirmed result.
    const Core::MiniRun receipt = *record;
    // Replaces the local simulation with the server's state, so the panel and the last drawing
    // show what the server recorded, even if the local run had gone further.
    playback = std::make_unique<Live::MiniPlayback>(receipt.State);
    finished = true;
    if (exitButton != nullptr) exitButton->SetInteractable(false);
    co_return ShowResult(&receipt);
  }
  // Reached with final set when FinalizeRun flushes the last inputs; the stop must follow them, or
  // they would arrive at a closed run.
  if (final) co_await StopOnline();
}

// Closes a weekly run on the server. It first waits, frame by frame, until no batch is in flight
// and the client is idle, because that batch may settle the result or change what is still
// pending.
Engine::Routine MiniGamePlayer::FinalizeRun(MiniEnd reason) {
  while (sending || (session->Remote() != nullptr && session->Remote()->Busy())) co_await Engine::NextFrame();
  // The batch it waited for may have shown the result already, either because the server closed
  // the run or because the reply was refused.
  if (resultShown) co_return;
  // After a failed batch nothing more is sent; the panel gets the last record the client holds.
  if (networkFailed) co_return ShowResult(ServerRecord());
  switch (reason) {
    case MiniEnd::Background:
    case MiniEnd::WeekClosed:
      // Stops the run without sending the remaining inputs, so the server's result covers those
      // accepted so far.
      co_await StopOnline();
      co_return;
    case MiniEnd::ConnectionLost:
      // Makes no request, as the connection is considered gone.
      co_return ShowResult(ServerRecord());
    default:
      // Exit and defeat arrive here. Remaining inputs go out first so the server can reach the
      // same end; SendInputs then makes the stop itself.
      if (!pending.empty()) {
        co_await SendInputs(true);
      } else {
        co_await StopOnline();
      }
  }
}

// Asks the server to end the run and then shows its record. The outcome of the request is not
// tested here: ShowResult judges by the record whether the result is confirmed.
Engine::Routine MiniGamePlayer::StopOnline() {
  Server::ArenaRemoteClient* client = session->Remote();
  if (client != nullptr) {
    Live::MiniStopRequest request;
    request.runId = run->Id;
    Engine::Routine stopping =
        client->Send("mini-stop", Engine::Json::ToJson(request, Engine::Json::Profile::Server), {});
    co_await stopping;
  }
  ShowResult(ServerRecord());
}

void MiniGamePlayer::ShowResult(const Core::MiniRun* receipt) {
  // Several paths may arrive here for one run; the first one wins and later calls do nothing.
  if (resultShown || safe == nullptr) return;
  resultShown = true;
  RenderView();
  // A copy: the record lives in the client's view, which the next reply replaces.
  std::optional<Core::MiniRun> record;
  if (receipt != nullptr) record = *receipt;
  const Core::MiniRun* server = record ? &*record : nullptr;
  const Core::MiniRun* expected = run ? &*run : nullptr;

  Engine::UI::Image& panel = UiBuilder::Panel("MiniResult", *safe, PanelColour);
  RectTransform& rect = *panel.GetRectTransform();
  Place(rect, {0.05f, 0.25f}, {0.95f, 0.75f}, {0, 0}, {0, 0});
  LumoraSkin::Frame(rect);
  UiBuilder::VerticalGroup(panel.GetGameObject(), 12, {18, 18, 16, 16});

  // Three cases follow. A final server record is shown as confirmed; a matching but unfinished one
  // is shown as the last confirmed progress, with the local end reason; without a match, the local
  // state is shown and, in a weekly run, marked as unconfirmed.
  const bool confirmed = !practice && Live::MiniResultPresentation207::IsFinal(expected, server);
  const bool unmatched = practice || !Live::MiniResultPresentation207::Matches(expected, server);
  const Core::MiniState& own = playback->State();
  // The server's state is read only after Matches has accepted the record.
  const Core::MiniState& shown = unmatched ? own : server->State;

  HeaderLabel("ResultTitle", rect, 20, Gold)
      .SetText(Live::MiniResultPresentation207::Title(english, practice, expected, server));
  HeaderLabel("EndReason", rect, 15, White).SetText(EndText(confirmed ? server->State.End : own.End, english));
  std::string first;
  if (!confirmed && !practice)
    first = (unmatched ? L("Yerel gösterim · doğrulanmadı", "Local display · unconfirmed")
                       : L("Son doğrulanan ilerleme", "Last confirmed progress")) +
            "\n";
  const Engine::Culture culture = CultureOf(english);
  // Time is given in seconds with one decimal, so tick 4530 reads "75.5s" in English.
  HeaderLabel("ResultStats", rect, 17, White)
      .SetText(first + L("Süre: ", "Time: ") + Engine::FormatNumber(shown.Tick / 60.0, "0.0", culture) + "s\n" +
               L("Skor: ", "Score: ") + Score(shown, english));
  HeaderLabel("RewardReceipt", rect, 15, Receipt)
      .SetText(Live::MiniResultPresentation207::Reward(english, practice, expected, server));
  Engine::UI::Button& back = Button("MiniReturn", rect, 15, "Mini Games");
  UiBuilder::FixedHeight(back.GetGameObject(), 48);
  back.AddListener([this] { ReturnToHub(); });
}

void MiniGamePlayer::ReturnToHub() {
  // Copied to a local, so that the call below does not depend on a member of the object being
  // destroyed.
  std::function<void()> back = returnToHub;
  // Hides the screen straight away, before the hub callback runs.
  GetGameObject().SetActive(false);
  Engine::Object::Destroy(&GetGameObject());
  if (back) back();
}

void MiniGamePlayer::OnDestroy() {
  // A player that is no longer the active one must not switch the camera on or change the frame
  // rate under its successor.
  if (active != this) return;
  // The camera may have been destroyed during the run, in which case the handle gives null and
  // there is nothing to restore.
  if (Engine::Camera* camera = colonyCamera.Get()) camera->SetEnabled(true);
  Engine::Application::SetTargetFrameRate(previousFrameRate);
  active = nullptr;
}

MiniGamePlayer::~MiniGamePlayer() {
  // A player freed without its destroy call (its runtime torn down) leaves no dangling Active.
  if (active == this) active = nullptr;
}

}  // namespace QuarnHalvane::UI
