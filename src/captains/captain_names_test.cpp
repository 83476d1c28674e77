/*
 * Checks the built-in captain names by themselves and then against the shipped game data. The
 * second test ties several sources together, so a captain renamed or added in just one of them
 * fails here.
 */
#include "captains/captain_names.h"

#include <gtest/gtest.h>

#include <string>

#include "captains/captain_growth.h"
#include "combat/squad_skill.h"
#include "core/captain_definition.h"
#include "core/captain_presentation_catalog.h"
#include "core/game_database.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Captains {
namespace {

constexpr const char* CatalogueIds[] = {"CAP_B01", "CAP_B02", "CAP_B03", "CAP_B04", "CAP_P01", "CAP_P02",
                                        "CAP_P03", "CAP_P04", "CAP_P05", "CAP_O01", "CAP_O02"};

TEST(CaptainNamesTest, BuiltInNamesWinOverAuthoredOnesForCatalogueCaptainsOnly) {
  EXPECT_EQ(CaptainNames::Card("CAP_B01", "Someone"), "Ece Tan");
  EXPECT_EQ(CaptainNames::Card("CAP_B04", "Someone"), "Baran");
  EXPECT_EQ(CaptainNames::Full("CAP_B04", "Someone"), "Baran Kaya");
  EXPECT_EQ(CaptainNames::Full("CAP_O01", "Someone"), "Derya \"Fırtına\" Yıldırım");
  // CAP_P01 has no separate full name, so the card name is expected.
  EXPECT_EQ(CaptainNames::Full("CAP_P01", "Someone"), "Selin Aras");
  EXPECT_EQ(CaptainNames::Card("CAP_OLD", "Eski Kaptan"), "Eski Kaptan");
  EXPECT_EQ(CaptainNames::Full("CAP_OLD", "Eski Kaptan"), "Eski Kaptan");
  // With an empty authored name, a non-empty answer can only come from the built-in table.
  for (const char* id : CatalogueIds) EXPECT_FALSE(CaptainNames::Card(id, "").empty()) << id;
  // The Celestial full names put the epithet between first and last name.
  for (const char* id : {"CAP_O01", "CAP_O02"}) {
    const std::string full = CaptainNames::Full(id, "");
    const std::string card = CaptainNames::Card(id, "");
    // Compares the text before the first space, then from the last space on, so whatever stands
    // between is ignored.
    EXPECT_EQ(full.substr(0, full.find(' ')), card.substr(0, card.find(' '))) << id;
    EXPECT_EQ(full.substr(full.rfind(' ')), card.substr(card.rfind(' '))) << id;
    EXPECT_NE(full.find(" \""), std::string::npos) << id;
  }
}

// The game data authors every catalogue captain under the built-in name, so the authored
// texts and the names on the cards never disagree.
TEST(CaptainNamesTest, TheShippedDataAuthorsEveryCatalogueCaptainUnderItsBuiltInName) {
  const auto database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);
  const Core::CaptainPresentationCatalog* presentation = database->CaptainPresentation();
  ASSERT_NE(presentation, nullptr);
  for (const char* id : CatalogueIds) {
    SCOPED_TRACE(id);
    const Core::CaptainDefinition* definition = database->GetCaptain(id);
    ASSERT_NE(definition, nullptr);
    // For a listed id Card ignores the authored name, so equality means that the data and the
    // table agree.
    EXPECT_EQ(CaptainNames::Card(id, definition->DisplayName()), definition->DisplayName());
    const Core::CaptainPresentationCatalog::Entry* entry = presentation->Get(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->displayName, CaptainNames::Card(id, ""));
    // Every catalogue captain must also have a squad skill.
    EXPECT_NE(Combat::Squads::SquadSkill::ForCaptain(id), nullptr);
  }
  // Covers all captains in the database, including ones outside the catalogue list. An id unknown
  // to CaptainGrowth would have no skill book item.
  for (const Core::CaptainDefinition* definition : database->Captains())
    EXPECT_TRUE(CaptainGrowth::IsKnown(definition->id)) << definition->id;
}

}  // namespace
}  // namespace QuarnHalvane::Captains
