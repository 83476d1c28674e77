#include "session/account_profile_slots.h"

#include "engine/io/data_folder.h"
#include "engine/settings/settings.h"
#include "session/file_save_storage.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {
namespace {

constexpr size_t AccountDigits = 64;

bool IsLowerHex(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

std::string AccountProfileSlots::Root(std::string_view key) {
  const size_t at = key.find(Separator);
  return std::string(at == std::string_view::npos ? key : key.substr(0, at));
}

std::string AccountProfileSlots::Selected(std::string_view root) {
  const std::string rootText(root);
  const std::string stored =
      Engine::Settings::Shared().GetString(std::string(SelectedSettingPrefix) + rootText, rootText);
  if (stored == rootText) return stored;
  // Only a well-formed account key of this root is used; it also becomes a file name, so the
  // hex check keeps separators and ".." out of it.
  const size_t expected = rootText.size() + Separator.size() + AccountDigits;
  if (stored.size() != expected || stored.compare(0, rootText.size(), rootText) != 0 ||
      stored.compare(rootText.size(), Separator.size(), Separator) != 0 ||
      !IsLowerHex(std::string_view(stored).substr(stored.size() - AccountDigits)))
    return rootText;
  if (Engine::DataFolder::Path().empty()) return rootText;
  try {
    return FileSaveStorage("saves").HasRecoveryFiles(stored) ? stored : rootText;
  } catch (const SaveIoException&) {
    return rootText;  // without a readable save folder the root is the only safe choice
  }
}

}  // namespace QuarnHalvane::Session
