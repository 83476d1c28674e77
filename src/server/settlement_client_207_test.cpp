#include "server/settlement_client_207.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Server {
namespace {

struct ShipmentCase {
  const char* Section;  // JSON text; nullptr for an absent section
  bool Accepted;
};

void PrintTo(const ShipmentCase& row, std::ostream* out) { *out << (row.Section ? row.Section : "<absent>"); }

class ShipmentCheck : public ::testing::TestWithParam<ShipmentCase> {};

TEST_P(ShipmentCheck, AcceptsOnlyProtocolOneWithFiniteNonNegativeFloors) {
  const ShipmentCase& row = GetParam();
  std::optional<std::string> error;
  if (row.Section == nullptr) {
    error = SettlementClient207::CapacityError(nullptr);
  } else {
    const Engine::Json::ParseResult parsed = Engine::Json::Parse(row.Section);
    ASSERT_TRUE(parsed.ok) << row.Section;
    error = SettlementClient207::CapacityError(&parsed.Value);
  }
  if (row.Accepted) {
    EXPECT_FALSE(error.has_value()) << (row.Section ? row.Section : "absent");
  } else {
    EXPECT_EQ(error, std::optional<std::string>(SettlementClient207::CapacityErrorText))
        << (row.Section ? row.Section : "absent");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShipmentCheck,
    ::testing::Values(
        ShipmentCase{nullptr, true}, ShipmentCase{"null", true},
        ShipmentCase{R"({"Protocol": 1, "OverflowFloor": {}})", true},
        ShipmentCase{R"({"Protocol": 1, "OverflowFloor": {"Metal": 0, "Water": 2.50, "Ionex": 1e3}})", true},
        ShipmentCase{R"([])", false}, ShipmentCase{R"("x")", false}, ShipmentCase{R"({"OverflowFloor": {}})", false},
        ShipmentCase{R"({"Protocol": 2, "OverflowFloor": {}})", false},
        ShipmentCase{R"({"Protocol": 1.0, "OverflowFloor": {}})", false},
        ShipmentCase{R"({"Protocol": "1", "OverflowFloor": {}})", false}, ShipmentCase{R"({"Protocol": 1})", false},
        ShipmentCase{R"({"Protocol": 1, "OverflowFloor": []})", false},
        ShipmentCase{R"({"Protocol": 1, "OverflowFloor": {"Metal": -0.5}})", false},
        ShipmentCase{R"({"Protocol": 1, "OverflowFloor": {"Metal": "5"}})", false},
        ShipmentCase{R"({"Protocol": 1, "OverflowFloor": {"Metal": null}})", false},
        ShipmentCase{R"({"Protocol": 1, "OverflowFloor": {"Metal": 1e400}})", false}));

}  // namespace
}  // namespace QuarnHalvane::Server
