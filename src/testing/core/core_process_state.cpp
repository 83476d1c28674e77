// The process-wide state of core that tests may leave set.
#include "core/data_pictures.h"
#include "core/save/arena_secrets_port.h"
#include "testing/process_state.h"

namespace QuarnHalvane::Testing {
namespace {

const ProcessStateReset coreReset(1, [] {
  Core::DataPictures::SetLoader(nullptr);
  Core::ArenaSecretsPort::Install(nullptr);
});

}  // namespace
}  // namespace QuarnHalvane::Testing
