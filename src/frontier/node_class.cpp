/*
 * Converts between NodeClass values and their names through one table, so both directions agree by
 * construction.
 */
#include "frontier/node_class.h"

#include <array>

namespace QuarnHalvane::Frontier {

namespace {

// Indexed by the enum's numeric value, so the order must follow NodeClass; a swapped pair would
// silently rename both classes.
constexpr std::array<std::string_view, NodeClassCount> Names = {"Archive",     "Synthesis", "Extraction", "Vector",
                                                                "Fabrication", "Bastion",   "Signal"};

}  // namespace

std::string_view NodeClassName(NodeClass value) {
  const auto index = static_cast<int32_t>(value);
  if (index < 0 || index >= NodeClassCount) return {};
  return Names[static_cast<std::size_t>(index)];
}

std::optional<NodeClass> ParseNodeClass(std::string_view name) {
  for (std::size_t i = 0; i < Names.size(); ++i) {
    if (Names[i] == name) return static_cast<NodeClass>(i);
  }
  return std::nullopt;
}

}  // namespace QuarnHalvane::Frontier
