// The server layer's process-wide statics that tests may leave set.
#include "testing/client_build_seam.h"
#include "testing/internal_test_tls_seam.h"
#include "testing/process_state.h"

namespace QuarnHalvane::Testing {
namespace {

const ProcessStateReset serverReset(2, [] {
  InternalTestTlsSeam::Clear();
  ClientBuildSeam::SetCachedBuild(std::nullopt);
});

}  // namespace
}  // namespace QuarnHalvane::Testing
