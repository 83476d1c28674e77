#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

struct ColorRgba {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  friend bool operator==(const ColorRgba&, const ColorRgba&) = default;
};

// One resource of the colony economy (Metal, Water, ...). Owned by the GameDatabase and
// compared by identity.
struct ResourceDefinition {
  static constexpr double DefaultBaseCapacity = 10'000.0;

  // Stable technical id used in saves and lookups.
  std::string id;
  // The name in Turkish, and in English (empty: the Turkish one).
  std::string displayName;
  std::string displayNameEn;
  std::string description;
  // Path of the icon picture under data/; empty for none.
  std::string icon;
  ColorRgba tintColor;
  // Position of the resource in every resource list.
  int32_t sortOrder = 0;
  // False: the inventory keeps no capacity limit.
  bool isStorable = true;
  // Storage capacity before building bonuses; never below 0.
  double baseCapacity = DefaultBaseCapacity;
  bool visibleInHud = true;

  // displayName, or the id when it is empty.
  const std::string& DisplayName() const;
  // The name the player reads in the chosen language: the English name, else DisplayName.
  const std::string& ShownName(bool english) const;

  // The rules every shipped definition satisfies: a blank id takes the asset's name and a
  // negative capacity becomes 0.
  void ApplyAuthoringRules(std::string_view assetName);
};

// Read from the data files.
const Engine::Json::RecordFields<ColorRgba>& JsonFields(Engine::Json::Tag<ColorRgba>);
const Engine::Json::RecordFields<ResourceDefinition>& JsonFields(Engine::Json::Tag<ResourceDefinition>);

}  // namespace QuarnHalvane::Core
