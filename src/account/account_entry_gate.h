#pragma once

#include <functional>
#include <utility>

namespace QuarnHalvane::Testing {
struct AccountEntryGateSeam;
}

namespace QuarnHalvane::Account {

// Holds play on the entry screen until the player is admitted. The account screens open one;
// the session's autosave and server poll wait while it holds. At most one is open at a time:
// a newer gate replaces the one before it.
class AccountEntryGate {
 public:
  AccountEntryGate();
  ~AccountEntryGate();
  AccountEntryGate(const AccountEntryGate&) = delete;
  AccountEntryGate& operator=(const AccountEntryGate&) = delete;

  void Admit() { admitted = true; }
  bool Admitted() const { return admitted; }

  // The open gate, or null. Main thread only.
  static AccountEntryGate* Current();
  // An open gate that has not admitted the player. Main thread only.
  static bool Blocking();

  // Asks the gate to let the player in (the account pages, after a sign-in or a dismissed
  // recovery code): runs its connect step; a gate without one does nothing.
  void TryContinue() const;
  // The connect step, the gate's sign-in flow's to set.
  void SetConnectStep(std::function<void()> step) { connectStep = std::move(step); }

  // The gate is talking to the server to let the player in; the launch screen then says so.
  bool Connecting() const { return connecting; }
  // The gate's own screen exists, so the launch screen may fade to it.
  bool PresentationReady() const { return presentationReady; }

 private:
  friend struct Testing::AccountEntryGateSeam;

  bool admitted = false;
  std::function<void()> connectStep;
  // Nothing drives these yet: the gate's sign-in flow will.
  bool connecting = false;
  bool presentationReady = false;
};

}  // namespace QuarnHalvane::Account
