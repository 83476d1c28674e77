// The account layer's process-wide statics that tests may leave set.
#include "account/chat/chat_native_149.h"
#include "testing/process_state.h"

namespace QuarnHalvane::Testing {
namespace {

const ProcessStateReset accountReset(2, [] { Account::ChatNative149::SetBridge(nullptr); });

}  // namespace
}  // namespace QuarnHalvane::Testing
