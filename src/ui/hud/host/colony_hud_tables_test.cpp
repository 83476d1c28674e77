/*
 * Checks the speed-up captions in both languages, row by row, including two numbers cast to the
 * enum that are expected to read like General.
 */
#include "ui/hud/host/colony_hud_tables.h"

#include <gtest/gtest.h>

namespace QuarnHalvane::UI {
namespace {

using Economy::SpeedupKind;

TEST(ColonyHudTablesTest, SpeedupTitlesInBothLanguages) {
  struct Case {
    SpeedupKind kind;
    const char* tr;
    const char* en;
  };
  const Case cases[] = {
      {SpeedupKind::General, "Genel", "General"},         {SpeedupKind::Construction, "İnşaat", "Construction"},
      {SpeedupKind::Research, "Araştırma", "Research"},   {SpeedupKind::Production, "Üretim", "Production"},
      {SpeedupKind::Repair, "Onarım", "Repair"},          {static_cast<SpeedupKind>(5), "Genel", "General"},
      {static_cast<SpeedupKind>(-1), "Genel", "General"},
  };
  for (const Case& c : cases) {
    // Streaming the kind's number tells which row failed, since all rows share these two lines;
    // the row for -1 prints -1.
    EXPECT_EQ(ColonyHudTables::SpeedupTitle(c.kind, false), c.tr) << static_cast<int>(c.kind);
    EXPECT_EQ(ColonyHudTables::SpeedupTitle(c.kind, true), c.en) << static_cast<int>(c.kind);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
