/*
 * Checks two things: how successive gates hand over the single registration that blocks play, and
 * which package ids and build flags lead to a gate at all. The gate tests share process-wide
 * state, so each gate lives in a scope or pointer that ends within its test.
 */
#include "account/account_entry_gate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/entry_presentation_207.h"

namespace QuarnHalvane::Account {
namespace {

TEST(AccountEntryGateTest, BlocksWhileAnOpenGateHasNotAdmitted) {
  // Needs no gate left open by an earlier test, since the registration is static.
  EXPECT_FALSE(AccountEntryGate::Blocking());
  EXPECT_EQ(AccountEntryGate::Current(), nullptr);
  auto first = std::make_unique<AccountEntryGate>();
  EXPECT_TRUE(AccountEntryGate::Blocking());
  first->Admit();
  EXPECT_FALSE(AccountEntryGate::Blocking());
  {
    AccountEntryGate second;  // replaces the first
    EXPECT_EQ(AccountEntryGate::Current(), &second);
    EXPECT_TRUE(AccountEntryGate::Blocking());
    first.reset();  // closing the replaced gate leaves the open one holding
    EXPECT_EQ(AccountEntryGate::Current(), &second);
    EXPECT_TRUE(AccountEntryGate::Blocking());
    // Nothing drives the connection or the gate's screen yet.
    EXPECT_FALSE(second.Connecting());
    EXPECT_FALSE(second.PresentationReady());
  }
  // Both gates are gone here; the second one's destructor cleared the registration because it was
  // still the current one.
  EXPECT_FALSE(AccountEntryGate::Blocking());
  EXPECT_EQ(AccountEntryGate::Current(), nullptr);
}

TEST(AccountEntryGateTest, TryContinueRunsTheConnectStepOnlyOnceOneIsSet) {
  AccountEntryGate gate;
  gate.TryContinue();  // no step yet
  int connects = 0;
  gate.SetConnectStep([&connects] { ++connects; });
  gate.TryContinue();
  gate.TryContinue();
  // Two, not three: the call made before a step was set is not remembered, and the step stays set
  // after it runs.
  EXPECT_EQ(connects, 2);
}

TEST(EntryPresentation207Test, TheGateIsInstalledForProductionAndDebugIntegrationBuildsOutsideTheEditor) {
  // The package, development and editor fields are inputs; integration and install are the
  // expected answers.
  struct Case {
    std::string package;
    bool development, editor;
    bool integration, install;
  };
  const std::string production = EntryPresentation207::ProductionPackageId;
  const std::string integration = EntryPresentation207::IntegrationPackageId;
  const std::vector<Case> cases = {
      {production, false, false, false, true},
      {production, true, false, false, true},
      {production, true, true, false, false},  // never in the editor
      {integration, true, false, true, true},
      {integration, false, false, false, false},  // a release integration build has no gate
      {integration, true, true, true, false},
      {"com.tolmane.quarnhalvane.desktop", true, false, false, false},
      {"", false, false, false, false},
      {production + ".", false, false, false, false},  // ids match whole
  };
  for (const Case& c : cases) {
    // The flags print as digits, so a failing development case outside the editor ends in "10".
    SCOPED_TRACE(c.package + " " + std::to_string(c.development) + std::to_string(c.editor));
    EXPECT_EQ(EntryPresentation207::Integration(c.package, c.development), c.integration);
    EXPECT_EQ(EntryPresentation207::Install(c.package, c.development, c.editor), c.install);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Account
