// The process-wide state of core that tests may leave set.
#include "core/data_pictures.h"
#include "testing/process_state.h"

namespace QuarnHalvane::Testing {
namespace {

const ProcessStateReset coreReset(1, [] { Core::DataPictures::SetLoader(nullptr); });

}  // namespace
}  // namespace QuarnHalvane::Testing
