/*
 * Picks one screen state from a set of flags and turns a state into its English or Turkish status
 * line. State tests the flags in sequence and the first match wins, so the order of its returns is
 * the precedence; Message then depends on the state and the language alone. Neither keeps anything
 * between calls, and the texts are literals, so the returned views stay valid.
 */
#include "committee/committee_screen_207.h"

namespace QuarnHalvane::Committee {

CommitteeScreenState207 CommitteeScreen207::State(bool unlocked, bool local, bool configured, bool loading, bool busy,
                                                  int64_t, bool error, bool verified, bool hasDay) {
  using S = CommitteeScreenState207;
  if (!unlocked) return S::Locked;
  if (local) return S::Local;
  if (!configured) return S::Disconnected;
  if (loading) return S::Loading;
  if (error) return S::Failed;
  // Stands before the busy check so that verified data for the day stays Ready while another
  // account operation runs. With verified true but hasDay false the result is Waiting or
  // Unavailable.
  if (verified && hasDay) return S::Ready;
  if (busy) return S::Waiting;
  return S::Unavailable;
}

std::string_view CommitteeScreen207::Message(CommitteeScreenState207 state, bool english) {
  switch (state) {
    case CommitteeScreenState207::Locked:
      return english ? "Requires Command Centre level 5 and completed prologue."
                     : "Komuta Merkezi 5. seviye ve tamamlanmış eğitim gerekli.";
    case CommitteeScreenState207::Local:
      return english ? "Local test progress" : "Yerel deneme ilerlemesi";
    case CommitteeScreenState207::Disconnected:
      return english ? "Connect your account to view shared event progress."
                     : "Ortak etkinlik ilerlemesini görmek için hesabına bağlan.";
    case CommitteeScreenState207::Loading:
      return english ? "An event request is in progress…" : "Etkinlik isteği sürüyor…";
    case CommitteeScreenState207::Waiting:
      return english ? "Waiting for the current account operation to finish."
                     : "Devam eden hesap işleminin tamamlanması bekleniyor.";
    case CommitteeScreenState207::Failed:
      return english ? "Event progress could not be verified. Retry when connected."
                     : "Etkinlik ilerlemesi doğrulanamadı. Bağlantını kontrol edip yeniden dene.";
    case CommitteeScreenState207::Unavailable:
      return english ? "Current event data has not been verified." : "Güncel etkinlik bilgisi henüz doğrulanmadı.";
    // Ready shares the return below the switch with any value that is not an enumerator, such as
    // 42.
    case CommitteeScreenState207::Ready:
      break;
  }
  return english ? "Server-confirmed event progress" : "Sunucuda doğrulanmış etkinlik ilerlemesi";
}

}  // namespace QuarnHalvane::Committee
