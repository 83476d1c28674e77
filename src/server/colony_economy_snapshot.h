#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {
struct GameSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Server {

// The rules of the colony economy merge while the server owns the economy: a reply's world is
// folded three ways (checkpoint, fresh capture, server copy). The server's own sections are
// taken whole, PvP-touched sections go to ColonyPvpReconcile, and everything else must come
// out as the phone has it. Nothing here changes the documents it is given; main thread only.
class ColonyEconomySnapshot {
 public:
  static constexpr const char* UnsupportedProtocolText =
      "Koloni ekonomi sürümü desteklenmiyor. Bekleyen işlem korundu; sunucu bağlantısını güncelle.";
  static constexpr const char* IdentityText = "Koloni yanıtının hesap kimliği doğrulanamadı. İşlem kaydı korundu.";
  static constexpr const char* MissingWorldText = "Koloni yanıtında kayıt eksik. İşlem kaydı korundu; yeniden dene.";
  static constexpr const char* UnreadableText = "Koloni yanıtı okunamadı. İşlem kaydı korundu; yeniden dene.";
  static constexpr const char* LegacyTravelText =
      "Eski yerel görev değişimi sunucuda doğrulanamıyor. Uzlaştırma gerekli; sunucudaki kayıt korundu.";
  static constexpr const char* MissingDocumentText = "Koloni eşitleme kaydı eksik.";
  static constexpr const char* SyncSectionPrefix = "Koloni kaydını eşitle: ";
  // The server refuses colonies of an older resource model.
  static constexpr int64_t MinimumResourceModelVersion = 79;

  // The twenty server-owned sections, in their fixed order.
  static std::span<const std::string_view> Fields();
  // The three projections the merge takes from the server like the twenty.
  static std::span<const std::string_view> Projections();
  // Sections the final equality check of the apply leaves alone.
  static bool Exempt(std::string_view section);

  // The save record as the server's world document: one conversion for the capture, the
  // upload and the checkpoint (compact server profile: enums as numbers, nulls written,
  // integral doubles with ".0"), read back so its numbers have the reply's kinds.
  static Engine::Json::Value ServerDocument(const Core::GameSaveData& record);

  // Checks a reply's world and parses it into `world`; false with `error` set and `world`
  // empty otherwise.
  static bool TryReadResponse(int32_t protocol, std::string_view json, std::string_view replyOwner,
                              std::string_view owner, std::optional<Engine::Json::Value>& world, std::string& error);

  // A copy without members whose value is null, at every depth (null array elements stay);
  // none for an absent value or a bare null.
  static std::optional<Engine::Json::Value> WithoutNulls(const Engine::Json::Value* value);
  // Deep equality of the WithoutNulls forms: a bare null equals an absent value.
  static bool Equivalent(const Engine::Json::Value* left, const Engine::Json::Value* right);

  // Guards local travel changes of older builds that the server cannot verify; the refusal
  // text or none. `server` may be null.
  static std::optional<std::string> LegacyHullTransitionError(const Engine::Json::Value* before,
                                                              const Engine::Json::Value* current,
                                                              const Engine::Json::Value* server);

  // The three-way merge into `merged` (true), or `error` set and `merged` empty (false).
  static bool TryMerge(const Engine::Json::Value* baseline, const Engine::Json::Value* local,
                       const Engine::Json::Value* server, std::optional<Engine::Json::Value>& merged,
                       std::string& error, std::string_view authenticatedOwner);

  // The local and server worlds agree on a shared-world gather or hunt that is still out.
  static bool MatchingNormalDispatch(const Engine::Json::Value* local, const Engine::Json::Value* server);

  // The server's "ResourceModelVersion" as an integer; none when it is missing or no integer,
  // which counts as older than any model.
  static std::optional<int64_t> ResourceModelVersion(const Engine::Json::Value& world);
};

}  // namespace QuarnHalvane::Server
