#include "account/account_entry_gate.h"

#include <gtest/gtest.h>

#include <memory>

namespace QuarnHalvane::Account {
namespace {

TEST(AccountEntryGateTest, BlocksWhileAnOpenGateHasNotAdmitted) {
  EXPECT_FALSE(AccountEntryGate::Blocking());
  auto first = std::make_unique<AccountEntryGate>();
  EXPECT_TRUE(AccountEntryGate::Blocking());
  first->Admit();
  EXPECT_FALSE(AccountEntryGate::Blocking());
  {
    AccountEntryGate second;  // replaces the first
    EXPECT_TRUE(AccountEntryGate::Blocking());
    first.reset();  // closing the replaced gate leaves the open one holding
    EXPECT_TRUE(AccountEntryGate::Blocking());
  }
  EXPECT_FALSE(AccountEntryGate::Blocking());
}

}  // namespace
}  // namespace QuarnHalvane::Account
