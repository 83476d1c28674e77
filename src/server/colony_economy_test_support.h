/*
 * Answers the economy merge from preset fields and keeps a copy of what it was handed, so a test
 * can check afterwards which documents arrived and how often each step ran. The accept flags must
 * be set before the call they are to decide.
 */
#pragma once

// A session that records what the colony economy merge asks of it.
#include <cstdint>
#include <optional>
#include <string>

#include "core/save/game_save_data.h"
#include "engine/json/json_value.h"
#include "server/colony_economy_apply.h"

namespace QuarnHalvane::Server::EconomyTesting {

struct FakeEconomySession final : IColonyEconomySession {
  Core::GameSaveData capture;
  // A refusal is still counted and recorded; the flags change only the returned answer.
  bool stagingAccepts = true;
  bool applyAccepts = true;
  bool hasLink = true;
  bool linkBusy = false;

  int captures = 0;
  int stagings = 0;
  int applies = 0;
  // The arguments of the latest staging; an earlier one is overwritten.
  struct Staged {
    std::string json;
    int64_t revision = 0;
    std::optional<Engine::Json::Value> checkpoint;
    bool resolvePvp = false;
    bool freshColony = false;
  };
  std::optional<Staged> staged;
  std::optional<Engine::Json::Value> appliedBefore;
  std::optional<Engine::Json::Value> applied;

  Core::GameSaveData CaptureForAccountMigration() override {
    ++captures;
    return capture;
  }
  bool StageCloudWorld(const std::string& json, int64_t revision, const Engine::Json::Value* checkpoint,
                       bool resolvePvp, bool freshColony) override {
    ++stagings;
    staged = Staged{json, revision, checkpoint ? std::optional(*checkpoint) : std::nullopt, resolvePvp, freshColony};
    return stagingAccepts;
  }
  bool ApplyServerColonyEconomy(const Engine::Json::Value* before, const Engine::Json::Value& merged) override {
    ++applies;
    // A later apply without a before document leaves the previous one standing here.
    if (before) appliedBefore = *before;
    applied = merged;
    return applyAccepts;
  }
  bool HasColonyLink() const override { return hasLink; }
  bool ColonyLinkNetworkBusy() const override { return linkBusy; }
};

}  // namespace QuarnHalvane::Server::EconomyTesting
