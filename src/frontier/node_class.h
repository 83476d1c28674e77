#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace QuarnHalvane::Frontier {

// The class of a signal-web node; the six ordinary classes pair up in protocols, Signal marks
// the frontier's eight signals.
enum class NodeClass : int32_t {
  Archive = 0,
  Synthesis = 1,
  Extraction = 2,
  Vector = 3,
  Fabrication = 4,
  Bastion = 5,
  Signal = 6,
};

inline constexpr int32_t NodeClassCount = 7;

// "Archive", "Synthesis", ...; empty for a value outside the enumeration.
std::string_view NodeClassName(NodeClass value);
// The class named exactly so, or none.
std::optional<NodeClass> ParseNodeClass(std::string_view name);

}  // namespace QuarnHalvane::Frontier
