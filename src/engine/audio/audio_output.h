#pragma once

#include <string>

#include "engine/audio/audio_clip.h"

namespace Engine {

// The app's one sound output, on SDL: clips are mixed by queueing them on the device, which
// the windowed app opens at start. Until then (headless runs, tests) every clip plays silently:
// counted, never heard.
class AudioOutput {
 public:
  // Opens the default device for mono float samples at AudioClip::DefaultRate; false (and
  // silent) when there is none.
  static bool Open();
  static void Close();
  static bool IsOpen();

  // Queues the clip at the volume (0..1); a clip at another rate is refused (false). Counted
  // whether or not a device is open.
  static bool Play(const AudioClip& clip, float volume);
  static int PlayCount();
  static const std::string& LastPlayed();

  // Closed, nothing counted.
  static void Reset();
};

}  // namespace Engine
