#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json_record.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Frontier {

// A record the world server keeps, read from outside text, is taken whole or not at all: the
// first reason it cannot stand (not the record's shape, a field's read issue, then `check`'s
// refusal) is logged once as "<refusal>: <reason>" and returned, the record left empty. None when
// it was taken.
template <class Record, class Check>
std::optional<std::string> ReadChecked(const Engine::Json::Value& json, Record& record, std::string_view notRecord,
                                       std::string_view refusal, const Check& check) {
  Engine::Json::ReadContext context;
  std::optional<std::string> reason;
  if (!Engine::Json::FromJson(json, record, context)) {
    reason = std::string(notRecord);
  } else if (context.HasIssues()) {
    const Engine::Json::ReadIssue& issue = context.Issues().front();
    reason = issue.Path + ": " + issue.Message;
  } else {
    reason = check(record);
  }
  if (reason) {
    Engine::Log::Warning(std::string(refusal) + ": " + *reason);
    record = {};
  }
  return reason;
}

}  // namespace QuarnHalvane::Frontier
