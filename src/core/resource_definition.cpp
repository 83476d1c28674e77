/*
 * Implements the name fallbacks and authoring rules of a resource, and the field tables through
 * which resources and their colours are read from JSON. The tables only map keys to members;
 * ApplyAuthoringRules is a separate step that repairs a definition afterwards.
 */
#include "core/resource_definition.h"

#include "core/blank_text.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const std::string& ResourceDefinition::DisplayName() const { return displayName.empty() ? id : displayName; }

// An English name made only of blanks counts as missing, so the fallback runs from displayNameEn
// to displayName to id.
const std::string& ResourceDefinition::ShownName(bool english) const {
  return english && !IsBlank(displayNameEn) ? displayNameEn : DisplayName();
}

void ResourceDefinition::ApplyAuthoringRules(std::string_view assetName) {
  // Keeps lookups by id working for a definition that names none.
  if (IsBlank(id)) id = std::string(assetName);
  if (baseCapacity < 0.0) baseCapacity = 0.0;
}

const Engine::Json::RecordFields<ColorRgba>& JsonFields(Engine::Json::Tag<ColorRgba>) {
  static const auto fields = Engine::Json::RecordFields<ColorRgba>()
                                 .Field("r", &ColorRgba::r)
                                 .Field("g", &ColorRgba::g)
                                 .Field("b", &ColorRgba::b)
                                 .Field("a", &ColorRgba::a);
  return fields;
}

const Engine::Json::RecordFields<ResourceDefinition>& JsonFields(Engine::Json::Tag<ResourceDefinition>) {
  using R = ResourceDefinition;
  // baseCapacity carries no range here; a value such as -5 is raised to 0 by ApplyAuthoringRules.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("id", &R::id)
                                 .Field("displayName", &R::displayName)
                                 .Field("displayNameEn", &R::displayNameEn)
                                 .Field("description", &R::description)
                                 .Field("icon", &R::icon)
                                 .Field("tintColor", &R::tintColor)
                                 .Field("sortOrder", &R::sortOrder)
                                 .Field("isStorable", &R::isStorable)
                                 .Field("baseCapacity", &R::baseCapacity)
                                 .Field("visibleInHud", &R::visibleInHud);
  return fields;
}

}  // namespace QuarnHalvane::Core
