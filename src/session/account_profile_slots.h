#pragma once

#include <string>
#include <string_view>

#include "engine/json/json_fwd.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Core {
struct ArenaRemoteView;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Server {
struct AccountLoginReply;
}  // namespace QuarnHalvane::Server

namespace QuarnHalvane::Session {

class ISaveStorage;
class ISaveRecoveryStorage;

// Save keys per server account, derived from a root key ("profile" or an acceptance profile),
// and which key of a root was selected last (stored setting "quarn.account.selected." + root).
class AccountProfileSlots {
 public:
  static constexpr std::string_view Separator = "-account-";
  static constexpr std::string_view SelectedSettingPrefix = "quarn.account.selected.";

  static constexpr const char* UnverifiedText = "Hesap doğrulanamadı; mevcut koloni açık kaldı.";
  static constexpr const char* RecoverFirstText = "Hedef hesabın yerel kaydı kurtarılmalı; mevcut dosyalar korunuyor.";
  static constexpr const char* OtherOwnerText = "Hedef kaydın hesap kimliği uyuşmuyor.";
  static constexpr const char* NoColonyText = "Bu hesapta henüz koloni yok. Önce hesabında koloni oluşturmalısın.";
  static constexpr const char* IncompatibleText = "Koloni kaydı bu sürümle uyumlu değil.";
  static constexpr const char* ColonyOwnerText = "Koloni sahibi doğrulanamadı.";
  static constexpr const char* NotWrittenText = "Hesap kaydı yazılamadı; mevcut koloni açık kaldı.";

  // The part of a key before the first "-account-" (the whole key without one).
  static std::string Root(std::string_view key);
  // The account's key under the root of `current`: the root, "-account-" and the lower-case
  // hex SHA-256 of the lower-cased address without trailing "/", a line feed and the player id.
  static std::string Key(std::string_view current, std::string_view url, std::string_view playerId);
  // The key to load for this root: the stored selection when it is a well-formed account key
  // of this root that still has files on the device, else the root itself.
  static std::string Selected(std::string_view root);
  // Stores `target` as the selection of the root of `current`, on disk at once.
  static void Select(std::string_view current, std::string_view target);
  // Finds or builds the save of the account that signed in, writes its connection (address,
  // player id, the new token, no cached view) into it and verifies the write; returns its key.
  // Refusals throw Engine::InvalidOperationError with the player's text; storage errors pass
  // through. Files of other keys are never written.
  static std::string Stage(ISaveStorage& storage, const ISaveRecoveryStorage& recovery, std::string_view current,
                           std::string_view url, const Server::AccountLoginReply* login,
                           const Core::ArenaRemoteView* view);
  // The document's connection is this account's on this server, and its colony link, if any,
  // is linked to no other account.
  static bool Matches(const Engine::Json::Value& document, std::string_view url, std::string_view playerId);
};

}  // namespace QuarnHalvane::Session
