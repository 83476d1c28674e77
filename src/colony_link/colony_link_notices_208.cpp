/*
 * Turns a refusal text of the colony link into the notice shown to the player, in Turkish or
 * English. Dispatch and recall each have a constant table and a general row, and both go through
 * the same lookup. Texts are compared byte for byte, so when the wording of a refusal changes, its
 * row has to change with it or the player gets the general notice.
 */
#include "colony_link/colony_link_notices_208.h"

#include <array>

namespace QuarnHalvane::ColonyLink {
namespace {

// Holds views and owns no text, which works because the rows are built from string literals that
// live as long as the program. The last two columns have the same type, so swapping them compiles
// and shows the wrong language.
struct NoticeRow {
  std::string_view refusal;
  std::string_view turkish;
  std::string_view english;
};

// The size is deduced from the rows, so adding one needs no count. Different refusals may share a
// notice, as the first two do.
constexpr std::array DispatchRows{
    NoticeRow{"Filo yuvası zaten görevde.", "Filo zaten görevde. Hazır başka bir filo seç.",
              "This fleet is already deployed. Select another ready fleet."},
    NoticeRow{"Filo zaten görevde.", "Filo zaten görevde. Hazır başka bir filo seç.",
              "This fleet is already deployed. Select another ready fleet."},
    NoticeRow{"Hedef sona erdi veya halka kapalı.", "Hedef sona erdi veya halka kapalı. Haritadan yeni bir hedef seç.",
              "The target expired or its ring is closed. Select another target on the map."},
    NoticeRow{"Yeterli Flux yok.", "Flux yetersiz. Gönderim maliyetini kontrol edip yeniden dene.",
              "Not enough Flux. Check the dispatch cost and retry."},
    NoticeRow{"Av hedefi artık burada değil.", "Av hedefi artık burada değil. Yeni bir hedef ara.",
              "The hunt target is no longer here. Search for another target."},
    NoticeRow{"Seçilen Hauler sayısı geçersiz veya gemiler artık hazır değil.",
              "Hazır Hauler seçimi değişti. Güncel filoyu yükleyip yeniden seç.",
              "Ready Haulers have changed. Reload the current fleet and select again."},
    NoticeRow{"Hazır Hauler gerekiyor.", "Hazır Hauler seçimi değişti. Güncel filoyu yükleyip yeniden seç.",
              "Ready Haulers have changed. Reload the current fleet and select again."},
    NoticeRow{"Kaptanın aktif kadroda olması gerekiyor.", "Kaptanı aktif kadroya ekle veya başka bir kaptan seç.",
              "Add the captain to the active roster or select another captain."},
    NoticeRow{"Hazır ve yükü boş bir filo seç.", "Hazır ve yükü boş bir filo seç.",
              "Select a ready fleet with an empty cargo hold."},
    NoticeRow{"Kaynak artık burada değil veya bu kaynağa erişimin yok.",
              "Kaynak artık kullanılamıyor. Yeni bir toplama alanı ara.",
              "This resource is no longer available. Search for another gathering site."},
};
// Stands outside the table with an empty refusal that is never compared.
constexpr NoticeRow DispatchOther{{},
                                  "Gönderim reddedildi. Güncel filo ve hedef durumunu yenileyip tekrar dene.",
                                  "Dispatch was rejected. Refresh the fleet and target status, then retry."};

// Separate from the dispatch rows because the same text can mean something else here: "Filo zaten
// görevde." has a notice for a dispatch but gets the general one for a recall.
constexpr std::array RecallRows{
    NoticeRow{"Geri çağırma için 50 Velix gerekiyor.", "Geri çağırma için 50 Velix gerekiyor. Ücret alınmadı.",
              "Recall requires 50 Velix. No fee was charged."},
    NoticeRow{"Filo zaten dönüyor veya döndü.", "Filo zaten dönüyor veya döndü. Görev listesini yenile.",
              "The fleet is already returning or has returned. Refresh the mission list."},
    NoticeRow{"Hesap işlemi bitince yeniden dene.", "Hesap işlemi bitince geri çağırmayı yeniden dene.",
              "Retry recall after the account action finishes."},
    NoticeRow{"Kayıt yazılamıyor; geri çağırma gönderilemedi.",
              "Geri çağırma kaydedilemedi ve gönderilmedi. Kaydı eşitleyip yeniden dene.",
              "Recall could not be saved or sent. Sync your save and retry."},
    NoticeRow{"Görev bulunamadı.", "Görev artık bulunamıyor. Görev listesini yenile.",
              "The mission is no longer available. Refresh the mission list."},
};
constexpr NoticeRow RecallOther{{},
                                "Geri çağırma tamamlanamadı. Güncel filo durumunu yenileyip tekrar dene.",
                                "Recall could not be completed. Refresh the fleet status and retry."};

// The row count is a template parameter, so one function serves both the 10 dispatch rows and the
// 5 recall rows.
template <size_t N>
std::string Match(const std::array<NoticeRow, N>& rows, const NoticeRow& other, std::string_view refusal,
                  bool english) {
  // Starts at the general row, so a miss needs no branch of its own and the pointer is never null.
  const NoticeRow* found = &other;
  for (const NoticeRow& row : rows)
    if (row.refusal == refusal) {
      found = &row;
      break;
    }
  // Copies the text, so the caller owns the result.
  return std::string(english ? found->english : found->turkish);
}

}  // namespace

std::string DispatchRejectionNotice208(std::string_view refusal, bool english) {
  return Match(DispatchRows, DispatchOther, refusal, english);
}

std::optional<std::string> RecallNotice208(const std::optional<std::string>& refusal, bool english) {
  // Only an absent refusal ends here. One that is present but empty goes on to the lookup and gets
  // the general notice.
  if (!refusal) return std::nullopt;
  return Match(RecallRows, RecallOther, *refusal, english);
}

}  // namespace QuarnHalvane::ColonyLink
