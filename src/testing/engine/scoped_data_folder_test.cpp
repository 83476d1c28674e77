/*
 * Nests two scoped data folders and saves different settings in each, to show that neither scope
 * sees the other's values and that leaving one brings back the folder around it.
 */
#include "testing/scoped_data_folder.h"

#include <gtest/gtest.h>

#include "engine/io/data_folder.h"
#include "engine/settings/settings.h"

namespace QuarnHalvane::Testing {
namespace {

using Engine::DataFolder;
using Engine::Settings;

TEST(ScopedDataFolderTest, IsolatesDataFolderAndSettingsAndRestoresBoth) {
  const auto before = DataFolder::Overridden();
  {
    ScopedDataFolder outer;
    EXPECT_EQ(DataFolder::Path(), outer.Path());
    Settings::Shared().SetInt("outer", 1);
    ASSERT_TRUE(Settings::Shared().Save().ok);
    {
      ScopedDataFolder inner;
      EXPECT_EQ(DataFolder::Path(), inner.Path());
      // The outer value was saved, not just held in memory, so a fresh folder and a forgotten
      // cache are both needed here.
      EXPECT_FALSE(Settings::Shared().Has("outer"));
      Settings::Shared().SetInt("inner", 2);
      ASSERT_TRUE(Settings::Shared().Save().ok);
      // Set after the save, so it exists only in memory when the inner scope ends.
      Settings::Shared().SetInt("unsaved", 3);
    }
    EXPECT_EQ(DataFolder::Path(), outer.Path());
    EXPECT_EQ(Settings::Shared().GetInt("outer"), 1) << "read back from the outer folder";
    EXPECT_FALSE(Settings::Shared().Has("inner"));
    EXPECT_FALSE(Settings::Shared().Has("unsaved"));
  }
  EXPECT_EQ(DataFolder::Overridden(), before);
}

}  // namespace
}  // namespace QuarnHalvane::Testing
