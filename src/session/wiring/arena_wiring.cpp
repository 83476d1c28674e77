#include "session/wiring/arena_wiring.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/save/arena_cosmetics.h"
#include "core/save/game_save_data.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/log/repair_tally.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

namespace {

constexpr std::string_view RewardsMember = "Rewards";
constexpr std::string_view CosmeticsMember = "Cosmetics";

// Members are found as the save's reader finds them, without regard to case.
const Engine::Json::Value* FindCosmetics(const Engine::Json::Value& arena) {
  const Engine::Json::Object* section = arena.TryGetObject();
  const Engine::Json::Value* rewards = section != nullptr ? section->FindIgnoreCase(RewardsMember) : nullptr;
  const Engine::Json::Object* store = rewards != nullptr ? rewards->TryGetObject() : nullptr;
  return store != nullptr ? store->FindIgnoreCase(CosmeticsMember) : nullptr;
}

// The member in its place, made an empty object where it is not one: the reader would take such
// a member for an empty record anyway.
Engine::Json::Object& ObjectMember(Engine::Json::Object& object, std::string_view name) {
  Engine::Json::Value* member = object.FindIgnoreCase(name);
  if (member == nullptr) return object.Set(std::string(name), Engine::Json::Object()).AsObject();
  if (!member->IsObject()) *member = Engine::Json::Object();
  return member->AsObject();
}

}  // namespace

void ArenaWiring::RestoreCosmetics(SessionServices& s, const GameSaveData& data) {
  s.arenaCosmetics = std::make_unique<ArenaCosmetics>();
  const Engine::Json::Value* saved = FindCosmetics(data.Arena);
  if (saved == nullptr || saved->IsNull()) return;
  Engine::Json::ReadContext context;
  if (!Engine::Json::FromJson(*saved, *s.arenaCosmetics, context)) *s.arenaCosmetics = ArenaCosmetics();
  for (const Engine::Json::ReadIssue& issue : context.Issues())
    Engine::ReportRepair("[GameSession] Arena cosmetics: " + (issue.Path.empty() ? "" : issue.Path + ": ") +
                         issue.Message);
}

void ArenaWiring::StartCosmetics(SessionServices& s) { s.arenaCosmetics = std::make_unique<ArenaCosmetics>(); }

void ArenaWiring::SaveCosmetics(SessionServices& s, GameSaveData& data) {
  if (!s.arenaCosmetics) return;
  // A save that never had the member gains it only once there is something to keep.
  if (FindCosmetics(data.Arena) == nullptr && *s.arenaCosmetics == ArenaCosmetics()) return;
  if (!data.Arena.IsObject()) data.Arena = Engine::Json::Object();
  Engine::Json::Object& rewards = ObjectMember(data.Arena.AsObject(), RewardsMember);
  Engine::Json::Value written = Engine::Json::ToJson(*s.arenaCosmetics, Engine::Json::Profile::Save);
  if (Engine::Json::Value* cosmetics = rewards.FindIgnoreCase(CosmeticsMember))
    *cosmetics = std::move(written);
  else
    rewards.Set(std::string(CosmeticsMember), std::move(written));
}

}  // namespace QuarnHalvane::Session
