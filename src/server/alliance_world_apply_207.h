#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/save/arena_connection.h"
#include "core/save/arena_remote_view.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Server {

class IRemoteClientSession;

// The server client's state the appliers read and write: its connection record, its latest
// view (null before one), its error text and the colony behind the session port.
struct AllianceWorldClient {
  Core::ArenaConnection& Connection;
  const Core::ArenaRemoteView* View;
  std::optional<std::string>& Error;
  IRemoteClientSession& Session;
  bool Configured = false;
  // The full colony merge of the current view; true when it applied. A refusal leaves its text
  // in Error.
  std::function<bool()> MergeColonyEconomy;
};

// Takes the server's results of alliance and captain commands into the colony, but only when
// the server's world differs from the last applied one (the checkpoint) in what that result can
// change: help on running jobs, a donation, a convoy order, the server's unit lanes and their
// deliveries. Every check runs before the first change; a refusal leaves its Turkish text in
// Error and the colony, the checkpoint, the revisions and the pending command as they were. A
// success ends with the server's world as the checkpoint, both revisions the reply's and a save;
// a save found blocked then answers false with the session's reason.
//
// Nothing here throws on a document's shape. Main thread only; no state.
class AllianceWorldApply207 {
 public:
  static constexpr const char* NotVerifiedText =
      "Birlik sonucu henüz doğrulanamadı. İşlem kaydı korunuyor; yeniden deneyin.";
  static constexpr const char* OutOfStepText = "Koloni kaydı değişti. Hesap eşitlemesini tamamla.";
  static constexpr const char* BuildingsOrResearchText =
      "Bina veya araştırma kaydı değişti; koloni eşitlemesi gerekiyor.";
  static constexpr const char* OtherSectionText =
      "Filo dönüşü veya başka koloni işlemi bekliyor. Önce koloni kaydını eşitle.";
  static constexpr const char* OtherMembersText = "Kaynak veya Velix kaydını eşitle. Bağış makbuzu korunuyor.";
  static constexpr const char* ResourceText = "Kaynak eşitlemesi gerekiyor.";
  static constexpr const char* DonationText = "Bağış sonrası kaynak eşitlemesi gerekiyor; işlem makbuzu korundu.";
  static constexpr const char* BuildingText = "Bina kaydını eşitle.";
  static constexpr const char* ConvoyText =
      "Kervan ile birlikte filo veya araştırma kaydı değişti. Koloni eşitlemesini tamamla; siparişin korunuyor.";

  static constexpr const char* MilitaryOtherText =
      "Üretimle birlikte başka koloni işlemi geldi. Koloni eşitlemesini tamamla; ödenmiş iş korunuyor.";
  static constexpr const char* LocalLaneText = "Yerel üretim hattını eşitle.";
  static constexpr const char* FleetLayoutText = "Filo düzenini eşitle; üretim teslimi korunuyor.";
  static constexpr const char* InventoryText = "Filo envanterini eşitle.";
  static constexpr const char* PaymentResourceText = "Kaynak kaydını eşitle.";
  static constexpr const char* PaymentText = "Üretim ödemesini koloni kaydıyla eşitle.";

  static constexpr const char* CaptainNotVerifiedText = "Kaptan sonucu henüz doğrulanamadı. İşlem kaydı korunuyor.";
  static constexpr const char* CaptainStaleText = "Eski kaptan yanıtı uygulanmadı. İşlem kaydı korunuyor.";
  static constexpr const char* CaptainSyncText =
      "Kaptan gelişimi için hesap eşitlemesini tamamlayın. İşlem kaydı korunuyor.";

  // The reply of an alliance command: true when applied and saved, or when there was nothing
  // new to apply.
  static bool TryApplyAllianceWorld(AllianceWorldClient& client);
  // A server world whose unit production changed since the checkpoint `before`.
  static bool TryApplyMilitaryProduction(AllianceWorldClient& client, const Engine::Json::Object& before,
                                         const Engine::Json::Object& after);
  // The reply of a captain development command, through the full colony merge.
  static bool TryApplyCaptainDevelopment(AllianceWorldClient& client);
};

}  // namespace QuarnHalvane::Server
