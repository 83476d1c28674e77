/*
 * Keeps at most one pending storage in a static future, which an offer replaces and a take or
 * forget empties.
 */
#include "session/save_storage_offer.h"

#include <utility>

#include "session/file_save_storage.h"

namespace QuarnHalvane::Session {

namespace {
std::future<std::unique_ptr<FileSaveStorage>>& Offered() {
  static std::future<std::unique_ptr<FileSaveStorage>> offered;
  return offered;
}
}  // namespace

void SaveStorageOffer::Offer(std::future<std::unique_ptr<FileSaveStorage>> storage) { Offered() = std::move(storage); }

std::unique_ptr<FileSaveStorage> SaveStorageOffer::Take() {
  // Emptied before the wait, so a second Take returns null.
  std::future<std::unique_ptr<FileSaveStorage>> offered = std::exchange(Offered(), {});
  if (!offered.valid()) return nullptr;
  return offered.get();
}

// If the future came from std::async, dropping it blocks until its task ends.
void SaveStorageOffer::Forget() { Offered() = {}; }

}  // namespace QuarnHalvane::Session
