// The process-wide state of the settlements that tests may leave set.
#include "settlements/settlement_production.h"
#include "testing/process_state.h"

namespace QuarnHalvane::Testing {
namespace {

const ProcessStateReset settlementsReset(2, [] { Settlements::SettlementProduction::ForgetReferences(); });

}  // namespace
}  // namespace QuarnHalvane::Testing
