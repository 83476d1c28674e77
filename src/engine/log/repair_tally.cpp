#include "engine/log/repair_tally.h"

#include "engine/log/log.h"

namespace Engine {
namespace {

// The innermost tally open on this thread; each links to the one it was opened inside.
thread_local RepairTally* innermost = nullptr;

}  // namespace

RepairTally::RepairTally() : outer(innermost) { innermost = this; }

RepairTally::~RepairTally() { innermost = outer; }

void ReportRepair(std::string_view message, std::string_view context) {
  for (RepairTally* tally = innermost; tally != nullptr; tally = tally->outer) ++tally->count;
  Log::Warning(message, context);
}

}  // namespace Engine
