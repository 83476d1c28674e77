// Any input: reading an arena state or a match reply from it never throws or crashes, leaves
// every outcome and refusal named, and what was read writes and reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/save/arena_state.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"

namespace {

using namespace QuarnHalvane::Core;

bool Named(const ArenaMatch& match) {
  using O = QuarnHalvane::Combat::Squads::SquadBattleOutcome;
  return match.Outcome == O::Victory || match.Outcome == O::Defeat || match.Outcome == O::Draw;
}

// Looks at receipts as well as full matches, since a slim receipt carries an outcome too.
bool Named(const ArenaState& state) {
  for (const auto& [key, match] : state.Matches) {
    if (!Named(match)) return false;
  }
  for (const auto& [key, match] : state.Receipts) {
    if (!Named(match)) return false;
  }
  return true;
}

// A refusal without a name gives null here; a reply without a match has no outcome to check.
bool Named(const ArenaReply& reply) {
  return ArenaRefusalName(reply.Refusal) != nullptr && (!reply.Match || Named(*reply.Match));
}

// Named is found by ordinary lookup from this template, because argument-dependent lookup searches
// the records' namespace and not this unnamed one. An overload for a further record type must
// therefore stand above it.
template <typename T>
void Check(const Engine::Json::Value& json) {
  T record;
  Engine::Json::ReadContext context;
  if (!Engine::Json::FromJson(json, record, context)) return;
  if (!Named(record)) std::abort();
  // Enumerations are numbers in the server form and names in the save form, so each form reads
  // back by its own path.
  for (const auto profile : {Engine::Json::Profile::Server, Engine::Json::Profile::Save}) {
    const std::string text = Engine::Json::ToJsonText(record, profile);
    const auto parsed = Engine::Json::Parse(text);
    if (!parsed.ok) std::abort();
    T again;
    Engine::Json::ReadContext againContext;
    // Issues are allowed when reading the raw input, but text the writer itself produced must read
    // back without one.
    if (!Engine::Json::FromJson(parsed.Value, again, againContext) || againContext.HasIssues()) std::abort();
    // Comparing texts needs no equality operator on the records.
    if (Engine::Json::ToJsonText(again, profile) != text) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The bytes end without a terminating zero, so the length has to travel with them.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = Engine::Json::Parse(text);
  if (!parsed.ok) return 0;
  Check<ArenaState>(parsed.Value);
  Check<ArenaReply>(parsed.Value);
  return 0;
}
