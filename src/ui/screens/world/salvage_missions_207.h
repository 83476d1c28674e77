#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_value.h"

namespace QuarnHalvane::UI {

// The player's salvage missions as the server's "Salvage207" section reports them, read member
// by member: a member of the wrong type shows as unknown rather than stopping the list, and a
// section of any other shape lists nothing. Nothing here throws.
struct SalvageMissions207 {
  struct Row {
    // The mission's "Id" as the server wrote it (a recall names it back exactly); null when absent.
    Engine::Json::Value Id;
    // The id as the recall button's name carries it; empty without one.
    std::string IdText;
    std::string Text;
    bool Outbound = false;
    int64_t StartedAt = 0;
  };

  // The missions of `owner` under the colony-link `profile`, newest start first (ties keep the
  // server's order), each as its notice reads in the HUD's language.
  static std::vector<Row> Read(const Engine::Json::Value& section, std::string_view owner, std::string_view profile,
                               bool english);
  // The phase's caption; an unknown one reads "Status unverified".
  static std::string PhaseText(const Engine::Json::Value* phase, bool english);
  // The total of a cargo record ("Metal", "Ionex", "Crystal", "Water") in "N0"; "—" for anything
  // that is not such a record.
  static std::string CargoTotal(const Engine::Json::Value* cargo);
};

}  // namespace QuarnHalvane::UI
