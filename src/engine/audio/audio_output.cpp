/*
 * Plays clips by scaling their samples and pushing them to an SDL device queue. The device id, the
 * play count and the last name are shared by the whole process, and a device id of 0 means closed.
 * Open and Close keep SDL's audio subsystem paired with the device.
 */
#include "engine/audio/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/log/log.h"

namespace Engine {
namespace {

SDL_AudioDeviceID device = 0;
int plays = 0;
std::string last;

}  // namespace

bool AudioOutput::Open() {
  if (device != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No sound: ") + SDL_GetError(), "AudioOutput");
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = AudioClip::DefaultRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  // Without a callback the device takes queued samples. Allowing no format changes makes SDL
  // convert to the hardware's format itself.
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) {
    Log::Warning(std::string("No sound: ") + SDL_GetError(), "AudioOutput");
    // Undoes the init above, so a failed Open can simply be tried again.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens devices paused; without this the queue would never drain.
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void AudioOutput::Close() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::IsOpen() { return device != 0; }

bool AudioOutput::Play(const AudioClip& clip, float volume) {
  if (clip.rate != AudioClip::DefaultRate) return false;
  ++plays;
  last = clip.name;
  if (device == 0 || clip.samples.empty()) return true;
  const float gain = std::clamp(volume, 0.0f, 1.0f);
  std::vector<float> scaled(clip.samples.size());
  // Samples are limited before the gain, so 1.5 at volume 0.5 plays as 0.5.
  std::transform(clip.samples.begin(), clip.samples.end(), scaled.begin(),
                 [gain](float s) { return std::clamp(s, -1.0f, 1.0f) * gain; });
  // A sound still queued is cut: the newest hit is the one heard.
  SDL_ClearQueuedAudio(device);
  return SDL_QueueAudio(device, scaled.data(), static_cast<Uint32>(scaled.size() * sizeof(float))) == 0;
}

int AudioOutput::PlayCount() { return plays; }

const std::string& AudioOutput::LastPlayed() { return last; }

void AudioOutput::Reset() {
  Close();
  plays = 0;
  last.clear();
}

}  // namespace Engine
