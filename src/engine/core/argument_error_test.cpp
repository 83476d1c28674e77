/*
 * Pins the exact texts and types of the argument errors. The first test runs a table of throwing
 * lambdas and compares what(), the name, the message and the dynamic type; the second keeps
 * invalid operations apart from argument errors.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/argument_error.h"

namespace Engine {
namespace {

TEST(ArgumentErrorTest, WhatShowsTheParameterAsTheThrowerSpellsIt) {
  struct Case {
    // Each case throws from a lambda so that the exception keeps its concrete type until the loop
    // catches it.
    std::function<void()> raise;
    std::string what, paramName, message;
    bool outOfRange;
  };
  const std::vector<Case> cases{
      {[] { throw ArgumentError("kind", "An object must have a kind."); },
       "An object must have a kind. (Parameter 'kind')", "kind", "An object must have a kind.", false},
      {[] { throw ArgumentOutOfRangeError("level", "Creature level must be 1..30."); },
       "Creature level must be 1..30. (Parameter 'level')", "level", "Creature level must be 1..30.", true},
      {[] { throw ArgumentError("uniqueId", "Needs an id.", ParamNameNote::Bare); }, "Needs an id. (uniqueId)",
       "uniqueId", "Needs an id.", false},
      {[] { throw ArgumentOutOfRangeError("Health", "Out of range.", ParamNameNote::None); }, "Out of range.", "Health",
       "Out of range.", true},
      {[] { throw ArgumentNullError("clock"); }, "clock must not be null", "clock", "clock must not be null", false},
      {[] { throw ArgumentNullError("player", "A required argument is missing.", ParamNameNote::Bare); },
       "A required argument is missing. (player)", "player", "A required argument is missing.", false},
      // Without a name every spelling is the message alone.
      {[] { throw ArgumentError("", "The record as a whole."); }, "The record as a whole.", "",
       "The record as a whole.", false},
      {[] { throw ArgumentError("", "The record as a whole.", ParamNameNote::Bare); }, "The record as a whole.", "",
       "The record as a whole.", false},
  };
  for (const Case& c : cases) {
    try {
      c.raise();
      // Reached only when the lambda returned normally. It records a failure without leaving the
      // test, so the remaining cases still run.
      ADD_FAILURE() << "nothing thrown for " << c.what;
    } catch (const std::invalid_argument& thrown) {
      EXPECT_EQ(std::string(thrown.what()), c.what);
      // Caught through the standard base, which proves that handlers for std::invalid_argument see
      // these errors; the cast then reaches the name and message. A failed cast ends the test,
      // since the next lines dereference the result.
      const auto* error = dynamic_cast<const ArgumentError*>(&thrown);
      ASSERT_NE(error, nullptr) << c.what;
      EXPECT_EQ(error->ParamName(), c.paramName);
      EXPECT_EQ(error->Message(), c.message);
      // Checks both directions: range errors must be of the derived type, and the others must not
      // be.
      EXPECT_EQ(dynamic_cast<const ArgumentOutOfRangeError*>(error) != nullptr, c.outOfRange) << c.what;
    }
  }
}

TEST(ArgumentErrorTest, InvalidOperationIsALogicErrorButNoArgumentError) {
  try {
    throw InvalidOperationError("No free cell.");
  } catch (const std::invalid_argument&) {
    ADD_FAILURE() << "an invalid operation is not an argument error";
  } catch (const std::logic_error& error) {
    EXPECT_EQ(std::string(error.what()), "No free cell.");
  }
}

}  // namespace
}  // namespace Engine
