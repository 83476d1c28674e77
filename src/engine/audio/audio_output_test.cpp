// The sound output stays silent where no device was opened, yet counts what the game asked
// to play; the device state and the test answers of the app's own settings.
#include "engine/audio/audio_output.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"

namespace Engine {
namespace {

TEST(AudioOutputTest, WithoutADeviceClipsPlaySilentlyAndAClipAtAnotherRateIsRefused) {
  ASSERT_FALSE(AudioOutput::IsOpen());
  AudioClip tone{"Mini impact", AudioClip::DefaultRate, std::vector<float>(2205, 0.25f)};
  EXPECT_NEAR(tone.Seconds(), 0.1, 1e-9);
  EXPECT_TRUE(AudioOutput::Play(tone, 0.18f));
  EXPECT_EQ(AudioOutput::PlayCount(), 1);
  EXPECT_EQ(AudioOutput::LastPlayed(), "Mini impact");
  AudioClip odd{"odd", 44100, {0.5f}};
  EXPECT_FALSE(AudioOutput::Play(odd, 1));
  EXPECT_EQ(AudioOutput::PlayCount(), 1);
}

TEST(ApplicationTest, TheDesktopIsOnlineUntilATestSaysOtherwiseAndTheFrameRateIsKept) {
  EXPECT_TRUE(Application::InternetReachable());
  Application::SetReachabilityOfTest(false);
  EXPECT_FALSE(Application::InternetReachable());
  Application::SetReachabilityOfTest(std::nullopt);
  EXPECT_TRUE(Application::InternetReachable());
  EXPECT_EQ(Application::TargetFrameRate(), -1);
  Application::SetTargetFrameRate(60);
  EXPECT_EQ(Application::TargetFrameRate(), 60);
}

}  // namespace
}  // namespace Engine
