#include "ui/screens/launch/launch_loading_screen.h"

#include <exception>

#include "account/account_entry_gate.h"
#include "account/entry_presentation_207.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/render/font.h"
#include "engine/render/sprite_mesh.h"
#include "engine/render/text_anchor.h"
#include "engine/settings/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_scenes.h"
#include "session/game_session.h"
#include "ui/hud/widgets/network_hourglass.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_safe_area.h"
#include "ui/screens/launch/launch_presentation_195.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;

LaunchLoadingScreen* LaunchLoadingScreen::current = nullptr;

namespace {

constexpr int SortingOrder = 30000;
constexpr Engine::Color BackgroundColor{0.012f, 0.025f, 0.045f, 1};

// The network hourglass and the skip button are pinned by their own corners to the safe area's
// upper corners; the status line runs across the lower screen, its foot 58 above the bottom.
constexpr Engine::Vector2 TopLeft{0, 1};
constexpr Engine::Vector2 TopRight{1, 1};
constexpr LaunchPresentation195::Pin HourglassPin{TopLeft, TopLeft, TopLeft, {18, -18}, {25, 34}};
constexpr LaunchPresentation195::Pin SkipPin{TopRight, TopRight, TopRight, {-16, -14}, {118, 44}};
constexpr LaunchPresentation195::Pin StatusLine{{0.08f, 0}, {0.92f, 0}, {0.5f, 0}, {0, 58}, {0, 50}};

}  // namespace

std::string LaunchLoadingScreen::W(const std::string& tr, const std::string& en) {
  return Engine::Settings::Shared().GetInt("quarn.ui.english", 0) == 1 ? en : tr;
}

bool LaunchLoadingScreen::CanReveal(bool loaded, bool sessionReady, bool gateReady, bool connecting, bool skip,
                                    double elapsed) {
  return loaded && sessionReady && gateReady && (skip || !connecting || elapsed >= RevealWaitSeconds);
}

void LaunchLoadingScreen::Awake() {
  if (current) {
    // The launch scene was loaded again while a launch screen lives: that one stays in charge.
    duplicate = true;
    Engine::Object::Destroy(&GetGameObject());
    return;
  }
  current = this;
  Engine::DontDestroyOnLoad(&GetGameObject());
  began = Engine::Runtime::Current().Time().RealtimeSinceStartup();
  BuildSurface();
  if (!Engine::UI::EventSystem::Current()) {
    // Part of the launch scene, so it goes away with it once the colony brings its own.
    Engine::GameObject::Create("LaunchEvents")->AddComponent<Engine::UI::EventSystem>();
  }
  // No film plays on this platform: the poster is what the player sees from the start.
  videoFailed = true;
}

void LaunchLoadingScreen::BuildSurface() {
  Engine::GameObject& object = GetGameObject();
  RectTransform& root = RectTransform::Require(object);
  auto* canvas = object.AddComponent<Engine::UI::Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(SortingOrder);
  auto* scaler = object.AddComponent<Engine::UI::CanvasScaler>();
  scaler->SetReferenceResolution({390, 844});
  scaler->SetMatchWidthOrHeight(0.5f);
  group = object.AddComponent<Engine::UI::CanvasGroup>();

  if (useIllustration195) {
    if (auto found = LaunchPresentation195::Poster()) {
      illustrated195 = true;
      poster = std::move(found);
    }
  }

  Engine::UI::Image& background = LaunchPresentation195::Surface("LaunchBackground", root, BackgroundColor);
  RectTransform& backgroundRect = *background.GetRectTransform();
  UiBuilder::Stretch(backgroundRect, 0);
  background.SetRaycastTarget(true);
  picture = &LaunchPresentation195::Artwork(backgroundRect, "OrbitalDawn", poster);
  LaunchPresentation195::Contrast(backgroundRect);

  RectTransform& safe = UiBuilder::Create("SafeArea", root);
  UiBuilder::Stretch(safe, 0);
  safe.GetGameObject().AddComponent<UiSafeArea>();
  LaunchPresentation195::Brand(safe, emblem);

  RectTransform& hourglassRect = UiBuilder::Create("LoadingHourglass", safe);
  LaunchPresentation195::Place(hourglassRect, HourglassPin);
  hourglass = hourglassRect.GetGameObject().AddComponent<NetworkHourglass>();

  skip = &UiBuilder::TextButton("SkipFilm", safe, {0.035f, 0.065f, 0.1f, 0.85f}, {0.88f, 0.82f, 0.69f, 1}, 13,
                                &skipCaption);
  LaunchPresentation195::Place(RectTransform::Require(skip->GetGameObject()), SkipPin);
  skipCaption->SetText(W("Videoyu geç", "Skip video"));
  Engine::Handle<LaunchLoadingScreen> self(this);
  skip->AddListener([self] {
    if (LaunchLoadingScreen* screen = self.Get()) screen->SkipFilm();
  });
  // Only a film can be skipped, and none is assigned here.
  skip->GetGameObject().SetActive(false);

  status = &UiBuilder::Label("Loading", safe, 16, {0.88f, 0.90f, 0.92f, 1}, Engine::FontStyle::Normal,
                             Engine::UI::TextAnchor::MiddleCenter);
  LaunchPresentation195::Place(*status->GetRectTransform(), StatusLine);
  ShowStatus195(W("Yükleniyor…", "Loading…"));
}

void LaunchLoadingScreen::Start() {
  if (duplicate) return;
  StartRoutine(LoadColony());
}

bool LaunchLoadingScreen::StartColonyLoad() {
  try {
    Engine::SceneLoadResult load = Engine::Runtime::Current().Scenes().LoadSceneAsync(LoadingSceneName);
    if (!load.ok || !load.operation.IsValid()) {
      Engine::Log::Error("[LaunchLoadingScreen] " +
                         (load.error.empty() ? std::string("No load started.") : load.error));
      return false;
    }
    pendingLoad = load.operation;
    return true;
  } catch (const std::exception& error) {
    Engine::Log::Error(std::string("[LaunchLoadingScreen] ") + error.what());
    return false;
  }
}

// The load is started outside the coroutine: its result stays a plain local there.
Engine::Routine LaunchLoadingScreen::LoadColony() {
  co_await Engine::NextFrame();
  if (!StartColonyLoad()) {
    Fail();
    co_return;
  }
  while (!pendingLoad.IsDone()) co_await Engine::NextFrame();
  sceneLoaded = true;
}

void LaunchLoadingScreen::Fail() {
  loadFailed = true;
  skip->GetGameObject().SetActive(true);
  ShowStatus195(W("Oyun açılamadı. Yeniden dene.", "Unable to open the game. Try again."));
  skipCaption->SetText(W("Yeniden dene", "Retry"));
  skip->RemoveAllListeners();
  Engine::Handle<LaunchLoadingScreen> self(this);
  skip->AddListener([self] {
    LaunchLoadingScreen* screen = self.Get();
    if (!screen) return;
    if (current == screen) current = nullptr;
    Engine::Object::Destroy(&screen->GetGameObject());
    // Game data that failed to load is read again: the player may have put it back.
    QuarnHalvane::Session::GameScenes::ForgetFailedLoad();
    Engine::Runtime::Current().Scenes().LoadSceneAsync(0);
  });
}

void LaunchLoadingScreen::Update() {
  if (duplicate || closing) return;
  // Shown at once, and gone (after its minimum display) once the load has failed.
  hourglass->Tick(!loadFailed, true, Engine::Runtime::Current().Time().UnscaledTime());
  if (loadFailed) return;
  if (!sceneLoaded) {
    ShowStatus195(W("Koloni hazırlanıyor…", "Preparing your colony…"));
    return;
  }
  // A session kept inactive while its fields are set is still on its way.
  const auto* session = Engine::FindFirstObjectByType<QuarnHalvane::Session::GameSession>(true);
  if (SessionCannotStart(session)) {
    Engine::Log::Error(std::string("[LaunchLoadingScreen] The colony could not start: ") +
                       (session && session->CouldNotStartReason() ? *session->CouldNotStartReason()
                                                                  : std::string("no game session.")));
    Fail();
    return;
  }
  const Account::AccountEntryGate* gate = Account::AccountEntryGate::Current();
  const bool connecting = gate && gate->Connecting();
  const bool gateReady = GateReady();
  // Sign-in is named only while there is one to wait for; otherwise the colony is what remains.
  if (connecting)
    ShowStatus195(W("Hesabın doğrulanıyor…", "Verifying your account…"));
  else if (!gateReady)
    ShowStatus195(W("Giriş hazırlanıyor…", "Preparing sign-in…"));
  else
    ShowStatus195(W("Koloni hazırlanıyor…", "Preparing your colony…"));
  const double elapsed = Engine::Runtime::Current().Time().RealtimeSinceStartup() - began;
  if (CanReveal(true, session->IsReady(), gateReady, connecting, skipRequested || illustrated195, elapsed))
    StartRoutine(Reveal());
}

bool LaunchLoadingScreen::GateReady() const {
  if (identity.editor) return true;
  if (!Account::EntryPresentation207::Install(identity.packageId, identity.development, identity.editor)) return true;
  const Account::AccountEntryGate* gate = Account::AccountEntryGate::Current();
  return gate && gate->PresentationReady();
}

bool LaunchLoadingScreen::SessionCannotStart(const QuarnHalvane::Session::GameSession* session) const {
  // A session still being built is waited for; one that gave up, or none at all, never readies.
  if (!session) return true;
  if (session->IsReady()) return false;
  return session->CouldNotStart() || !session->Enabled();
}

Engine::Routine LaunchLoadingScreen::Reveal() {
  closing = true;
  double t = 0;
  group->SetAlpha(1);
  while (true) {
    co_await Engine::NextFrame();
    t += Engine::Runtime::Current().Time().UnscaledDeltaTime();
    if (t >= FadeSeconds) {
      Engine::Object::Destroy(&GetGameObject());
      co_return;
    }
    group->SetAlpha(static_cast<float>(1 - 4 * t));
  }
}

void LaunchLoadingScreen::SkipFilm() {
  skipRequested = true;
  UsePoster();
}

void LaunchLoadingScreen::UsePoster() {
  videoFailed = true;
  if (picture) LaunchPresentation195::Show(*picture, poster);
}

void LaunchLoadingScreen::ShowStatus195(const std::string& value) {
  if (value == shownStatus) return;
  shownStatus = value;
  if (status) status->SetText(value);
}

void LaunchLoadingScreen::OnDestroy() {
  if (current == this) current = nullptr;
}

void LaunchLoadingScreen::BuildScene(Engine::Scene&) {
  // The screen loads the colony itself and stays over it until the session is ready.
  Engine::GameObject::Create("Launch")->AddComponent<LaunchLoadingScreen>();
}

}  // namespace QuarnHalvane::UI
