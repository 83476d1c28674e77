// The session's process-wide statics that tests may leave set.
#include "session/file_save_storage.h"
#include "session/game_bootstrap.h"
#include "session/game_scenes.h"
#include "session/game_session.h"
#include "testing/arena_remote_seam.h"
#include "testing/device_clock_seam.h"
#include "testing/local_playtest_tools_seam.h"
#include "testing/process_state.h"

namespace QuarnHalvane::Testing {
namespace {

// Being at namespace scope, this is constructed during static initialisation, which hands over the
// lambda without a call from any test. The last three steps undo the overrides through the same
// seams that tests use to set them.
const ProcessStateReset sessionReset(3, [] {
  QuarnHalvane::Session::GameSession::PendingCloudProfile().reset();
  QuarnHalvane::Session::FileSaveStorage::ResetGates();
  QuarnHalvane::Session::GameScenes::ForgetDatabase();
  QuarnHalvane::Session::GameBootstrap::SetLaunchExtraReader(nullptr);
  LocalPlaytestToolsSeam::Open(false);
  DeviceClockSeam::Set(nullptr);
  ArenaRemoteSeam::Set(nullptr);
});

}  // namespace
}  // namespace QuarnHalvane::Testing
