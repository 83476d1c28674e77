#include "session/account_profile_slots.h"

#include "engine/io/data_folder.h"
#include "engine/io/file_system.h"
#include "engine/settings/settings.h"

namespace QuarnHalvane::Core {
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

bool AccountProfileSlots::HasRecoveryFiles(const std::filesystem::path& savesFolder, std::string_view key) {
  for (const char* suffix : {".json", ".json.bak", ".json.tmp", ".json.delete-pending"}) {
    if (Engine::FileSystem::Exists(savesFolder / (std::string(key) + suffix))) return true;
  }
  return false;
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
  const std::filesystem::path folder = Engine::DataFolder::Path();
  if (folder.empty() || !HasRecoveryFiles(folder / "saves", stored)) return rootText;
  return stored;
}

}  // namespace QuarnHalvane::Core
