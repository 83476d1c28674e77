#pragma once

#include "account/account_entry_gate.h"

namespace QuarnHalvane::Testing {

// Drives what the gate's sign-in flow will drive once it exists: its connection and its screen.
struct AccountEntryGateSeam {
  static void SetConnecting(Account::AccountEntryGate& gate, bool value) { gate.connecting = value; }
  static void SetPresentationReady(Account::AccountEntryGate& gate, bool value) { gate.presentationReady = value; }
};

}  // namespace QuarnHalvane::Testing
