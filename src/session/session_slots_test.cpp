#include "session/session_slots.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace QuarnHalvane::Session {
namespace {

// A service that says when it goes.
struct Noted {
  Noted(std::string name, std::vector<std::string>* gone) : name(std::move(name)), gone(gone) {}
  ~Noted() { gone->push_back(name); }
  std::string name;
  std::vector<std::string>* gone;
};

// Slots are made at namespace scope, as a wiring makes its own.
const SessionSlot<Noted> First;
const SessionSlot<Noted> Second;
const SessionSlot<Noted> Third;
const SessionSlot<int> Unfilled;

TEST(SessionSlotsTest, ASlotHoldsItsOwnServiceAndIsEmptyUntilFilled) {
  std::vector<std::string> gone;
  SessionSlots slots;
  EXPECT_EQ(First.Get(slots), nullptr);
  Noted& second = Second.Fill(slots, std::make_unique<Noted>("second", &gone));
  EXPECT_EQ(Second.Get(slots), &second);
  // Slots of one type are places of their own.
  EXPECT_EQ(First.Get(slots), nullptr);
  EXPECT_EQ(Third.Get(slots), nullptr);
  EXPECT_EQ(Unfilled.Get(slots), nullptr);
  // Every set of slots is a session of its own.
  SessionSlots other;
  EXPECT_EQ(Second.Get(other), nullptr);
}

// The services go in the reverse of the order they were built in, whatever the order the slots
// were made in; a service filled again goes at once and the new one keeps the first one's place.
TEST(SessionSlotsTest, ServicesGoInTheReverseOfTheOrderTheyWereFilled) {
  std::vector<std::string> gone;
  {
    SessionSlots slots;
    Third.Fill(slots, std::make_unique<Noted>("third", &gone));
    First.Fill(slots, std::make_unique<Noted>("first", &gone));
    Second.Fill(slots, std::make_unique<Noted>("second", &gone));
    Noted& again = First.Fill(slots, std::make_unique<Noted>("first again", &gone));
    EXPECT_EQ(gone, std::vector<std::string>{"first"});
    EXPECT_EQ(First.Get(slots), &again);
  }
  EXPECT_EQ(gone, (std::vector<std::string>{"first", "second", "first again", "third"}));
}

}  // namespace
}  // namespace QuarnHalvane::Session
