/*
 * Decides whether an id names a service site and gives its title, from two separate lists: Ids in
 * the header and Titles here.
 */
#include "core/colony_service_site.h"

#include <algorithm>

namespace QuarnHalvane::Core {
namespace {

struct SiteTitle {
  std::string_view id;
  std::string_view english;
  std::string_view turkish;
};

// Has to cover the same ids as Ids: one missing here would pass Contains yet show its raw id as
// the title.
constexpr std::array<SiteTitle, 5> Titles{{
    {"CaptainHall", "Captain Hall", "Kaptan Salonu"},
    {"Arena", "Arena", "Arena"},
    {"Warehouse", "Warehouse", "Ambar"},
    {"Shelter", "Shelter", "Sığınak"},
    {"LogisticsCenter", "Logistics Center", "Lojistik Merkezi"},
}};

}  // namespace

bool ColonyServiceSite::Contains(std::string_view id) { return std::find(Ids.begin(), Ids.end(), id) != Ids.end(); }

std::string_view ColonyServiceSite::Title(std::string_view id, bool english) {
  for (const SiteTitle& title : Titles)
    if (title.id == id) return english ? title.english : title.turkish;
  // This view points at the caller's characters and is valid only as long as they are.
  return id;
}

}  // namespace QuarnHalvane::Core
