#pragma once

#include <future>
#include <memory>

namespace QuarnHalvane::Session {

class FileSaveStorage;

// A save storage made ahead of the session, whose files were hashed on another thread while the
// launch screen drew: the next session to build takes it (waiting for it) in place of making its
// own when it is of the same save folder, and finds the hashes known. Kept apart from
// GameSession's header, which most of the game includes. Main thread only.
class SaveStorageOffer {
 public:
  static void Offer(std::future<std::unique_ptr<FileSaveStorage>> storage);
  // The offered storage, waited for; none when nothing was offered or the hashing failed.
  static std::unique_ptr<FileSaveStorage> Take();
  // Drops a storage no session took.
  static void Forget();
};

}  // namespace QuarnHalvane::Session
