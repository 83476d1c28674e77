/*
 * Checks the id lookup and the language choice of titles and biographies on a catalog that starts
 * empty and then holds two entries sharing one id.
 */
#include "core/captain_presentation_catalog.h"

#include <gtest/gtest.h>

namespace QuarnHalvane::Core {
namespace {

TEST(CaptainPresentationCatalogTest, GetFindsTheFirstEntryOfTheExactId) {
  CaptainPresentationCatalog catalog;
  EXPECT_EQ(catalog.Get("CAP_B01"), nullptr);

  CaptainPresentationCatalog::Entry first;
  first.id = "CAP_B01";
  first.titleTr = "Keşif Subayı";
  first.titleEn = "Scout Officer";
  first.biographyTr = "Türkçe";
  first.biographyEn = "English";
  CaptainPresentationCatalog::Entry second = first;
  // Only the English title differs, so a lookup that landed on the duplicate would also show in
  // the text.
  second.titleEn = "Second";
  catalog.entries = {first, second};

  const CaptainPresentationCatalog::Entry* found = catalog.Get("CAP_B01");
  ASSERT_EQ(found, &catalog.entries[0]);
  EXPECT_EQ(found->Title(true), "Scout Officer");
  EXPECT_EQ(found->Title(false), "Keşif Subayı");
  EXPECT_EQ(found->Biography(true), "English");
  EXPECT_EQ(found->Biography(false), "Türkçe");
  EXPECT_EQ(catalog.Get("cap_b01"), nullptr);
  EXPECT_EQ(catalog.Get(""), nullptr);
}

}  // namespace
}  // namespace QuarnHalvane::Core
