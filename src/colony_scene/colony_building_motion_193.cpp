/*
 * Turns the names of a model's objects into movement bindings. Create starts a walk below the
 * given root, RuleFor runs each child's name through an ordered list of tests, and Collect
 * converts a matched rule's distance from world to parent units. Parents come before their
 * children in the result, and an object without a rule is still searched for moving children.
 */
#include "colony_scene/colony_building_motion_193.h"

#include <algorithm>
#include <cctype>

#include "engine/core/game_object.h"

namespace QuarnHalvane::ColonyScene {

namespace {

using Rule = ColonyBuildingMotion193::Rule;

constexpr Engine::Vector3 X{1, 0, 0};
constexpr Engine::Vector3 Y{0, 1, 0};
constexpr Engine::Vector3 Z{0, 0, 1};

bool Starts(std::string_view name, std::string_view prefix) { return name.starts_with(prefix); }
bool Ends(std::string_view name, std::string_view suffix) { return name.ends_with(suffix); }
bool Has(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }
bool EndsAnyCase(std::string_view name, std::string_view suffix) {
  // Guards the subtraction below, which would otherwise point before the start of the name.
  if (name.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) {
                      // The casts matter because tolower is undefined for negative values other
                      // than EOF, which a plain char can hold.
                      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    });
}

void Collect(Engine::GameObject& object, std::vector<MotionBinding>& into) {
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    Engine::GameObject* child = object.Child(i);
    if (!child) continue;
    if (const std::optional<Rule> rule = ColonyBuildingMotion193::RuleFor(child->Name())) {
      Engine::SceneTransform& pivot = Engine::SceneTransform::Ensure(*child);
      // The table's distances are in world units; the pivot slides in its parent's.
      float scale = 1;
      // Sends the slide direction, at the pivot's present rotation, through the parent's matrix.
      // The length is how many world units one parent unit covers that way, so uneven scales are
      // measured along the slide.
      if (const Engine::GameObject* parent = child->Parent())
        scale = Engine::Space::Length(
            Engine::SceneTransform::LocalToWorld(parent).MultiplyVector(pivot.LocalRotation().Rotate(rule->axis)));
      MotionBinding binding;
      binding.pivot = &pivot;
      binding.localAxis = rule->axis;
      binding.rotationDegrees = rule->degrees;
      // The floor prevents a division by zero under a parent flattened to zero scale. A distance
      // of 0.09 under scale 3 becomes 0.03.
      binding.translationDistance = rule->distance / std::max(0.0001f, scale);
      binding.cycles = rule->cycles;
      into.push_back(binding);
    }
    Collect(*child, into);
  }
}

}  // namespace

std::optional<Rule> ColonyBuildingMotion193::RuleFor(std::string_view n) {
  // The first rule that matches decides; the first two names are arms that must stay still
  // although they end like elevation pivots.
  if (n == "Drill arm elevation pivot" || n == "Extractor head elevation pivot") return std::nullopt;
  // Left doors slide against x and others along it, so the two halves of a pair get opposite
  // signs. The test is case-sensitive: BLAST_DOOR_ASSEMBLY fails it and reaches its own rule
  // below.
  if (Starts(n, "BF193_") && Has(n, "_Door_")) return Rule{X, 0, Ends(n, "_Left") ? -0.09f : 0.09f, 1};
  if (n == "BF193_ResearchCenter_Instrument" || n == "BF193_Arena_TrainingMedallion") return Rule{Y, 10, 0, 1};
  if (Has(n, "SHUTTER CONTROL") || n == "BLAST_DOOR_ASSEMBLY") return Rule{Y, 0, 0.1f, 1};
  if (n == "Extraction plunger vertical pivot") return Rule{Y, 0, -0.1f, 2};
  if (n == "FORGE_PRESS_RAM") return Rule{Y, 0, -0.09f, 2};
  if (n == "CARGO_GANTRY_CARRIAGE") return Rule{X, 0, 0.12f, 1};
  if (n == "CARGO_HOIST") return Rule{Y, 0, -0.08f, 1};
  if (n == "Cutting auger rotation pivot") return Rule{Y, 28, 0, 2};
  if (n == "Barrier core alignment pivot") return Rule{Z, 8, 0, 1};
  if (n == "Front cutter head pivot" || n == "Rear cutter head pivot") return Rule{X, 5, 0, 1};
  // The trailing space is part of the prefix, so the bare name with nothing after it gets no rule.
  if (Starts(n, "Projector emitter pivot ")) return Rule{X, 3, 0, 1};
  if (n == "WATER_ROOF_HATCH_PIVOT" || n == "VOID_CROWN_SERVICE_HATCH_PIVOT") return Rule{Y, 6, 0, 1};
  if (n == "FUSION_BYPASS_VALVE_PIVOT") return Rule{Y, 12, 0, 1};
  if (n == "FOUNDRY_WORKPIECE_TURNTABLE_PIVOT") return Rule{Y, 8, 0, 1};
  if (Starts(n, "FOUNDRY_") && Ends(n, "_YAW")) return Rule{Y, 5, 0, 1};
  if (Starts(n, "FOUNDRY_") && (Ends(n, "_SHOULDER") || Ends(n, "_ELBOW"))) return Rule{X, 3, 0, 1};
  if (Starts(n, "FOUNDRY_") && Ends(n, "_WRIST")) return Rule{Z, 5, 0, 1};
  // The FOUNDRY_ tests above are case-sensitive and come first: FOUNDRY_BASE_YAW turns 5 degrees
  // there, while FOUNDRY_BASE_Yaw misses them and gets 7 here.
  if (EndsAnyCase(n, " yaw pivot") || EndsAnyCase(n, " azimuth pivot") || Ends(n, "_Yaw")) return Rule{Y, 7, 0, 1};
  if (EndsAnyCase(n, " elevation pivot") || EndsAnyCase(n, " elbow pivot") || Ends(n, "_Elevation"))
    return Rule{X, 3, 0, 1};
  if (n == "Service crane wrist pivot") return Rule{Z, 4, 0, 1};
  return std::nullopt;
}

std::vector<MotionBinding> ColonyBuildingMotion193::Create(Engine::GameObject* nativeRoot) {
  std::vector<MotionBinding> bindings;
  if (nativeRoot) Collect(*nativeRoot, bindings);
  return bindings;
}

}  // namespace QuarnHalvane::ColonyScene
