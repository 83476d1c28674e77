/*
 * Parses JSON text into documents, runs them through the full merge and gathers the result for the
 * tests to inspect. Merge takes text and passes parsed values to MergeDocs, which calls TryMerge
 * and also checks what should hold for any merge: inputs unchanged, and either a merged document
 * or an error.
 */
#pragma once

// Small documents for the PvP reconciliation's tests, written as JSON text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/arena_remote_view.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "server/colony_pvp_reconcile.h"

namespace QuarnHalvane::Server::PvpTesting {

// A parse error is reported with the text but does not stop the test.
inline Engine::Json::Value Json(std::string_view text) {
  Engine::Json::ParseResult parsed = Engine::Json::Parse(text);
  EXPECT_TRUE(parsed.ok) << text << ": " << parsed.error.Message;
  return std::move(parsed.Value);
}

// Text that is no object yields an empty object.
inline Engine::Json::Object Doc(std::string_view text) {
  Engine::Json::Value value = Json(text);
  if (!value.IsObject()) return Engine::Json::Object();
  return std::move(value.AsObject());
}

// Tells a missing value, "<absent>", from a JSON null, which prints as null.
inline std::string Text(const Engine::Json::Value* value) {
  return value ? Engine::Json::WriteCompact(*value) : std::string("<absent>");
}

// After a refusal merged stays empty, so a lookup in it finds nothing.
struct MergeOutcome {
  bool ok = false;
  std::string error;
  Engine::Json::Object merged;

  // The pointer leads into merged and is valid only while this outcome lives.
  const Engine::Json::Value* At(std::string_view section) const { return merged.Find(section); }
  std::string TextAt(std::string_view section) const { return Text(merged.Find(section)); }
};

// The merge over three documents, which must come back unchanged.
inline MergeOutcome MergeDocs(const Engine::Json::Value& baseline, const Engine::Json::Value& local,
                              const Engine::Json::Value& server,
                              const std::vector<Core::ArenaPvpReturn>* returns = nullptr) {
  // Taken before the call, to compare with afterwards.
  const std::string before[] = {Engine::Json::WriteCompact(baseline), Engine::Json::WriteCompact(local),
                                Engine::Json::WriteCompact(server)};
  MergeOutcome outcome;
  std::optional<Engine::Json::Value> merged;
  outcome.ok = ColonyPvpReconcile::TryMerge(&baseline, &local, &server, merged, outcome.error, returns);
  // A merged document must come exactly with success, and an error text exactly with refusal.
  EXPECT_EQ(outcome.ok, merged.has_value());
  EXPECT_EQ(outcome.ok, outcome.error.empty()) << outcome.error;
  if (merged && merged->IsObject()) outcome.merged = std::move(merged->AsObject());
  EXPECT_EQ(Engine::Json::WriteCompact(baseline), before[0]);
  EXPECT_EQ(Engine::Json::WriteCompact(local), before[1]);
  EXPECT_EQ(Engine::Json::WriteCompact(server), before[2]);
  return outcome;
}

inline MergeOutcome Merge(std::string_view baseline, std::string_view local, std::string_view server,
                          const std::vector<Core::ArenaPvpReturn>* returns = nullptr) {
  return MergeDocs(Json(baseline), Json(local), Json(server), returns);
}

inline std::string Conflict(std::string_view label) { return ColonyPvpReconcile::ConflictText(label); }

}  // namespace QuarnHalvane::Server::PvpTesting
