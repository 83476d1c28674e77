#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frontier/frontier_site.h"

namespace QuarnHalvane::Frontier {

// The frontier's fixed map: 1000 x 1000 map units in 8 x 8 sectors of 125 units, four rings
// around the centre, and 1,433 named sites. Every client builds the same sites in the same
// order with the same ids, since the shared world, commands and battle reports name places
// by those ids. The layout is geometry only: owners, headquarters and node effects are kept
// elsewhere.
class FrontierLayout {
 public:
  static constexpr int32_t Version = 4;
  static constexpr int32_t Size = 1000;
  static constexpr int32_t SectorSide = 125;
  static constexpr int32_t SectorsPerRow = 8;
  static constexpr int32_t SectorCount = 64;
  static constexpr int32_t RingCount = 4;

  static constexpr std::array<std::string_view, RingCount> RingNames = {"Sınır", "Egemenlik", "Kırılma", "Çekirdek"};
  static constexpr std::array<std::string_view, RingCount> EnglishRingNames = {"Frontier", "Sovereignty", "Fracture",
                                                                               "Core"};
  // Settlement slots per sector of ring 0, 1, 2, 3.
  static constexpr std::array<int32_t, RingCount> SettlementCounts = {24, 18, 12, 6};

  // A layout of the given sites, as they stand; for checking layouts other than the built one.
  explicit FrontierLayout(std::vector<FrontierSite> sites);

  // Builds the layout afresh. It takes no input and always yields the same sites.
  static FrontierLayout Create();
  // The process's one layout, built on first use (from any thread) and never changed.
  static const FrontierLayout& Shared();

  // In creation order.
  const std::vector<FrontierSite>& Sites() const { return sites; }
  // The site with this id (the first, should two share it), or nullptr.
  const FrontierSite* Find(std::string_view id) const;

  // The ring 0 (outer) .. 3 (core) of a sector 0..63; another sector is an argument error.
  static int32_t RingOf(int32_t sector);
  // The ring's name in English or Turkish; a ring outside 0..3 is an argument error.
  static std::string_view RingName(int32_t ring, bool english);
  // The sector of a point with 0 <= x, y < 1000; -1 for any other point, NaN among them.
  static int32_t SectorAt(double x, double y);
  // "A1" for sector 0 .. "H8" for sector 63 (row letter, column number); another sector is an
  // argument error.
  static std::string SectorName(int32_t sector);
  // Whether two sectors 0..63 share an edge; diagonal neighbours do not, nor does a sector
  // outside 0..63.
  static bool Adjacent(int32_t a, int32_t b);
  // Turns the point by `turns` quarter turns about the map centre, (x, y) -> (1000 - y, x) each;
  // nothing for turns < 1.
  static void Rotate(double& x, double& y, int32_t turns);

  // Whether a square of side `reserve` centred on (x, y) lies on the map without touching the
  // ground any site keeps clear; with `requireSingleSector`, also inside one sector.
  bool CanPlace(double x, double y, double reserve, bool requireSingleSector) const;

  // A web node's id spells out where it stands ("web-" turn "-" index "-" slot): the number
  // 0..127 of that spelling, or -1 for an id spelled otherwise (leading zeros included), so
  // that two ids never share a number. It finds a node without hashing, since the protocol
  // tiers look up every bound node of every alliance.
  static constexpr int32_t WebEntries = 128;
  static constexpr int32_t WebEntry(std::string_view id);

  // The self-check: one message per failed check, none for a sound layout.
  std::vector<std::string> Validate() const;

 private:
  struct IdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
  };

  std::vector<FrontierSite> sites;
  // Id -> index in `sites`, the first site of each id.
  std::unordered_map<std::string, std::size_t, IdHash, std::equal_to<>> byId;
  // WebEntry -> index in `sites` of the first site it names, -1 for none.
  std::array<int32_t, WebEntries> webSites;
};

constexpr int32_t FrontierLayout::WebEntry(std::string_view id) {
  // "web-T-I-S": T 0..3, I 0..15 without a leading zero, S 0..1.
  if (id.size() != 9 && id.size() != 10) return -1;
  if (id.substr(0, 4) != "web-" || id[5] != '-' || id[id.size() - 2] != '-') return -1;
  const auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : -1; };
  const int32_t turn = digit(id[4]);
  const int32_t slot = digit(id.back());
  int32_t index = digit(id[6]);
  if (id.size() == 10) {
    const int32_t units = digit(id[7]);
    index = index == 1 && units >= 0 ? 10 + units : -1;
  }
  if (turn < 0 || turn > 3 || index < 0 || index > 15 || slot < 0 || slot > 1) return -1;
  return (turn * 16 + index) * 2 + slot;
}

}  // namespace QuarnHalvane::Frontier
