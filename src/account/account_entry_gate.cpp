/*
 * One unowned pointer tracks the newest gate, so static callers can ask whether play is held
 * without being handed a gate.
 */
#include "account/account_entry_gate.h"

namespace QuarnHalvane::Account {

namespace {
AccountEntryGate* openGate = nullptr;
}

AccountEntryGate::AccountEntryGate() { openGate = this; }

AccountEntryGate::~AccountEntryGate() {
  // A replaced gate may die after its successor opened, and must not clear the successor's
  // registration.
  if (openGate == this) openGate = nullptr;
}

AccountEntryGate* AccountEntryGate::Current() { return openGate; }

void AccountEntryGate::TryContinue() const {
  if (connectStep) connectStep();
}

bool AccountEntryGate::Blocking() { return openGate != nullptr && !openGate->Admitted(); }

}  // namespace QuarnHalvane::Account
