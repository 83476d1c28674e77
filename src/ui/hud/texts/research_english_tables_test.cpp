/*
 * Checks the research tables from two sides: the shipped JSON must match the id and key lists
 * below and a sample of wordings, and small inline JSON texts must be refused with nothing left in
 * the table. Both tests call FromJsonText directly and not Shared, so no table cached in a static
 * carries over between them. The lists are compared as whole vectors, so adding, removing or
 * moving a row in the data needs the same change here.
 */
#include "ui/hud/texts/research_english_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/assets.h"

namespace QuarnHalvane::UI {
namespace {

// Every research id and Turkish key the screens look up, in the order of the design's table.
const std::vector<std::string> ExpectedIds{"R2_MetalProduction",
                                           "R2_MetalGathering",
                                           "R2_MetalExtraction",
                                           "R2_WaterProduction",
                                           "R2_WaterGathering",
                                           "R2_WaterExtraction",
                                           "R2_IonexProduction",
                                           "R2_IonexGathering",
                                           "R2_IonexExtraction",
                                           "R2_CrystalProduction",
                                           "R2_CrystalGathering",
                                           "R2_CrystalExtraction",
                                           "R2_GatherTravel",
                                           "R2_GatherCargo",
                                           "R2_ProductionBuffer",
                                           "R2_ResourceProtection",
                                           "R2_ProductionEnergy",
                                           "R2_Construction",
                                           "R2_Storage",
                                           "R2_Materials",
                                           "R2_Growth",
                                           "R2_Research",
                                           "R2_Population",
                                           "R2_ReactorOutput",
                                           "R2_Fuel",
                                           "R2_LoadBalancing",
                                           "R2_WasteHeat",
                                           "R2_Synchronization",
                                           "R2_Stabilization",
                                           "R2_Readiness",
                                           "R2_FleetCapacity",
                                           "R2_DamageControl",
                                           "R2_LossMitigation",
                                           "R2_Robot",
                                           "R2_Raider",
                                           "R2_Guardian",
                                           "R2_Warship",
                                           "R2_Recovery",
                                           "R2_Morale",
                                           "R2_RallyCombat",
                                           "R2_Defense",
                                           "R2_Formation",
                                           "R2_T10",
                                           "R2_Propulsion",
                                           "R2_Cargo",
                                           "R2_Tonnage",
                                           "R2_Dispatch",
                                           "R2_Return",
                                           "R2_RallyLogistics",
                                           "R2_Salvage",
                                           "R2_Navigation",
                                           "R2_EventScore",
                                           "R2_TaskScore",
                                           "R2_BuildScore",
                                           "R2_ResearchScore",
                                           "R2_ProductionScore",
                                           "R2_CombatScore",
                                           "R2_AdvancedRewards",
                                           "R2_Intelligence",
                                           "R2_DoubleToken",
                                           "R2_DoubleBag",
                                           "R2_ExtraEntry",
                                           "R2_TokenReserve",
                                           "R2_SuperiorRewards",
                                           "R2_EventShop",
                                           "R2_BonusChest",
                                           "R2_Mastery",
                                           "R2_WeeklyCommittee",
                                           "R2_Pioneer",
                                           "R2_ColonyProduction",
                                           "R2_ColonyStorage",
                                           "R2_ColonyBuild",
                                           "R2_ColonyEnergy",
                                           "R2_ColonyTravel",
                                           "R2_ColonyCargo",
                                           "R2_Specialization",
                                           "R2_Autonomy",
                                           "R2_Adaptation",
                                           "R2_Infrastructure",
                                           "R2_Network",
                                           "R2_ShipmentChannel",
                                           "R2_ColonyCapacity",
                                           "R2_Scan",
                                           "R2_Anomaly",
                                           "R2_Signal",
                                           "R2_Decode",
                                           "R2_Classification",
                                           "R2_WreckAnalysis",
                                           "R2_Creature",
                                           "R2_Colossal",
                                           "R2_Spacetime",
                                           "R2_AdvancedAnomaly",
                                           "R2_Xenotech",
                                           "R2_Integration",
                                           "R2_CentralSignal"};

// Position matters as much as spelling, because the list is compared element by element with the
// rows in file order. Neighbouring literals without a comma join into one string: the text that
// starts with DEC-RESEARCH-TONNAGE-030 spans two source lines but is a single key. A comma dropped
// elsewhere would merge two keys in the same silent way and shift all that follow.
const std::vector<std::string> ExpectedKeys{
    "Atış hızı",
    "Üretim",
    "Toplama",
    "İnşaat hızı",
    "Araştırma hızı",
    "Reaktör çıkışı",
    "Gemi onarım hızı",
    "Moral kaybı",
    "Kendi birliklerinin ortak saldırı hasarı",
    "Karma filo gemi hasarı",
    "Rally gidiş hızı",
    "Uzun mesafe cezası azaltımı",
    "Salvager enkaz kargosu",
    "Enkaz sefer hızı",
    "Depo",
    "Nüfus büyümesi",
    "Nüfus kapasitesi",
    "Enerji tüketimi",
    "Yakıt tüketimi",
    "Kaynak maliyeti",
    "Toplam enerji ihtiyacı",
    "Açıkta reaktör desteği",
    "Üretim tampon kapasitesi",
    "Korunan kaynak tabanı",
    "Üretim alanı",
    "Tonaj",
    "Sefer hızı",
    "Kargo",
    "Toplama seferi",
    "Toplama yükü",
    "Dönüş hızı",
    "Kaynak Üretimi",
    "Harita Toplama",
    "İleri Üretim",
    "Saha Ekonomisi",
    "Ekonomik Optimizasyon",
    "Enerji Verimliliği",
    "Temel Mühendislik",
    "Gelişim",
    "Bilgi ve Toplum",
    "Enerji",
    "Sistem Optimizasyonu",
    "Entegre Sistemler",
    "Temel Hazırlık",
    "Savaş Dayanıklılığı",
    "Sınıf Doktrinleri",
    "Muharebe Sonuçları",
    "Taktik Uzmanlık",
    "T10 Protokolü",
    "Temel Lojistik",
    "Filo Kapasitesi",
    "Operasyonel Verimlilik",
    "Uzman Lojistik",
    "İleri Navigasyon",
    "Komite Katılımı",
    "Aktivite Uzmanlıkları",
    "Ödül Erişimi",
    "Mini-game Uzmanlığı",
    "Üst Düzey Ödüller",
    "Komite Ustalığı",
    "Koloni Kuruluşu",
    "Koloni Gelişimi",
    "Koloni Lojistiği",
    "Koloni Uzmanlaşması",
    "İleri Yerleşim",
    "Koloni Ağı",
    "Galaktik Yayılım",
    "Tarama ve Keşif",
    "Sinyal Bilimi",
    "Anomali Bilimi",
    "Xenobiyoloji",
    "Uzay-Zaman",
    "Xenoteknoloji",
    "Merkez Sinyal",
    "Eski kayıt: ilerleme ve kazanılmış bonuslar korunuyor.",
    "Azami seviye tamamlandı.",
    "Bu araştırma zaten sürüyor.",
    "Araştırma hattı dolu. İkinci hat için Birliğinize bağlı 4 Sinyal gerekir.",
    "İki araştırma hattı da dolu.",
    "Gerekli kaynaklar yetersiz.",
    "DKK Nişanı",
    "DEC-RESEARCH-TONNAGE-030: Askerî tekrar kaldırıldı. Filo tonajı Lojistik → Tonaj Optimizasyonu üzerinden "
    "geliştirilir.",
    "Oyunda sefer hazırlık gecikmesi yok. Sohbet kararı gereği bu araştırma gösterilmez.",
    "Sömürge enerji tüketim eğrileri henüz yazılmamış; indirim uygulanacak taban yok.",
    "Uzmanlık seçimi ve değişim bekleme süresi henüz belirlenmemiş.",
    "Otomatik sevkiyatın taban aralığı henüz tanımlı değil.",
    "Kaynakta önerilen uzaklık cezası mevcut ring üretim katsayılarından farklı; yeni ceza kararı bekleniyor.",
    "Ek altyapı modülü ve modül slotu sistemi henüz tanımlı değil.",
    "Otonomi önkoşulu ve eşzamanlı transfer sınırı uyarlaması tamamlanmadı.",
    "Başlangıç sömürge kapasitesi kaynakta açık bırakılmış; mevcut üs sınırı korunuyor.",
    "Derin Uzay tarama/anomali içerikleri ve ödül tabloları henüz oyun akışına bağlı değil.",
    "İkinci etki ödül/analiz arasında kaynakta kesinleştirilmemiş.",
    "Final bölge/içerik zinciri ve L5 için ana milestone kapsamı henüz tamamlanmamış.",
    "Kaynak yapıları seviyeleriyle üretir; dördüncü alanın ekleneceği alanlı bir yapı yok."};

// One sampled row: the key handed to FindUi and the exact wording it must give back. The pointers
// refer to string literals, which live as long as the program, so copying a Given is harmless.
struct Given {
  const char* turkish;
  const char* english;
};

// Uses EXPECT and not ASSERT because the fatal gtest macros return without a value and so do not
// compile in a function that returns one. After a refused read the function therefore still
// returns, with the empty table FromJsonText leaves, and the caller's list comparisons and null
// checks fail in turn.
ResearchEnglishTables ShippedTables() {
  // Read by its full file name under the build root, whereas Shared hands LoadText the AssetPath
  // name without the extension. Renaming the data file means changing both.
  const Engine::FileReadResult file =
      Engine::Assets::ReadInside(Engine::Assets::BuildRoot(), "research_english_208.json");
  EXPECT_TRUE(file.ok) << file.error;
  ResearchEnglishTables tables;
  // The table stores its own strings, so it stays valid after file goes out of scope at the end of
  // this function. Its maps hold positions and not addresses, so they also survive the return by
  // value.
  const ResearchEnglishTables::ReadResult read = ResearchEnglishTables::FromJsonText(file.bytes, tables);
  EXPECT_TRUE(read.ok) << read.error;
  return tables;
}

// Covers the data itself rather than the parser. Repeated ids and keys need no check of their own
// here, since FromJsonText refuses the file for them and ShippedTables reports that; what remains
// is order, completeness and wording.
TEST(ResearchEnglishTablesTest, TheShippedTablesHoldEveryIdAndKeyOnceInOrderWithTheirGivenTexts) {
  const ResearchEnglishTables tables = ShippedTables();
  std::vector<std::string> ids;
  for (const auto& [id, entry] : tables.ResearchEnglish208()) ids.push_back(id);
  // Comparing whole vectors catches a missing, an extra and a moved id at once. It is not fatal,
  // so the key list and the sampled texts are still checked after a mismatch.
  EXPECT_EQ(ids, ExpectedIds);
  std::vector<std::string> keys;
  for (const auto& [turkish, english] : tables.ResearchUiEnglish208()) keys.push_back(turkish);
  // Byte for byte: a key that differs by one character would never be found.
  EXPECT_EQ(keys, ExpectedKeys);

  const ResearchEnglishTables::Entry* production = tables.Find("R2_MetalProduction");
  // Fatal on purpose: the next lines dereference the pointer, and a null one would crash the test
  // program instead of failing this test. The entry lives inside tables, which stays in scope to
  // the end of the test.
  ASSERT_NE(production, nullptr);
  EXPECT_EQ(production->title, "Metal Production");
  EXPECT_EQ(production->effect, "+4% local production per level. Applies only to the main colony.");
  const ResearchEnglishTables::Entry* energy = tables.Find("R2_ProductionEnergy");
  ASSERT_NE(energy, nullptr);
  EXPECT_EQ(energy->effect, "\u22122% per level, up to \u221220%; applies only to the four resource producers.");
  const ResearchEnglishTables::Entry* central = tables.Find("R2_CentralSignal");
  ASSERT_NE(central, nullptr);
  EXPECT_EQ(central->title, "Central Signal Protocol");
  // A sample, not the full table: short stat names and whole sentences side by side. Punctuation
  // belongs to the key, so \"Azami seviye tamamlandı.\" is found only with its final full stop.
  // Wordings outside the sample are held only to the weaker check after this loop.
  for (const Given& given :
       std::vector<Given>{{"Atış hızı", "Fire rate"},
                          {"Üretim", "Production"},
                          {"İnşaat hızı", "Construction speed"},
                          {"Moral kaybı", "Morale loss"},
                          {"Kendi birliklerinin ortak saldırı hasarı", "Own units' rally damage"},
                          {"Eski kayıt: ilerleme ve kazanılmış bonuslar korunuyor.",
                           "Legacy record: progress and earned bonuses are preserved."},
                          {"Azami seviye tamamlandı.", "Maximum level completed."},
                          {"Bu araştırma zaten sürüyor.", "This research is already in progress."},
                          {"Araştırma hattı dolu. İkinci hat için Birliğinize bağlı 4 Sinyal gerekir.",
                           "Research lane full. A second lane requires 4 Signals linked to your Alliance."},
                          {"İki araştırma hattı da dolu.", "Both research lanes are full."},
                          {"Gerekli kaynaklar yetersiz.", "Not enough required resources."},
                          {"DKK Nişanı", "DKK Insignia"}}) {
    const std::string* english = tables.FindUi(given.turkish);
    // The streamed key says which row failed, as the source line is the same for all of them.
    // Being fatal, the first key not found ends the test, and the rows after it go unchecked.
    ASSERT_NE(english, nullptr) << given.turkish;
    EXPECT_EQ(*english, given.english);
  }
  // Finds rows whose Turkish text was copied into the English column. FromJsonText already refuses
  // an empty English text but accepts one equal to its key, so such a row would load without
  // complaint and show Turkish on an English screen.
  for (const auto& [turkish, english] : tables.ResearchUiEnglish208()) EXPECT_NE(english, turkish) << turkish;
}

// Holds FromJsonText to all or nothing. Every case starts from a filled table, is refused with a
// message, and must leave neither the earlier rows nor any of its own.
TEST(ResearchEnglishTablesTest, AFileWithABrokenOrRepeatedRowIsRefusedWhole) {
  struct Case {
    const char* what;
    const char* text;
  };
  // The cases stop at different points of FromJsonText. \"{\" fails in the parser; an object in
  // place of the first array fails the array check; a missing effect and an empty title end in the
  // same message for row 0, since StringMember gives null for both. The repeated id fails on its
  // second row although title and effect differ, because only the id is compared. The last two
  // pass the research loop with an empty array, which is allowed, and fail in the loop over the
  // interface texts.
  for (const Case& c : std::vector<Case>{
           {"not JSON", "{"},
           {"no arrays", R"({"ResearchEnglish208": {}, "ResearchUiEnglish208": []})"},
           {"a missing effect",
            R"({"ResearchEnglish208": [{"id": "R2_A", "title": "A"}], "ResearchUiEnglish208": []})"},
           {"an empty title",
            R"({"ResearchEnglish208": [{"id": "R2_A", "title": "", "effect": "e"}], "ResearchUiEnglish208": []})"},
           {"a repeated id", R"({"ResearchEnglish208": [{"id": "R2_A", "title": "A", "effect": "e"},
                                 {"id": "R2_A", "title": "B", "effect": "f"}], "ResearchUiEnglish208": []})"},
           {"a repeated key",
            R"({"ResearchEnglish208": [], "ResearchUiEnglish208": [{"tr": "Depo", "en": "Storage"},
                                                                  {"tr": "Depo", "en": "Store"}]})"},
           {"a key without English", R"({"ResearchEnglish208": [], "ResearchUiEnglish208": [{"tr": "Depo"}]})"},
       }) {
    // Adds the case's name to any failure reported in this pass of the loop, which otherwise could
    // not be told from the other passes.
    SCOPED_TRACE(c.what);
    ResearchEnglishTables tables;
    // Fills the table with the id and key that the last two checks look for; on a table that was
    // empty from the start those checks would prove nothing. It is fatal because a refusal of this
    // valid text would make the rest of the pass meaningless. It also shows that one row in each
    // array is enough.
    ASSERT_TRUE(ResearchEnglishTables::FromJsonText(
                    R"({"ResearchEnglish208": [{"id": "R2_A", "title": "A", "effect": "e"}],
                        "ResearchUiEnglish208": [{"tr": "Depo", "en": "Storage"}]})",
                    tables)
                    .ok);
    // Reads into the same, already filled object, as the point is what a refusal does to existing
    // content.
    const ResearchEnglishTables::ReadResult read = ResearchEnglishTables::FromJsonText(c.text, tables);
    EXPECT_FALSE(read.ok);
    // Shared logs this text as the reason for the refusal, so an empty one would leave a log line
    // without a cause.
    EXPECT_FALSE(read.error.empty());
    // Nothing of an earlier read is left either.
    EXPECT_EQ(tables.Find("R2_A"), nullptr);
    // Covers the refused text's own rows as well. In the repeated key case the first row, Depo
    // with Storage, is accepted before the second is refused, and in the repeated id case R2_A is
    // accepted first in the same way. Both must still be absent, which holds because FromJsonText
    // collects rows in a local table and moves it out only after the last one.
    EXPECT_EQ(tables.FindUi("Depo"), nullptr);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
