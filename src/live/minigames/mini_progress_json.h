#pragma once

#include <string>
#include <string_view>

#include "live/minigames/mini_records.h"

namespace QuarnHalvane::Live {

struct MiniRunReadResult {
  bool ok = false;
  std::string error;  // why the run was refused
  MiniRun Run;
};

struct MiniAccountReadResult {
  bool ok = false;
  std::string error;
  MiniAccount Account;
};

// Runs and accounts as they come from a server, checked before any rule or screen uses them,
// as MiniStateJson checks a state: an unknown kind name in a map is dropped with a log line.
class MiniProgressJson {
 public:
  static std::string Write(const MiniAccount& account);
  static MiniRunReadResult ReadRun(std::string_view text);
  static MiniAccountReadResult ReadAccount(std::string_view text);

  // Empty when the record may be used, else the first reason it may not: an id not of 1 to
  // 64 characters, Ordinal outside 1..50, RewardMultiplier not 1 or 2, a negative count,
  // a kind without a name, a state MiniStateJson::Check refuses, ActiveId naming no run.
  static std::string CheckRun(const MiniRun& run);
  static std::string CheckAccount(const MiniAccount& account);
  // Drops the entries of the maps by kind whose key names no kind.
  static void DropUnknownKinds(MiniAccount& account);
};

}  // namespace QuarnHalvane::Live
