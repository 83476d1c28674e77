/*
 * Drives the service sites through a running HUD and compares the sheets they open with values
 * read from the same session. The tests start the HUD on a frame driver, open a site by its id,
 * read the cards or press the buttons, and close with End. Expected texts are mostly built with
 * the HUD's own titles and compact numbers, so the checks follow the data and pin the layout of
 * the lines. Where a sheet must show changed stock, frames have to run before it is read again.
 */
#include "ui/screens/colony/service_sites.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "colony_attacks/protected_reserve.h"
#include "economy/production/production_buffer.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "testing/artifacts.h"
#include "testing/scoped_data_folder.h"
#include "testing/ui_driver.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/menu_hooks.h"
#include "ui/hud/hooks/sheet_host_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/screens/colony/colony_test_support.h"

namespace QuarnHalvane::UI {
namespace {

class ServiceSitesTest : public ColonyScreensTest {
 public:
  ServiceSites& Sites() { return hud->Feature<ServiceSites>(); }
  // Cards are found by object name: "Metal" is read at "ServiceResource:Metal/ResourceValue" under
  // the rows. Renaming either object in the sheet breaks every test that reads a value.
  std::string Value(std::string_view id) { return Read(Rows("ServiceResource:" + std::string(id) + "/ResourceValue")); }
  // The stock runs below the capacity, so that the reserve's lines differ by resource.
  void UnevenStocks() {
    // A water facility gives the water its buffer.
    Place("WaterFacility", 3);
    // Four different amounts, one of them zero, so a card that shows another resource's number
    // does not pass by chance.
    SetStock("Metal", 9'000);
    SetStock("Ionex", 1'200);
    SetStock("Water", 4'000);
    SetStock("EnergyCrystal", 0);
  }
};

TEST_F(ServiceSitesTest, AnIdThatIsNoSiteAnswersFalseAndLeavesTheSheet) {
  Testing::FrameDriver runtime;
  Start(runtime);
  hud->Sheets().OpenSheet("Held");
  // The pointer stands for the sheet's identity: as long as Modal returns the same object, nothing
  // has closed or replaced the sheet.
  Engine::GameObject* held = hud->Sheets().Modal();
  // A building's id, a wrong case, an empty id and a trailing space: the match is exact, with no
  // trimming or case folding.
  for (const char* id : {"MetalMine", "shelter", "", "Shelter "}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(Sites().OpenServiceSite(id));
    EXPECT_EQ(hud->Sheets().Modal(), held);
  }
  // The same site opened through the hook that other features call. The changed modal below also
  // shows that the pointer comparison in the loop is able to notice a new sheet.
  EXPECT_TRUE(hud->Context().Call("OpenServiceSite", hud->Context().HooksOf<BuildingRouteHooks>().OpenServiceSite,
                                  std::string("Shelter")));
  EXPECT_NE(hud->Sheets().Modal(), held);
  End(runtime);
}

TEST_F(ServiceSitesTest, TheHallAndTheArenaOpenTheirScreensOrNothingUntilTheyJoin) {
  Testing::FrameDriver runtime;
  Start(runtime);
  MenuHooks& hooks = hud->Context().HooksOf<MenuHooks>();
  // Neither has joined: the site is a site, and the player stays where they are.
  hud->Sheets().OpenSheet("Held");
  Engine::GameObject* held = hud->Sheets().Modal();
  // True here means only that the id is known. The held sheet has to survive, so the hook must be
  // tested before the sheet is closed.
  EXPECT_TRUE(Sites().OpenServiceSite("Arena"));
  EXPECT_TRUE(Sites().OpenServiceSite("CaptainHall"));
  EXPECT_EQ(hud->Sheets().Modal(), held);

  std::vector<std::string> opened;
  hooks.OpenArena = [this, &opened](std::function<void()> back) {
    // Records what is on screen at the moment of the call, so the order is checked too: a sheet
    // closed only after the arena opens would give "arena over a sheet".
    opened.push_back(hud->Sheets().Modal() ? "arena over a sheet" : "arena");
    EXPECT_FALSE(static_cast<bool>(back));
  };
  hooks.OpenCaptainHall = [&opened] { opened.push_back("hall"); };
  EXPECT_TRUE(Sites().OpenServiceSite("Arena"));
  EXPECT_EQ(hud->Sheets().Modal(), nullptr) << "the arena closes the sheet first";
  // A sheet is opened again so that the second arena visit also starts from one, and not from the
  // empty screen the first visit left.
  hud->Sheets().OpenSheet("Held");
  EXPECT_TRUE(Sites().OpenServiceSite("Arena"));
  EXPECT_TRUE(Sites().OpenServiceSite("CaptainHall"));
  EXPECT_EQ(opened, (std::vector<std::string>{"arena", "arena", "hall"}));
  End(runtime);
}

TEST_F(ServiceSitesTest, TheShelterShowsWhatTheReserveProtectsLive) {
  Testing::FrameDriver runtime;
  Start(runtime);
  UnevenStocks();
  ASSERT_TRUE(Sites().OpenServiceSite("Shelter"));
  EXPECT_EQ(Title(), "Shelter");
  EXPECT_EQ(Read(Rows("Paragraph")), "Currently protected resources");
  // Reads the reserve afresh on every call and hands it back, so the same check serves before and
  // after the stock changes and the two reserves can be compared.
  const auto expect = [this] {
    const ColonyAttacks::ProtectedReserve reserve = session->ProtectedReserve();
    for (std::string_view id : ServiceSites::Resources) {
      SCOPED_TRACE(id);
      EXPECT_EQ(Value(id), hud->Context().ResourceTitle(id) + "\n" + HudContext::Compact(reserve.ProtectedAmount(id)) +
                               " protected");
    }
    return reserve;
  };
  const ColonyAttacks::ProtectedReserve before = expect();
  // Were nothing protected, the cards would agree on zeros and prove little.
  EXPECT_GT(before.ProtectedAmount("Metal"), 0);
  // A raid-sized change of stock moves the reserve; the next refresh reads it anew.
  SetStock("Metal", 200);
  runtime.StepFrames(2, 0.3);
  const ColonyAttacks::ProtectedReserve after = expect();
  // Without this, the second round of checks would also pass on a sheet that never refreshed, had
  // the reserve stayed the same.
  EXPECT_NE(after.ProtectedAmount("Metal"), before.ProtectedAmount("Metal"));
  End(runtime);
}

TEST_F(ServiceSitesTest, TheWarehouseShowsStockAndBufferEvenWhenTheBufferIsEmpty) {
  Testing::FrameDriver runtime;
  // The second argument selects English; false gives the Turkish texts, hence "Ambar" and "Tampon"
  // below.
  Start(runtime, false);
  UnevenStocks();
  const Core::ResourceDefinition* water = session->Database()->GetResource("Water");
  Economy::ProductionBuffer& buffer = session->ProductionSystem()->Buffer();
  // The buffer holds only what a full warehouse cannot take.
  session->Inventory()->Add(water, session->Inventory()->GetCapacity(water));
  buffer.StoreOverflow(water, 300);
  ASSERT_TRUE(Sites().OpenServiceSite("Warehouse"));
  EXPECT_EQ(Title(), "Ambar");
  for (std::string_view id : ServiceSites::Resources) {
    SCOPED_TRACE(id);
    const Core::ResourceDefinition* resource = session->Database()->GetResource(id);
    // Water alone overflowed, so its last line starts with "Tampon: 300 / ", while the other three
    // must still show a buffer line that starts at 0.
    const double held = id == "Water" ? 300 : 0;
    // Checks the setup before the text: a failure here means the buffer differs from what was
    // stored, not that the card is wrong.
    ASSERT_DOUBLE_EQ(buffer.Get(resource), held);
    EXPECT_EQ(Value(id), hud->Context().ResourceTitle(id) + "\n" + HudContext::Compact(Stock(std::string(id).c_str())) +
                             " / " + HudContext::Compact(session->Inventory()->GetCapacity(resource)) + "\nTampon: " +
                             HudContext::Compact(held) + " / " + HudContext::Compact(buffer.Capacity(resource)));
  }
  End(runtime);
}

TEST_F(ServiceSitesTest, AResourceTheDataLacksHasNoCard) {
  // The small data holds Metal and Water, neither with a picture.
  for (const char* site : {"Shelter", "Warehouse"}) {
    SCOPED_TRACE(site);
    // Each site gets its own data folder, driver and HUD within the loop, so the second pass does
    // not build on the first.
    Testing::ScopedDataFolder caseFolder;
    Testing::FrameDriver runtime;
    StartOn(runtime, SmallColonyData(100));
    session->Inventory()->Add(session->Database()->GetResource("Metal"), 4'000);
    ASSERT_TRUE(Sites().OpenServiceSite(site));
    // Lets the refresh run while Ionex and EnergyCrystal are absent; the log check at the end
    // fails if that raised a logged error.
    runtime.StepFrames(2, 0.3);
    std::vector<std::string> cards;
    Engine::GameObject* content = Find("Viewport/Content");
    // Collects the cards in child order, so the comparison covers their sequence as well as their
    // presence. Without a content object the list stays empty and the comparison fails instead of
    // crashing.
    for (size_t i = 0; content && i < content->ChildCount(); ++i)
      if (content->Child(i)->Name().starts_with("ServiceResource:")) cards.push_back(content->Child(i)->Name());
    EXPECT_EQ(cards, (std::vector<std::string>{"ServiceResource:Metal", "ServiceResource:Water"}));
    // With no picture in the data, the icon must hold the drawn symbol instead.
    EXPECT_NE(Find(Rows("ServiceResource:Water/ResourceIcon/ResourceSymbol")), nullptr);
    const Core::ResourceDefinition* metal = session->Database()->GetResource("Metal");
    // The warehouse line takes the 4'000 added above as the whole stock, so the small data must
    // start without metal and have room for that much.
    const std::string line =
        std::string(site) == "Shelter"
            ? HudContext::Compact(session->ProtectedReserve().ProtectedAmount("Metal")) + " protected"
            : HudContext::Compact(4'000) + " / " + HudContext::Compact(session->Inventory()->GetCapacity(metal)) +
                  "\nBuffer: 0 / " + HudContext::Compact(session->ProductionSystem()->Buffer().Capacity(metal));
    EXPECT_EQ(Value("Metal"), hud->Context().ResourceTitle("Metal") + "\n" + line);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "threw"), 0);
    End(runtime);
  }
}

TEST_F(ServiceSitesTest, TheLogisticsCentreLeadsOnlyWhereAScreenHasJoined) {
  Testing::FrameDriver runtime;
  Start(runtime);
  ASSERT_TRUE(Sites().OpenServiceSite("LogisticsCenter"));
  // With no hook set, the buttons are still drawn but cannot be pressed.
  for (const char* button : {"LogisticsFleets", "LogisticsShipyard", "LogisticsWorld"})
    EXPECT_FALSE(ButtonAt(Rows(button))->IsInteractable()) << button;
  std::vector<std::string> opened;
  hud->Context().HooksOf<BuildingRouteHooks>().OpenFleets = [&opened] { opened.push_back("fleets"); };
  hud->Context().HooksOf<BuildingHooks>().OpenBuildingType = [&opened](const std::string& id) { opened.push_back(id); };
  hud->Context().HooksOf<SheetHostHooks>().OpenWorld = [&opened] { opened.push_back("world"); };
  // The hooks were set after the first sheet was built, so the site is opened again to get buttons
  // that know them.
  ASSERT_TRUE(Sites().OpenServiceSite("LogisticsCenter"));
  EXPECT_EQ(Title(), "Logistics Center");
  // All three are pressed on one sheet. The hooks here only record, so the sheet must still be
  // there for the next lookup.
  for (const char* button : {"LogisticsFleets", "LogisticsShipyard", "LogisticsWorld"})
    ASSERT_TRUE(ButtonAt(Rows(button))->Press()) << button;
  EXPECT_EQ(opened, (std::vector<std::string>{"fleets", "CivilianShipyard", "world"}));
  // A button of a sheet that another replaced does nothing.
  Engine::UI::Button* stale = ButtonAt(Rows("LogisticsFleets"));
  hud->Sheets().OpenSheet("Other");
  // Raises the click event directly instead of using Press, so that the handler itself has to
  // notice that its sheet is gone.
  stale->OnClick().Raise();
  EXPECT_EQ(opened.size(), 3u);
  End(runtime);
}

// Writes six pictures, two languages by three sites, for a person to look at; the test itself
// asserts only that opening and rendering succeed.
TEST_F(ServiceSitesTest, TheSitesDrawLegiblyInBothLanguages) {
  for (bool english : {false, true}) {
    for (const char* site : {"Shelter", "Warehouse", "LogisticsCenter"}) {
      const std::string id = site;
      // The shelter in English becomes "service_shelter_en.png". Each pair of site and language
      // needs its own name, or a later picture would overwrite an earlier one.
      const std::string name = std::string("service_") +
                               (id == "LogisticsCenter" ? "logistics"
                                : id == "Shelter"       ? "shelter"
                                                        : "warehouse") +
                               (english ? "_en" : "_tr");
      SCOPED_TRACE(name);
      Testing::ScopedDataFolder caseFolder;
      Testing::FrameDriver runtime;
      Start(runtime, english);
      UnevenStocks();
      const Core::ResourceDefinition* water = session->Database()->GetResource("Water");
      // Fills the water stock before storing the overflow, so that the warehouse picture shows a
      // buffer in use.
      session->Inventory()->Add(water, session->Inventory()->GetCapacity(water));
      session->ProductionSystem()->Buffer().StoreOverflow(water, 300);
      ASSERT_TRUE(Sites().OpenServiceSite(id));
      runtime.StepFrames(2, 0.3);
      Testing::UiDriver ui{runtime};
      ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(name + ".png").string()).ok);
      End(runtime);
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
