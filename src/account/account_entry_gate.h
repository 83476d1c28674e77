#pragma once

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

  // An open gate that has not admitted the player. Main thread only.
  static bool Blocking();

 private:
  bool admitted = false;
};

}  // namespace QuarnHalvane::Account
