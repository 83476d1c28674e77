/*
 * Drives a runtime frame by frame and compares the recorded hook calls with exact expected lists.
 * Probes append to a list reached through a static pointer, which the fixture sets for each test.
 * Take returns that list and empties it, so an expectation covers just the calls since the
 * previous Take; a bare Take drops set-up calls. Calls seen before the next step were made inside
 * the engine call itself, which is how the tests tell immediate effects from those that wait for a
 * frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "testing/frame_driver.h"

namespace Engine {
namespace {

using Calls = std::vector<std::string>;

// Records every call as "ObjectName:Hook" into the fixture's list.
class Probe : public Behaviour {
 public:
  static inline Calls* calls = nullptr;
  // To be of use this must be set while the object is inactive: on an active one, Awake has
  // already run when AddComponent returns.
  std::function<void(Probe&)> onAwake;
  std::function<void(Probe&)> onUpdate;

 protected:
  void Record(const char* hook) {
    if (calls) calls->push_back(Name() + ":" + hook);
  }
  void Awake() override {
    Record("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Record("OnEnable"); }
  void OnDisable() override { Record("OnDisable"); }
  void Start() override { Record("Start"); }
  void Update() override {
    // Recorded before the callback, so the entry is there even when the callback throws, and
    // precedes the calls it causes.
    Record("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Record("LateUpdate"); }
  void OnDestroy() override { Record("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume"); }
  void OnApplicationFocus(bool focused) override { Record(focused ? "Focus" : "Blur"); }
  void OnApplicationQuit() override { Record("Quit"); }
};

class EarlyProbe : public Probe {
 public:
  // AddComponent reads this constant from the component type at compile time; a type without one,
  // such as Probe, gets 0 and so runs after this one.
  static constexpr int ExecutionOrder = -50;
};

// Captures its field at Awake, as a component configured between creation and activation.
class Configured : public Behaviour {
 public:
  int value = 0;
  // Differs from the default of value, so an Awake that never ran can be told from one that saw 0.
  int seenAtAwake = -1;
  int awakeCount = 0;

 protected:
  void Awake() override {
    seenAtAwake = value;
    ++awakeCount;
  }
};

// Two unrelated empty types, so a lookup for one can be shown to miss the other.
class Marker : public Component {};
class OtherMarker : public Component {};

class LifecycleTest : public ::testing::Test {
 protected:
  LifecycleTest() {
    Log::SetEchoToStderr(false);
    Probe::calls = &calls;
  }
  // The driver member is destroyed after this body and its shutdown still calls hooks; with the
  // pointer cleared first, those calls go unrecorded.
  ~LifecycleTest() override { Probe::calls = nullptr; }

  // Empties the member in place, so the static pointer to it stays valid.
  Calls Take() { return std::exchange(calls, {}); }

  Calls calls;
  QuarnHalvane::Testing::FrameDriver frames;
};

TEST_F(LifecycleTest, CallsArriveInLifeCycleOrder) {
  GameObject* object = GameObject::Create("A");
  Probe* probe = object->AddComponent<Probe>();
  // A created object is active, so both hooks run inside AddComponent; Start waits for the first
  // frame.
  EXPECT_EQ(Take(), (Calls{"A:Awake", "A:OnEnable"}));

  frames.Step();
  EXPECT_EQ(Take(), (Calls{"A:Start", "A:Update", "A:LateUpdate"}));
  frames.Step();
  EXPECT_EQ(Take(), (Calls{"A:Update", "A:LateUpdate"}));

  probe->SetEnabled(false);
  EXPECT_EQ(Take(), (Calls{"A:OnDisable"}));
  frames.Step();
  EXPECT_TRUE(Take().empty());

  probe->SetEnabled(true);
  frames.Step();
  EXPECT_EQ(Take(), (Calls{"A:OnEnable", "A:Update", "A:LateUpdate"})) << "Start runs only once";

  Object::Destroy(object);
  frames.Step();
  // Destroyed between frames, the object gets no Update or LateUpdate in the frame that frees it.
  EXPECT_EQ(Take(), (Calls{"A:OnDisable", "A:OnDestroy"}));
}

TEST_F(LifecycleTest, LowerExecutionOrderStartsAndUpdatesFirst) {
  GameObject::Create("Plain")->AddComponent<Probe>();
  GameObject::Create("Boot")->AddComponent<EarlyProbe>();
  Take();
  frames.Step();
  // Each phase finishes for both behaviours before the next begins. Boot was created second but
  // its order of -50 puts it ahead of 0.
  EXPECT_EQ(Take(),
            (Calls{"Boot:Start", "Plain:Start", "Boot:Update", "Plain:Update", "Boot:LateUpdate", "Plain:LateUpdate"}));
  EXPECT_EQ(GameObject::Create("X")->AddComponent<EarlyProbe>()->GetExecutionOrder(), -50);
}

// Freeing many behaviours at once (a sheet replaced) and registering more after: the ones left
// and the new ones update once each, in execution order and then registration order.
TEST_F(LifecycleTest, UpdateOrderHoldsAcrossManyBehavioursFreedAndAddedAgain) {
  std::vector<GameObject*> objects;
  for (int i = 0; i < 700; ++i) {
    GameObject* object = GameObject::Create("N" + std::to_string(i));
    // Of the 700 objects, 234 get the early order and 466 the plain one, interleaved in
    // registration.
    if (i % 3 == 0)
      object->AddComponent<EarlyProbe>();
    else
      object->AddComponent<Probe>();
    objects.push_back(object);
  }
  frames.Step();
  // Every object but each seventh goes; then one plain and one early behaviour join.
  for (int i = 0; i < 700; ++i)
    if (i % 7 != 0) Object::Destroy(objects[i]);
  // The 600 destroyed objects are freed by this step, leaving the 100 whose number divides by 7.
  frames.Step();
  GameObject::Create("LatePlain")->AddComponent<Probe>();
  GameObject::Create("LateEarly")->AddComponent<EarlyProbe>();
  // Lets the two newcomers start, so that the frame measured next holds updates for old and new
  // alike.
  frames.Step();
  Take();
  frames.Step();

  Calls expected;
  // The early pass gives N0, N21, N42 up to N693 (34 names) and then LateEarly; the plain pass
  // gives N7, N14, N28 and so on (66 names) and then LatePlain.
  for (const bool early : {true, false}) {
    for (int i = 0; i < 700; i += 7)
      if ((i % 3 == 0) == early) expected.push_back("N" + std::to_string(i) + ":Update");
    expected.push_back(early ? "LateEarly:Update" : "LatePlain:Update");
  }
  Calls updates;
  for (const std::string& call : Take())
    if (call.ends_with(":Update")) updates.push_back(call);
  EXPECT_EQ(updates, expected);
  // 100 survivors and 2 newcomers make 102; freed behaviours must not stay counted.
  EXPECT_EQ(frames.GetRuntime().BehaviourCount(), expected.size());
}

TEST_F(LifecycleTest, ActivationWakesEverythingBelowInExecutionOrder) {
  GameObject* root = GameObject::Create("Root");
  // Switched off before anything is added, since a probe under an active root would wake at once.
  root->SetActive(false);
  GameObject* child = GameObject::Create("Child", root);
  child->AddComponent<Probe>();
  GameObject::Create("Boot", child)->AddComponent<EarlyProbe>();
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(Take().empty()) << "nothing wakes under an inactive parent";

  root->SetActive(true);
  // Boot lies deeper than Child yet wakes first, because execution order outranks depth. Each
  // behaviour gets both hooks before the next one wakes.
  EXPECT_EQ(Take(), (Calls{"Boot:Awake", "Boot:OnEnable", "Child:Awake", "Child:OnEnable"}));
}

TEST_F(LifecycleTest, FieldsSetWhileInactiveAreSeenByAwake) {
  GameObject* object = GameObject::Create("GameSession");
  // On an active object Awake would run inside AddComponent, before value is assigned, and would
  // see 0.
  object->SetActive(false);
  auto* configured = object->AddComponent<Configured>();
  configured->value = 42;
  EXPECT_EQ(configured->awakeCount, 0);
  EXPECT_FALSE(configured->IsAwake());

  object->SetActive(true);
  EXPECT_EQ(configured->seenAtAwake, 42);
  EXPECT_TRUE(configured->IsActiveAndEnabled());

  // A second activation must not repeat Awake, so the count stays at 1.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_EQ(configured->awakeCount, 1);
}

TEST_F(LifecycleTest, DisabledInAwakeNeverEnablesNorStartsUntilEnabled) {
  GameObject* object = GameObject::Create("Session");
  // Leaves time to install onAwake before Awake runs.
  object->SetActive(false);
  auto* probe = object->AddComponent<Probe>();
  probe->onAwake = [](Probe& self) { self.SetEnabled(false); };
  object->SetActive(true);
  frames.StepFrames(2);
  // Disabling itself in Awake cancels the OnEnable that would have followed. No OnDisable appears
  // either, as the probe was never enabled.
  EXPECT_EQ(Take(), (Calls{"Session:Awake"}));

  probe->SetEnabled(true);
  frames.Step();
  // Start was only postponed: it comes in the first frame after the behaviour is enabled.
  EXPECT_EQ(Take(), (Calls{"Session:OnEnable", "Session:Start", "Session:Update", "Session:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationTakesEffectAtOnceForTheWholeSubtree) {
  GameObject* parent = GameObject::Create("Parent");
  parent->AddComponent<Probe>();
  GameObject* child = GameObject::Create("Child", parent);
  child->AddComponent<Probe>();
  frames.Step();
  Take();

  parent->SetActive(false);
  EXPECT_EQ(Take(), (Calls{"Parent:OnDisable", "Child:OnDisable"}));
  EXPECT_FALSE(child->ActiveInHierarchy());
  // The child keeps its own flag, which is why switching the parent back on is enough to revive
  // it.
  EXPECT_TRUE(child->ActiveSelf());
  frames.Step();
  EXPECT_TRUE(Take().empty());

  parent->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"Parent:OnEnable", "Child:OnEnable"})) << "no second Awake";
  frames.Step();
  EXPECT_EQ(Take(), (Calls{"Parent:Update", "Child:Update", "Parent:LateUpdate", "Child:LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  GameObject* object = GameObject::Create("Host");
  auto* host = object->AddComponent<Probe>();
  host->onUpdate = [](Probe& self) {
    // Runs once; otherwise the second frame would create another Late and add its calls to the
    // list.
    self.onUpdate = nullptr;
    GameObject::Create("Late")->AddComponent<Probe>();
  };
  frames.Step();
  // Late wakes inside Host's Update but gets neither Start nor Update in this frame, and not even
  // the LateUpdate that Host still receives.
  EXPECT_EQ(Take(), (Calls{"Host:Awake", "Host:OnEnable", "Host:Start", "Host:Update", "Late:Awake", "Late:OnEnable",
                           "Host:LateUpdate"}));
  frames.Step();
  // Late starts before the frame's first Update, though Host is registered ahead of it.
  EXPECT_EQ(Take(), (Calls{"Late:Start", "Host:Update", "Late:Update", "Host:LateUpdate", "Late:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrame) {
  GameObject* parent = GameObject::Create("Sheet");
  parent->AddComponent<Probe>();
  GameObject* child = GameObject::Create("Row", parent);
  child->AddComponent<Probe>();
  GameObject* killer = GameObject::Create("Killer");
  Handle<GameObject> handle(parent);
  // Shows that the components of a destroyed object's children are freed along with it.
  Handle<Probe> childProbe(child->GetComponent<Probe>());
  bool sawDuringFrame = false;
  killer->AddComponent<Probe>()->onUpdate = [&](Probe& self) {
    Object::Destroy(parent);
    Object::Destroy(parent);  // twice is harmless
    // The raw pointer may still be read here, because the object is only marked and stays
    // allocated until the frame ends.
    sawDuringFrame = handle.Get() != nullptr && parent->Name() == "Sheet" && parent->IsDestroyPending();
    // Must not run again: by the next frame the object is freed and the captured parent pointer
    // dangles.
    self.onUpdate = nullptr;
  };
  frames.Step();
  Take();

  EXPECT_TRUE(sawDuringFrame);
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_TRUE(handle.IsDestroyed());
  EXPECT_FALSE(childProbe);
  EXPECT_EQ(frames.GetRuntime().Scenes().ActiveScene().FindRoot("Sheet"), nullptr);

  // Before the end of the frame the object still gets OnDisable and OnDestroy, but no more
  // frame calls; the tree holds it while lookups skip it.
  GameObject* other = GameObject::Create("Other");
  other->AddComponent<Probe>();
  GameObject* replaced = GameObject::Create("Name", other);
  Object::Destroy(replaced);
  GameObject* replacement = GameObject::Create("Name", other);
  // Two children now share the name and the older comes first in the list; it is passed over
  // because it is waiting to be destroyed.
  EXPECT_EQ(other->FindChild("Name"), replacement);
  // The count still includes the child waiting to be destroyed, and drops to 1 after the step.
  EXPECT_EQ(other->ChildCount(), 2u);
  frames.Step();
  EXPECT_EQ(other->ChildCount(), 1u);
  Object::Destroy(other);
  Take();
  frames.Step();
  // Killer stays registered and still updates, while Other gets just its closing calls.
  EXPECT_EQ(Take(), (Calls{"Killer:Update", "Killer:LateUpdate", "Other:OnDisable", "Other:OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyedSubtreeDisablesThenDestroysEveryPart) {
  GameObject* parent = GameObject::Create("Parent");
  parent->AddComponent<Probe>();
  GameObject::Create("Child", parent)->AddComponent<Probe>();
  GameObject* sleeping = GameObject::Create("Sleeping", parent);
  // Must precede AddComponent, or the probe would wake and then be owed an OnDestroy.
  sleeping->SetActive(false);
  sleeping->AddComponent<Probe>();  // never awake: no OnDestroy
  frames.Step();
  Take();
  Object::Destroy(parent);
  frames.Step();
  // The whole subtree is disabled before any part gets OnDestroy, so the order is not parent then
  // child with both hooks each.
  EXPECT_EQ(Take(), (Calls{"Parent:OnDisable", "Child:OnDisable", "Parent:OnDestroy", "Child:OnDestroy"}));
  EXPECT_EQ(frames.GetRuntime().BehaviourCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  GameObject* object = GameObject::Create("Panel");
  Probe* probe = object->AddComponent<Probe>();
  object->AddComponent<Marker>();
  frames.Step();
  Take();
  Object::Destroy(probe);
  // The lookup misses the probe as soon as Destroy returns, although no frame has freed it yet.
  EXPECT_EQ(object->GetComponent<Probe>(), nullptr) << "lookups skip a component waiting to be destroyed";
  frames.Step();
  EXPECT_EQ(Take(), (Calls{"Panel:OnDisable", "Panel:OnDestroy"}));
  EXPECT_EQ(object->ComponentCount(), 1u);
  EXPECT_NE(object->GetComponent<Marker>(), nullptr);
}

TEST_F(LifecycleTest, FindFirstObjectByTypeSkipsInactiveUnlessAsked) {
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  Marker* hiddenMarker = hidden->AddComponent<Marker>();
  EXPECT_EQ(FindFirstObjectByType<Marker>(), nullptr);
  // Including inactive objects changes which marker is first: Hidden was created before the other
  // root, so it wins again below.
  EXPECT_EQ(FindFirstObjectByType<Marker>(true), hiddenMarker);

  GameObject* shown = GameObject::Create("Parent");
  Marker* shownMarker = GameObject::Create("Shown", shown)->AddComponent<Marker>();
  EXPECT_EQ(FindFirstObjectByType<Marker>(), shownMarker);
  EXPECT_EQ(FindFirstObjectByType<Marker>(true), hiddenMarker) << "first in tree order";
  EXPECT_EQ(FindFirstObjectByType<Component>(), shownMarker) << "matches by base type";
  EXPECT_EQ(FindFirstObjectByType<OtherMarker>(true), nullptr);

  Object::Destroy(hidden);
  // No step is needed: an object waiting to be destroyed is skipped even when inactive ones are
  // asked for.
  EXPECT_EQ(FindFirstObjectByType<Marker>(true), shownMarker);
}

TEST_F(LifecycleTest, TreeLookupsByNamePathAndType) {
  GameObject* sheet = GameObject::Create("Sheet");
  sheet->AddComponent<Marker>();
  GameObject* header = GameObject::Create("Header", sheet);
  GameObject* back = GameObject::Create("Back", header);
  GameObject* title = GameObject::Create("Title", header);
  title->SetActive(false);
  title->AddComponent<Marker>();
  back->AddComponent<OtherMarker>();

  EXPECT_EQ(sheet->Find("Header/Back"), back);
  EXPECT_EQ(sheet->Find("Header/Title"), title) << "paths find inactive objects";
  // "Back" is a grandchild, not a child. The empty path is refused at once, and the last three
  // each contain an empty step, which matches no child here.
  for (const char* missing : {"Header/Nope", "Back", "", "Header/", "/Header", "Header//Back"})
    EXPECT_EQ(sheet->Find(missing), nullptr) << missing;
  EXPECT_EQ(header->FindChild("Back"), back);

  // Neither Back nor Header has a Marker, so the walk goes two levels up to Sheet.
  EXPECT_EQ(back->GetComponentInParent<Marker>(), sheet->GetComponent<Marker>());
  EXPECT_EQ(back->GetComponentInParent<OtherMarker>(), back->GetComponent<OtherMarker>()) << "self first";
  // The marker on the inactive Title is left out here and counted in the next line.
  EXPECT_EQ(sheet->GetComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(sheet->GetComponentsInChildren<Marker>(true).size(), 2u);
  EXPECT_EQ(title->GetComponentInParent<Marker>(), sheet->GetComponent<Marker>()) << "skips the inactive self";
  EXPECT_EQ(title->GetComponentInParent<Marker>(true), title->GetComponent<Marker>());
}

TEST_F(LifecycleTest, SiblingOrderAndReparenting) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* a = GameObject::Create("A", parent);
  GameObject* b = GameObject::Create("B", parent);
  GameObject* c = GameObject::Create("C", parent);
  EXPECT_EQ(c->SiblingIndex(), 2);
  // A, B, C becomes C, A, B.
  c->SetSiblingIndex(0);
  EXPECT_EQ(parent->Child(0), c);
  EXPECT_EQ(parent->Child(1), a);
  // 99 is clamped to the last index, 2, so C, A, B becomes C, B, A and B ends up at 1.
  a->SetSiblingIndex(99);
  EXPECT_EQ(parent->Child(2), a);
  EXPECT_EQ(b->SiblingIndex(), 1);

  LogCapture log;
  // The check walks up from the new parent: from B it meets Parent after one step, and in the next
  // call at once.
  EXPECT_FALSE(parent->SetParent(b)) << "an object cannot go under its own child";
  EXPECT_FALSE(parent->SetParent(parent));
  EXPECT_EQ(log.Count(LogLevel::Error, "[GameObject]"), 2);

  GameObject* inactive = GameObject::Create("Inactive");
  inactive->SetActive(false);
  b->AddComponent<Probe>();
  Take();
  EXPECT_TRUE(b->SetParent(inactive));
  // B keeps its own active flag but is now under an inactive object, so its probe is disabled
  // inside SetParent.
  EXPECT_EQ(Take(), (Calls{"B:OnDisable"}));
  EXPECT_EQ(b->Parent(), inactive);
  EXPECT_EQ(parent->ChildCount(), 2u);
  // Null moves B to the end of the scene's roots, where it no longer has an inactive ancestor.
  EXPECT_TRUE(b->SetParent(nullptr));
  EXPECT_EQ(Take(), (Calls{"B:OnEnable"}));
  EXPECT_EQ(b->Parent(), nullptr);
  EXPECT_EQ(b->SiblingIndex(), 2) << "last root: Parent, Inactive, B";
}

TEST_F(LifecycleTest, HandlesConvertToBaseAndCompareByTarget) {
  GameObject* object = GameObject::Create("Holder");
  Probe* probe = object->AddComponent<Probe>();
  Handle<Probe> exact(probe);
  // The converted handle shares the anchor of the first, so both turn null when the object is
  // freed.
  Handle<Behaviour> base = exact;
  Handle<Component> empty;
  EXPECT_EQ(base.Get(), probe);
  EXPECT_TRUE(base == exact);
  EXPECT_FALSE(empty);
  // A handle without a target has no anchor, so it reads as null but not as destroyed.
  EXPECT_FALSE(empty.IsDestroyed()) << "never given an object";
  Object::Destroy(object);
  frames.Step();
  EXPECT_TRUE(base.IsDestroyed());
  EXPECT_TRUE(base == nullptr);
}

TEST_F(LifecycleTest, AnExceptionInACallIsLoggedAndTheFrameGoesOn) {
  LogCapture log;
  auto* failing = GameObject::Create("Failing")->AddComponent<Probe>();
  failing->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
  // Registered after Failing, so its Update shows that the loop went on past the throw.
  GameObject::Create("Healthy")->AddComponent<Probe>();
  frames.Step();
  EXPECT_EQ(log.Count(LogLevel::Error, "Update of 'Failing' threw: boom"), 1);
  const Calls seen = Take();
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Healthy:Update"), seen.end());
  // The throw costs Failing only the rest of that Update; it still gets LateUpdate in the same
  // frame.
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Failing:LateUpdate"), seen.end());
}

TEST_F(LifecycleTest, AppCallsReachOnlyLiveBehaviours) {
  GameObject::Create("On")->AddComponent<Probe>();
  GameObject::Create("Off")->AddComponent<Probe>()->SetEnabled(false);
  GameObject* sleeping = GameObject::Create("Sleeping");
  sleeping->AddComponent<Probe>();
  sleeping->SetActive(false);
  Take();
  Runtime& runtime = frames.GetRuntime();
  runtime.BroadcastApplicationPause(true);
  runtime.BroadcastApplicationPause(false);
  runtime.BroadcastApplicationFocus(false);
  runtime.BroadcastApplicationFocus(true);
  runtime.BroadcastApplicationQuit();
  // No frame has been stepped, so On has not had Start; being awake and enabled is enough. Off is
  // disabled and Sleeping is inactive, so neither is called.
  EXPECT_EQ(Take(), (Calls{"On:Pause", "On:Resume", "On:Blur", "On:Focus", "On:Quit"}));
}

TEST_F(LifecycleTest, RuntimeShutdownDestroysEverything) {
  Calls local;
  // A list of its own, which outlives the inner driver and so can receive the calls made while
  // that driver shuts down.
  Probe::calls = &local;
  {
    QuarnHalvane::Testing::FrameDriver other;
    // Without a parent the object goes to the current runtime, which is the inner driver's.
    GameObject::Create("Last")->AddComponent<Probe>();
    EXPECT_EQ(&Runtime::Current(), &other.GetRuntime());
  }
  // Shutdown disables before it destroys, as Destroy does. There is no Start because no frame ran.
  EXPECT_EQ(local, (Calls{"Last:Awake", "Last:OnEnable", "Last:OnDisable", "Last:OnDestroy"}));
  EXPECT_EQ(&Runtime::Current(), &frames.GetRuntime()) << "the previous runtime is current again";
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// Records the structural notices its object receives, as "Name:Notice".
class TreeWatcher : public Component {
 public:
  // Separate from the pointer in Probe, so the test has to set and clear it itself.
  static inline Calls* calls = nullptr;

 protected:
  void OnParentChanged() override {
    if (calls) calls->push_back(Name() + ":Parent");
  }
  void OnChildrenChanged() override {
    if (calls) calls->push_back(Name() + ":Children");
  }
};

TEST_F(LifecycleTest, StructuralNoticesReachTheObjectsWhoseTreeChanged) {
  TreeWatcher::calls = &calls;
  GameObject* left = GameObject::Create("Left");
  left->AddComponent<TreeWatcher>();
  GameObject* right = GameObject::Create("Right");
  right->AddComponent<TreeWatcher>();
  GameObject* item = GameObject::Create("Item", left);
  item->AddComponent<TreeWatcher>();
  GameObject* other = GameObject::Create("Other", left);
  // Item and Other were each created under Left; Item's own creation predates its watcher and
  // leaves nothing more.
  EXPECT_EQ(Take(), (Calls{"Left:Children", "Left:Children"})) << "one per child created";

  other->SetSiblingIndex(0);
  EXPECT_EQ(Take(), (Calls{"Left:Children"}));
  other->SetSiblingIndex(0);
  EXPECT_TRUE(Take().empty()) << "no move, no notice";

  item->SetActive(false);
  EXPECT_EQ(Take(), (Calls{"Left:Children"})) << "sent even when the item is now inactive";

  item->SetParent(right);
  // The moved object is told first, then the old parent, then the new one. Being inactive does not
  // keep Item from its notice.
  EXPECT_EQ(Take(), (Calls{"Item:Parent", "Left:Children", "Right:Children"}));

  Object::Destroy(item);
  // Sent inside Destroy, since a lookup through Right already gives a different answer; the notice
  // after the step marks the actual removal.
  EXPECT_EQ(Take(), (Calls{"Right:Children"})) << "lookups skip the item from now on";
  Object::Destroy(item);
  EXPECT_TRUE(Take().empty()) << "asked once";
  frames.Step();
  EXPECT_EQ(Take(), (Calls{"Right:Children"})) << "and freed at the end of the frame";

  Object::Destroy(right);
  frames.Step();
  EXPECT_TRUE(Take().empty()) << "a freed object is not told about its own children";
  // The fixture resets only the pointer in Probe, so this one is cleared before the list it points
  // to goes away.
  TreeWatcher::calls = nullptr;
}

}  // namespace
}  // namespace Engine
