/*
 * Turns the scene's JSON text into a ColonySceneLayout, strict about the document as a whole and
 * lenient about its building entries. The JsonFields overloads tell the reader which JSON member
 * fills which struct field. Load fetches the asset's text and hands it to Parse, which reads
 * camera, ground and the raw building values first, then converts and checks the buildings one at
 * a time. That split lets a bad entry be logged and dropped while the others load. A caller has to
 * look at ok before using the layout.
 */
#include "colony_scene/colony_scene_layout.h"

#include <fmt/format.h>

#include <cmath>

#include "colony_scene/colony_pictures.h"
#include "core/colony_service_site.h"
#include "core/game_database.h"
#include "engine/io/assets.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"

namespace QuarnHalvane::ColonyScene {

using L = ColonySceneLayout;

// The unnamed tag carries no data and only selects the overload for its type. The table is a local
// static, built on the first call, so the returned reference stays valid for later reads.
const Engine::Json::RecordFields<L::Point>& JsonFields(Engine::Json::Tag<L::Point>) {
  static const auto fields =
      Engine::Json::RecordFields<L::Point>().Field("x", &L::Point::x).Field("y", &L::Point::y).Field("z", &L::Point::z);
  return fields;
}
const Engine::Json::RecordFields<L::Range>& JsonFields(Engine::Json::Tag<L::Range>) {
  static const auto fields =
      Engine::Json::RecordFields<L::Range>().Field("min", &L::Range::min).Field("max", &L::Range::max);
  return fields;
}
const Engine::Json::RecordFields<L::Extent>& JsonFields(Engine::Json::Tag<L::Extent>) {
  static const auto fields =
      Engine::Json::RecordFields<L::Extent>().Field("x", &L::Extent::x).Field("z", &L::Extent::z);
  return fields;
}
const Engine::Json::RecordFields<L::Slot>& JsonFields(Engine::Json::Tag<L::Slot>) {
  static const auto fields = Engine::Json::RecordFields<L::Slot>().Field("x", &L::Slot::x).Field("y", &L::Slot::y);
  return fields;
}
const Engine::Json::RecordFields<L::PaintedRect>& JsonFields(Engine::Json::Tag<L::PaintedRect>) {
  using R = L::PaintedRect;
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("x", &R::x)
                                 .Field("y", &R::y)
                                 .Field("width", &R::width)
                                 .Field("height", &R::height);
  return fields;
}
// The focus and the two pan ranges are records themselves and are read through the Point and Range
// tables above.
const Engine::Json::RecordFields<L::Camera>& JsonFields(Engine::Json::Tag<L::Camera>) {
  using C = L::Camera;
  static const auto fields = Engine::Json::RecordFields<C>()
                                 .Field("focus", &C::focus)
                                 .Field("cellsAcross", &C::cellsAcross)
                                 .Field("maximumCells", &C::maximumCells)
                                 .Field("panX", &C::panX)
                                 .Field("panZ", &C::panZ);
  return fields;
}
const Engine::Json::RecordFields<L::Ground>& JsonFields(Engine::Json::Tag<L::Ground>) {
  using G = L::Ground;
  static const auto fields =
      Engine::Json::RecordFields<G>().Field("picture", &G::picture).Field("size", &G::size).Field("tiles", &G::tiles);
  return fields;
}
const Engine::Json::RecordFields<L::Collider>& JsonFields(Engine::Json::Tag<L::Collider>) {
  using C = L::Collider;
  static const auto fields = Engine::Json::RecordFields<C>().Field("center", &C::center).Field("size", &C::size);
  return fields;
}
// A member left out is no issue and keeps the header's default; a member of the wrong kind makes
// Parse drop the whole entry. Adding a float to Building means adding it to the finiteness check
// in Refusal too.
const Engine::Json::RecordFields<L::Building>& JsonFields(Engine::Json::Tag<L::Building>) {
  using B = L::Building;
  static const auto fields = Engine::Json::RecordFields<B>()
                                 .Field("technicalId", &B::technicalId)
                                 .Field("displayName", &B::displayName)
                                 .Field("displayNameEn", &B::displayNameEn)
                                 .Field("serviceSite", &B::serviceSite)
                                 .Field("slot", &B::slot)
                                 .Field("footprint", &B::footprint)
                                 .Field("position", &B::position)
                                 .Field("collider", &B::collider)
                                 .Field("picture", &B::picture)
                                 .Field("paintedRect", &B::paintedRect)
                                 .Field("fill", &B::fill);
  return fields;
}

namespace {

// What the scene reads of the file before its entries are checked one by one.
struct LayoutFile {
  L::Camera camera;
  L::Ground ground;
  // Held as raw values so that a wrong member spoils its own entry only, and so that the index in
  // a warning is the entry's place in the file.
  std::vector<Engine::Json::Value> buildings;
};

// False for NaN as well as for both infinities.
bool Finite(const L::Point& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Why an entry cannot stand in the scene, or empty when it can.
std::string Refusal(const L::Building& b, const Core::GameDatabase* database) {
  // The first failing check gives the reason, so the order decides which message an entry with
  // several faults gets. The id's characters are checked before it is looked up.
  if (b.technicalId.empty()) return "it has no technicalId";
  if (!ColonyPictures::IsSafeId(b.technicalId)) return "its technicalId may hold only letters, digits, '_' and '-'";
  // The flag chooses the list: 'Arena' without serviceSite is looked up as a building kind and
  // refused, and 'MetalMine' with it is refused as a service site. A null database skips the
  // lookup of building kinds only.
  if (b.serviceSite ? !Core::ColonyServiceSite::Contains(b.technicalId)
                    : (database && !database->GetBuilding(b.technicalId)))
    return fmt::format("'{}' is no known {}", b.technicalId, b.serviceSite ? "service site" : "building kind");
  if (b.picture.empty()) return "it has no picture";
  if (!ColonyPictures::IsSafePath(b.picture)) return "its picture path may hold only letters, digits, '_', '-' and '/'";
  // Only finiteness is asked of these numbers; a painted rectangle of width 0 passes, as that
  // means the picture's own alpha decides.
  if (!Finite(b.position) || !Finite(b.collider.center) || !Finite(b.collider.size) || !std::isfinite(b.fill) ||
      !std::isfinite(b.footprint.x) || !std::isfinite(b.footprint.z) || !std::isfinite(b.paintedRect.x) ||
      !std::isfinite(b.paintedRect.y) || !std::isfinite(b.paintedRect.width) || !std::isfinite(b.paintedRect.height))
    return "it holds a number that is not finite";
  // Both edges must be above 0, so {0, 8} and {8, -2} are refused. An entry without a footprint
  // cannot pass either, since the default is 0 by 0.
  if (!(b.footprint.x > 0) || !(b.footprint.z > 0)) return "its footprint is 0 or less";
  return {};
}

}  // namespace

}  // namespace QuarnHalvane::ColonyScene

namespace QuarnHalvane::ColonyScene {
namespace {
// The buildings are taken over as plain values here; the Building table is first used in Parse's
// loop.
const Engine::Json::RecordFields<LayoutFile>& JsonFields(Engine::Json::Tag<LayoutFile>) {
  static const auto fields = Engine::Json::RecordFields<LayoutFile>()
                                 .Field("camera", &LayoutFile::camera)
                                 .Field("ground", &LayoutFile::ground)
                                 .Field("buildings", &LayoutFile::buildings);
  return fields;
}
}  // namespace

ColonySceneLayoutResult ColonySceneLayoutLoader::Parse(std::string_view text, const std::string& file,
                                                       const Core::GameDatabase* database) {
  ColonySceneLayoutResult result;
  LayoutFile content;
  const Engine::Json::RecordReadResult read = Engine::Json::FromJsonText(text, content);
  // Text that is cut short, such as "{", or whose top level is an array, such as "[1, 2]", ends
  // here with ok still false.
  if (!read.ok) {
    result.error = file + ": " + read.error;
    return result;
  }
  // Trouble inside camera or ground does not fail the file: it is logged and the default stays in
  // use.
  for (const Engine::Json::ReadIssue& issue : read.Issues)
    Engine::Log::Warning(
        fmt::format("[ColonySceneLayout] {}: {}: {}; its default stays.", file, issue.Path, issue.Message));
  result.layout.camera = content.camera;
  result.layout.ground = content.ground;
  for (size_t i = 0; i < content.buildings.size(); ++i) {
    L::Building building;
    // Building and context are made anew for each entry, so neither values nor issues carry over
    // to the next one.
    Engine::Json::ReadContext context;
    std::string refusal;
    if (!Engine::Json::FromJson(content.buildings[i], building, context))
      refusal = "it does not hold an object";
    else if (context.HasIssues())
      refusal = context.Issues().front().Path + ": " + context.Issues().front().Message;
    else
      refusal = Refusal(building, database);
    if (!refusal.empty()) {
      // With the id at hand a warning reads "colony_scene.json: buildings[0] (GoldMine):
      // 'GoldMine' is no known building kind"; an entry without an id is named by its index alone.
      const std::string name = building.technicalId.empty() ? "" : " (" + building.technicalId + ")";
      Engine::Log::Warning(
          fmt::format("[ColonySceneLayout] {}: buildings[{}]{}: {}; the entry is skipped.", file, i, name, refusal));
      continue;
    }
    // File order is kept, but after a skipped entry the index here is lower than the one in the
    // file.
    result.layout.buildings.push_back(std::move(building));
  }
  // Reached even when every entry was skipped, so ok can come with an empty building list.
  result.ok = true;
  return result;
}

ColonySceneLayoutResult ColonySceneLayoutLoader::Load(const Core::GameDatabase* database, std::string_view asset) {
  const Engine::AssetResult text = Engine::Assets::LoadText(asset);
  if (!text.ok) {
    ColonySceneLayoutResult result;
    result.error = text.error;
    return result;
  }
  // The extension is added for messages only; the asset itself was asked for without it.
  return Parse(text.text, std::string(asset) + ".json", database);
}

}  // namespace QuarnHalvane::ColonyScene
