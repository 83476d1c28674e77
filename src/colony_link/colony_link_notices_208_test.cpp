/*
 * Checks both notice functions against a list of refusal texts, each looked up once in Turkish and
 * once in English. The expected notices are written out again here and not read from the
 * implementation, so changing a notice means changing it in both places. After the known refusals
 * come texts that must fall through to the general notice, and the last test covers a recall that
 * was not refused.
 */
#include "colony_link/colony_link_notices_208.h"

#include <gtest/gtest.h>

#include <string>

namespace QuarnHalvane::ColonyLink {
namespace {

// One refusal and the notice expected for it in each language.
struct NoticeCase {
  const char* refusal;
  const char* turkish;
  const char* english;
};

// The general notices, named because several rows that match nothing expect them.
constexpr const char* DispatchTr = "Gönderim reddedildi. Güncel filo ve hedef durumunu yenileyip tekrar dene.";
constexpr const char* DispatchEn = "Dispatch was rejected. Refresh the fleet and target status, then retry.";
constexpr const char* RecallTr = "Geri çağırma tamamlanamadı. Güncel filo durumunu yenileyip tekrar dene.";
constexpr const char* RecallEn = "Recall could not be completed. Refresh the fleet status and retry.";

TEST(ColonyLinkNotices, DispatchRefusalsGiveTheirNoticeInBothLanguages) {
  // The first ten rows cover the dispatch table, including pairs of refusals that share one
  // notice. The last row is a known recall refusal; it gets the general text here, which would
  // change if the two tables were merged.
  const NoticeCase cases[] = {
      {"Filo yuvası zaten görevde.", "Filo zaten görevde. Hazır başka bir filo seç.",
       "This fleet is already deployed. Select another ready fleet."},
      {"Filo zaten görevde.", "Filo zaten görevde. Hazır başka bir filo seç.",
       "This fleet is already deployed. Select another ready fleet."},
      {"Hedef sona erdi veya halka kapalı.", "Hedef sona erdi veya halka kapalı. Haritadan yeni bir hedef seç.",
       "The target expired or its ring is closed. Select another target on the map."},
      {"Yeterli Flux yok.", "Flux yetersiz. Gönderim maliyetini kontrol edip yeniden dene.",
       "Not enough Flux. Check the dispatch cost and retry."},
      {"Av hedefi artık burada değil.", "Av hedefi artık burada değil. Yeni bir hedef ara.",
       "The hunt target is no longer here. Search for another target."},
      {"Seçilen Hauler sayısı geçersiz veya gemiler artık hazır değil.",
       "Hazır Hauler seçimi değişti. Güncel filoyu yükleyip yeniden seç.",
       "Ready Haulers have changed. Reload the current fleet and select again."},
      {"Hazır Hauler gerekiyor.", "Hazır Hauler seçimi değişti. Güncel filoyu yükleyip yeniden seç.",
       "Ready Haulers have changed. Reload the current fleet and select again."},
      {"Kaptanın aktif kadroda olması gerekiyor.", "Kaptanı aktif kadroya ekle veya başka bir kaptan seç.",
       "Add the captain to the active roster or select another captain."},
      {"Hazır ve yükü boş bir filo seç.", "Hazır ve yükü boş bir filo seç.",
       "Select a ready fleet with an empty cargo hold."},
      {"Kaynak artık burada değil veya bu kaynağa erişimin yok.",
       "Kaynak artık kullanılamıyor. Yeni bir toplama alanı ara.",
       "This resource is no longer available. Search for another gathering site."},
      // Matched exactly: a near miss, another case, the English form or nothing is the general text.
      {"Yeterli Flux yok", DispatchTr, DispatchEn},
      {"yeterli flux yok.", DispatchTr, DispatchEn},
      {"Yeterli Flux yok. ", DispatchTr, DispatchEn},
      {"Not enough Flux.", DispatchTr, DispatchEn},
      {"", DispatchTr, DispatchEn},
      {"Görev bulunamadı.", DispatchTr, DispatchEn},
  };
  for (const NoticeCase& c : cases) {
    // Names the refusal in a failure message, since the rows share the same two checks.
    SCOPED_TRACE(c.refusal);
    // The function returns a std::string, so this compares characters and not pointers.
    EXPECT_EQ(DispatchRejectionNotice208(c.refusal, false), c.turkish);
    EXPECT_EQ(DispatchRejectionNotice208(c.refusal, true), c.english);
  }
}

TEST(ColonyLinkNotices, RecallRefusalsGiveTheirNoticeInBothLanguages) {
  // The five recall refusals come first. The rows after them fall through in three ways: empty
  // text, a missing full stop, and a refusal that only the dispatch table knows.
  const NoticeCase cases[] = {
      {"Geri çağırma için 50 Velix gerekiyor.", "Geri çağırma için 50 Velix gerekiyor. Ücret alınmadı.",
       "Recall requires 50 Velix. No fee was charged."},
      {"Filo zaten dönüyor veya döndü.", "Filo zaten dönüyor veya döndü. Görev listesini yenile.",
       "The fleet is already returning or has returned. Refresh the mission list."},
      {"Hesap işlemi bitince yeniden dene.", "Hesap işlemi bitince geri çağırmayı yeniden dene.",
       "Retry recall after the account action finishes."},
      {"Kayıt yazılamıyor; geri çağırma gönderilemedi.",
       "Geri çağırma kaydedilemedi ve gönderilmedi. Kaydı eşitleyip yeniden dene.",
       "Recall could not be saved or sent. Sync your save and retry."},
      {"Görev bulunamadı.", "Görev artık bulunamıyor. Görev listesini yenile.",
       "The mission is no longer available. Refresh the mission list."},
      // An empty refusal is still a refusal; dispatch texts are not recall texts.
      {"", RecallTr, RecallEn},
      {"Görev bulunamadı", RecallTr, RecallEn},
      {"Filo zaten görevde.", RecallTr, RecallEn},
  };
  for (const NoticeCase& c : cases) {
    SCOPED_TRACE(c.refusal);
    // The empty row arrives as an optional that holds an empty string, so it reaches the lookup
    // and does not take the early return for an absent refusal.
    EXPECT_EQ(RecallNotice208(std::string(c.refusal), false), c.turkish);
    EXPECT_EQ(RecallNotice208(std::string(c.refusal), true), c.english);
  }
}

// Tried in both languages, because the flag must not matter when there is no refusal. An empty
// string in place of no value would fail, as an optional holding one is not equal to nullopt.
TEST(ColonyLinkNotices, AnAcceptedRecallHasNoNotice) {
  EXPECT_EQ(RecallNotice208(std::nullopt, false), std::nullopt);
  EXPECT_EQ(RecallNotice208(std::nullopt, true), std::nullopt);
}

}  // namespace
}  // namespace QuarnHalvane::ColonyLink
