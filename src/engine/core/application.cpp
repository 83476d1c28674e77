/*
 * Holds two process-wide settings behind static calls. Reachability is an optional override: empty
 * reads as online, while a stored false reads as offline. Values persist between tests until
 * Reset.
 */
#include "engine/core/application.h"

namespace Engine {
namespace {

int targetFrameRate = -1;
std::optional<bool> reachabilityOfTest;

}  // namespace

int Application::TargetFrameRate() { return targetFrameRate; }

void Application::SetTargetFrameRate(int framesPerSecond) { targetFrameRate = framesPerSecond; }

bool Application::InternetReachable() { return reachabilityOfTest.value_or(true); }

void Application::SetReachabilityOfTest(std::optional<bool> reachable) { reachabilityOfTest = reachable; }

void Application::Reset() {
  targetFrameRate = -1;
  reachabilityOfTest.reset();
}

}  // namespace Engine
