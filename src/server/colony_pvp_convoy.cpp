// The convoy rule and the reserve check that ends every merge: the convoy account is the
// server's; only the floors, which the colony lowers as its stock falls, are the phone's.
#include <algorithm>
#include <optional>

#include "core/save/convoy_save.h"
#include "engine/json/json_record.h"
#include "server/colony_pvp_reconcile.h"
#include "server/colony_pvp_reconcile_detail.h"

namespace QuarnHalvane::Server {

using namespace PvpDetail;

namespace {

// An absent section is an account with nothing in it; none when the section does not fit.
std::optional<Core::ConvoySave> ReadConvoy(const Value* value) {
  if (AbsentOrNull(value)) return Core::ConvoySave();
  if (!value->IsObject()) return std::nullopt;
  Core::ConvoySave convoy;
  Engine::Json::ReadContext context;
  // Issues noted in the context refuse the section even if the conversion itself reports success.
  if (!Engine::Json::FromJson(*value, convoy, context) || context.HasIssues()) return std::nullopt;
  return convoy;
}

Value Written(const Core::ConvoySave& convoy) { return Engine::Json::ToJson(convoy, Engine::Json::Profile::Server); }

Value WithoutFloors(const Core::ConvoySave& convoy) {
  Value written = Written(convoy);
  written.AsObject().Remove("OverflowFloor");
  return written;
}

// An id without an entry has received nothing.
int64_t ReceivedOf(const Core::ConvoySave& convoy, const std::string& id) {
  const auto found = convoy.Received.find(id);
  return found == convoy.Received.end() ? 0 : found->second;
}

double FloorOf(const Core::ConvoySave& convoy, const std::string& id) {
  const auto found = convoy.OverflowFloor.find(id);
  return found == convoy.OverflowFloor.end() ? 0.0 : found->second;
}

}  // namespace

// Starts from the server's account and adjusts its floors. Ids that only the phone has a floor for
// do not enter the result, and a refusal leaves the result untouched.
ColonyPvpReconcile::Refusal ColonyPvpReconcile::MergeConvoy(const Object& baseline, const Object& local,
                                                            const Object& server, Object& result) {
  constexpr std::string_view recordsLabel = "Kervan kayıtları";
  std::optional<Core::ConvoySave> b = ReadConvoy(baseline.Find("Convoy"));
  std::optional<Core::ConvoySave> l = ReadConvoy(local.Find("Convoy"));
  std::optional<Core::ConvoySave> s = ReadConvoy(server.Find("Convoy"));
  if (!b || !l || !s) return ConflictText(recordsLabel);
  // Floors are left out of this comparison because the phone may lower them; any other local
  // change refuses.
  const Value baseRest = WithoutFloors(*b);
  const Value localRest = WithoutFloors(*l);
  if (auto refused = Require(Same(&baseRest, &localRest), recordsLabel)) return refused;
  for (auto& [id, floor] : s->OverflowFloor) {
    int64_t delivered = 0;
    // Fails when the difference does not fit 64 bits. A total below the baseline's gives a
    // negative delivery and refuses next.
    if (!CheckedSub(ReceivedOf(*s, id), ReceivedOf(*b, id), delivered)) return OverflowText;
    if (auto refused = Require(delivered >= 0, "Kervan teslimatı")) return refused;
    // With no delivery the lower floor wins: server 500 and phone 420 give 420, and no phone floor
    // gives 0. If Received went from 300 to 350 with 1000 in local stock, a server floor of 900
    // becomes 1050.
    if (delivered == 0) {
      floor = std::min(floor, FloorOf(*l, id));
    } else {
      // A delivery may lift the stock above capacity; the floor keeps it there.
      floor = std::max(floor, Amount(local, "Resources", id) + static_cast<double>(delivered));
    }
  }
  result.Set("Convoy", Written(*s));
  return std::nullopt;
}

// Reads Resources and Diamond from the merged result, so both must be in place before this runs.
ColonyPvpReconcile::Refusal ColonyPvpReconcile::CheckConvoyReserve(Object& result) {
  constexpr std::string_view reserveLabel = "Kervan rezervi";
  const Value* section = result.Find("Convoy");
  if (section == nullptr || !section->IsObject()) return std::nullopt;
  std::optional<Core::ConvoySave> convoy = ReadConvoy(section);
  if (!convoy) return ConflictText(reserveLabel);
  // A floor may not exceed the merged stock: 1050 over a stock of 980 becomes 980.
  for (auto& [id, floor] : convoy->OverflowFloor) floor = std::min(floor, Amount(result, "Resources", id));
  if (convoy->Active) {
    // Without a source the held amount is 0, so any positive reserve refuses.
    const double held = convoy->Active->Source ? Amount(result, "Resources", *convoy->Active->Source) : 0.0;
    int64_t balance = 0;
    // A balance that cannot be read refuses, even if nothing is reserved from it.
    const bool readable = ReadInt64(MemberOf(ObjectMember(&result, "Diamond"), "Balance"), balance);
    if (auto refused = Require(
            readable && held >= static_cast<double>(convoy->Active->Reserved) && balance >= convoy->VelixReserved(),
            reserveLabel))
      return refused;
  }
  // Written only once the reserve is covered; a refusal leaves the section as it was.
  result.Set("Convoy", Written(*convoy));
  return std::nullopt;
}

}  // namespace QuarnHalvane::Server
