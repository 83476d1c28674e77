/*
 * Holds the archive's texts and turns a player's held record numbers into profile cosmetics.
 * Deliver reads the saved archive without changing it, tests it page by page, and hands the earned
 * pieces and title to the cosmetics interface. It works everything out afresh from the held
 * records on each call and keeps no note of what it has delivered, so repeated calls send the same
 * ids again.
 */
#include "exploration/signal_archive.h"

#include <algorithm>
#include <string>

#include "core/i_arena_cosmetics.h"
#include "core/save/exploration_save_data.h"

namespace QuarnHalvane::Exploration {

// Written from the English archive texts that the exploration panel shows (see data/README.md).
const std::array<std::string_view, 24> SignalArchive::Records{
    "Yıpranmış Panel — Panelin altındaki izler, son savaşın bıraktığı hasardan daha eski.",
    "Kesik Hat — İnsanların iletişim hattı sustu. Otomatik bakım sistemi hâlâ bir yanıt bekliyor.",
    "Eski Yuva — Kalıntı katmanları, yaratıkların bu bölgede çok uzun zamandır yaşadığını gösteriyor.",
    "İki Kayıt — İnsan mürettebat ile yapay zekâ aynı çatışmayı farklı kaydetmiş.",
    "Kalan Enerji — Terk edilmiş istasyonda tek bir devre hâlâ çalışıyor; hiçbir silaha bağlı değil.",
    "Dış Halka Haritası — Altı kayıt birleşince eski yerleşimler arasındaki bağlar görünür oluyor.",
    "Sessiz Koridor — Rota boyunca dizilen işaretler, bir zamanlar yoğun trafik taşıyan bir geçidi gösteriyor.",
    "Boş İstasyon — Tahliye listesi yarıda kesiliyor. Son ayrılan geminin kimliği belli değil.",
    "Kadim Geçiş — Yaratık izleri insan istasyonlarının temellerinin altından geçiyor.",
    "Çakışan Emir — Savaş günlüğünde iki komut kaydı var; hangisinin ulaştığı belli değil.",
    "Onarım Döngüsü — Bir bakım ağı, artık var olmayan bir istasyon için malzeme istemeyi sürdürüyor.",
    "İkinci Halka — Arşiv, insan ve yapay zekâ rotalarının savaştan önce nerede kesiştiğini gösteriyor.",
    "Tapınak Eşiği — Çökmüş girişteki aşınma, yıkımdan önce de uzun bir geçmişe işaret ediyor.",
    "Kırık Kayıt — Tapınaktan kalan veriler eksik. Boşluklar tahminle doldurulmuyor.",
    "Eski Savunma — Duvarlarda tek bir savaşın değil, farklı dönemlerin onarım izleri var.",
    "Sönen Işık — Bir aydınlatma aygıtı merkeze dönük. Neyle haberleştiği bilinmiyor.",
    "Taş ve Devre — Yapı kalıntıları ile daha yeni devreler aynı yeri paylaşıyor, ama yaşları uyuşmuyor.",
    "Üçüncü Halka — Yıkılmış tapınakların kayıtları merkeze uzanan eksik bir harita oluşturuyor.",
    "Merkez Yankısı — Alıcı aynı sinyali yeniden duyuyor. Kaynağı kesin olarak belirlenemedi.",
    "Eski Frekans — Sinyalin bir kısmı dış halkalarda bulunan kayıtlarla örtüşüyor.",
    "Kayıp Aralık — İki ölçüm arasındaki sessizlik de arşivlendi; verinin yokluğu gizlenmiyor.",
    "Kadim Varlık — Merkezin çevresindeki izler de yeni değil. Yaratıkların kaynağı sinyal değil.",
    "Birleşen Harita — İnsan, yapay zekâ ve tapınak kayıtları aynı koordinatlarda kesişiyor.",
    "Sessizliğin Haritacısı — Yirmi dört kayıt tamamlandı. Harita büyüdü; bilinmeyenler de görünür oldu.",
};

void SignalArchive::Deliver(const Core::SignalNetworkSave& network, Core::IArenaCosmetics& cosmetics) {
  // Looks for presence only, so the order of the saved records does not matter and a number stored
  // twice is not counted twice.
  const auto holds = [&network](int32_t record) {
    return std::find(network.Archive.begin(), network.Archive.end(), record) != network.Archive.end();
  };
  int32_t held = 0;
  for (int32_t page = 0; page < 4; ++page) {
    // One missing record disqualifies its page: records 0 to 4 without 5 earn nothing for page 0.
    bool whole = true;
    for (int32_t record = page * 6; record < (page + 1) * 6; ++record) whole = whole && holds(record);
    if (!whole) continue;
    // Counts whole pages only. With 23 records held, three pages are whole and held ends at 18, so
    // three pieces are given and no title.
    held += 6;
    // The id counts pages from 1 while the loop counts from 0, so records 0 to 5 give
    // "exploration:region:1". Changing the form of the id would make an already delivered piece
    // look like a different one.
    cosmetics.AddBackgroundPiece("exploration:region:" + std::to_string(page + 1));
  }
  if (held == Core::SignalNetworkSave::ArchiveRecords) cosmetics.AddTitle(TitleId);
}

}  // namespace QuarnHalvane::Exploration
