/*
 * Sets the sign-in's static bridge and client id, and plays the chooser with one thread for each
 * answer. A result may arrive before Begin has returned, so callbacks must bear running on another
 * thread.
 */
#include "testing/google_sign_in_seam.h"

#include <utility>

#include "server/google_sign_in_146.h"

namespace QuarnHalvane::Testing {

void GoogleSignInSeam::Install(Server::IGoogleSignInBridge146* bridge, std::string webClientId) {
  Server::GoogleSignIn146::bridge = bridge;
  Server::GoogleSignIn146::webClientId = std::move(webClientId);
}

void GoogleSignInSeam::Clear() {
  Server::GoogleSignIn146::bridge = nullptr;
  Server::GoogleSignIn146::webClientId.clear();
}

StandInGoogleBridge::~StandInGoogleBridge() { Join(); }

bool StandInGoogleBridge::Begin(std::string_view clientId, std::string_view nonce,
                                std::function<void(std::string json)> onResult) {
  ++begins;
  // A refused call is counted, but leaves the last client id and nonce as they were.
  if (refuseBegin) return false;
  lastClientId = std::string(clientId);
  lastNonce = std::string(nonce);
  if (!answer) return true;
  const std::lock_guard<std::mutex> lock(mutex);
  threads.emplace_back([text = *answer, onResult = std::move(onResult)] { onResult(text); });
  return true;
}

void StandInGoogleBridge::Cancel() { ++cancels; }

void StandInGoogleBridge::Join() {
  // Swapping the list out lets the threads be joined without the mutex, which a callback calling
  // Begin would need.
  std::vector<std::thread> ended;
  {
    const std::lock_guard<std::mutex> lock(mutex);
    ended.swap(threads);
  }
  for (std::thread& thread : ended)
    if (thread.joinable()) thread.join();
}

}  // namespace QuarnHalvane::Testing
