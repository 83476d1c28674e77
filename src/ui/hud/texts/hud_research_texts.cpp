/*
 * Builds the research screens' strings from authored Turkish text, the English tables and the
 * effect values of each level. Names and descriptions are looked up by research id, while other
 * Turkish text goes through ResearchUiText208, which tries a whole-text match before replacing
 * names and phrases inside it. EffectSummary adds up level values per effect and hands each sum to
 * ResearchEffectText, whose labels are translated by that same method. The name list is cached in
 * mutable members that const methods write without a lock, so one object belongs on one thread.
 */
#include "ui/hud/texts/hud_research_texts.h"

#include <algorithm>
#include <array>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "engine/text/number_format.h"
#include "session/game_session.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/texts/research_english_tables.h"

namespace QuarnHalvane::UI {

namespace {
// ResearchUiText208 compares the whole text with this, so it must match the incoming text byte for
// byte.
constexpr std::string_view HiddenResearchText =
    "Oyunda sefer hazırlık gecikmesi yok. Sohbet kararı gereği bu araştırma gösterilmez.";
// The Unicode minus, not the ASCII hyphen; text compared with the output must use the same
// character.
constexpr std::string_view MinusSign = "\u2212";

// The Turkish label doubles as the lookup key for its English form, so rewording it here also
// needs a matching key in the English tables.
struct EffectLabel {
  std::string_view effect;
  std::string_view turkish;
};
// An effect missing from this list is shown under its research's name. The array size is fixed: an
// extra row needs a larger number, and too few rows would leave empty ones at the end.
constexpr std::array<EffectLabel, 35> EffectLabels{{
    {"RallyDamage", "Kendi birliklerinin ortak saldırı hasarı"},
    {"GridStabilization", "Açıkta reaktör desteği"},
    {"StorageCapacity", "Depo"},
    {"ResourceProtection", "Korunan kaynak tabanı"},
    {"UnitCargo", "Kargo"},
    {"ProductionEnergySaving", "Enerji tüketimi"},
    {"RobotHealth", "Robot HP"},
    {"UnitHealth", "HP"},
    {"EnergyOutput", "Reaktör çıkışı"},
    {"DistancePenaltySaving", "Uzun mesafe cezası azaltımı"},
    {"BuildingCostSaving", "Kaynak maliyeti"},
    {"RallyTravelSpeed", "Rally gidiş hızı"},
    {"ResourceGathering", "Toplama"},
    {"FusionFuelSaving", "Yakıt tüketimi"},
    {"FourthResourceUnit", "Üretim alanı"},
    {"UnitDefense", "DEF"},
    {"UnitAttack", "ATK"},
    {"ResourceProduction", "Üretim"},
    {"GatherTravelSpeed", "Toplama seferi"},
    {"PopulationCapacity", "Nüfus kapasitesi"},
    {"PopulationGrowth", "Nüfus büyümesi"},
    {"FleetTonnage", "Tonaj"},
    {"ResearchSpeed", "Araştırma hızı"},
    {"ReturnSpeed", "Dönüş hızı"},
    {"UnitSpeed", "Sefer hızı"},
    {"WasteHeatSaving", "Toplam enerji ihtiyacı"},
    {"AttackSpeed", "Atış hızı"},
    {"RepairSpeed", "Gemi onarım hızı"},
    {"ProductionBuffer", "Üretim tampon kapasitesi"},
    {"ConstructionSpeed", "İnşaat hızı"},
    {"FormationEfficiency", "Karma filo gemi hasarı"},
    {"GatherCargo", "Toplama yükü"},
    {"SalvageCargo", "Salvager enkaz kargosu"},
    {"SalvageTravelSpeed", "Enkaz sefer hızı"},
    {"MoraleLossSaving", "Moral kaybı"},
}};

// Values of these effects are amounts, not fractions: 2 reads as +2, where the percent path would
// give +200%. Only FourthResourceUnit also has a label above; the others take the research's name.
constexpr std::array<std::string_view, 14> CountEffects{
    "FourthResourceUnit", "ColonyModuleSlots", "ColonyShipmentSlots", "ColonyCapacity",  "ExtraEntry",
    "TokenReserve",       "SignalAccess",      "AnomalyRarity",       "AdvancedAnomaly", "XenotechIntegration",
    "CentralSignal",      "AdvancedRewards",   "SuperiorRewards",     "Pioneer"};

// Applied after the name replacements. The spaces at the edges belong to the match, so a fragment
// without them is left alone.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> Phrases{{
    {"Araştırma Merkezi ", "Research Center "},
    {"En az ", "At least "},
    {"Eksik tanım", "Missing definition"},
    {"DKK Nişanı", "DKK Insignia"},
    {" gerekiyor.", " required."},
}};

bool EndsWith(std::string_view text, std::string_view tail) {
  // The size test comes first because the unsigned subtraction would wrap around for a text
  // shorter than the tail.
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // An empty search text matches at every position, so the loop below would never end.
  if (from.empty()) return;
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // is not replaced again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Levels are floats (0.05f is a hair above 0.05); one decimal hides that.
std::string Percent(double value) { return Engine::FormatNumber(value * 100, "0.#"); }
}  // namespace

const ResearchEnglishTables& HudResearchTexts::Tables() const {
  // Tables passed to the constructor win over the shared ones. Only their address is kept, so they
  // must outlive this object.
  return given ? *given : ResearchEnglishTables::Shared();
}

// The outer order must follow the numeric values of ResearchBranch, because the branch is used
// directly as the index. Both statics live until the program ends, so the returned reference stays
// valid.
const std::vector<std::string_view>& HudResearchTexts::TierNames(Core::ResearchBranch branch) {
  static const std::array<std::vector<std::string_view>, 7> tiers{{
      {"Kaynak Üretimi", "Harita Toplama", "İleri Üretim", "Saha Ekonomisi", "Ekonomik Optimizasyon",
       "Enerji Verimliliği"},
      {"Temel Mühendislik", "Gelişim", "Bilgi ve Toplum", "Enerji", "Sistem Optimizasyonu", "Entegre Sistemler"},
      {"Temel Hazırlık", "Savaş Dayanıklılığı", "Sınıf Doktrinleri", "Muharebe Sonuçları", "Taktik Uzmanlık",
       "T10 Protokolü"},
      {"Temel Lojistik", "Filo Kapasitesi", "Operasyonel Verimlilik", "Uzman Lojistik", "İleri Navigasyon"},
      {"Komite Katılımı", "Aktivite Uzmanlıkları", "Ödül Erişimi", "Mini-game Uzmanlığı", "Üst Düzey Ödüller",
       "Komite Ustalığı"},
      {"Koloni Kuruluşu", "Koloni Gelişimi", "Koloni Lojistiği", "Koloni Uzmanlaşması", "İleri Yerleşim", "Koloni Ağı",
       "Galaktik Yayılım"},
      {"Tarama ve Keşif", "Sinyal Bilimi", "Anomali Bilimi", "Xenobiyoloji", "Uzay-Zaman", "Xenoteknoloji",
       "Merkez Sinyal"},
  }};
  static const std::vector<std::string_view> none;
  // A negative branch value turns into a huge index here and is caught by the same bound check as
  // one that is too large.
  const auto index = static_cast<size_t>(branch);
  return index < tiers.size() ? tiers[index] : none;
}

std::string HudResearchTexts::TierName(Core::ResearchBranch branch, int32_t tier) const {
  const std::vector<std::string_view>& list = TierNames(branch);
  // Testing for less than 1 first keeps zero and negative tiers away from the cast and the index
  // below. Tier 6 of a branch with five names gives "T6".
  if (tier < 1 || static_cast<size_t>(tier) > list.size()) return "T" + std::to_string(tier);
  return ResearchUiText208(std::string(list[static_cast<size_t>(tier - 1)]));
}

std::string HudResearchTexts::ResearchName208(const Core::ResearchDefinition& research) const {
  // English without a table entry falls through to the authored name instead of showing nothing.
  if (context.English())
    if (const ResearchEnglishTables::Entry* entry = Tables().Find(research.id)) return entry->title;
  return research.displayName;
}

std::string HudResearchTexts::ResearchDescription208(const Core::ResearchDefinition& research) const {
  // This id and the next have fixed texts in both languages, answered ahead of the tables and the
  // authored description. Editing either of those does not change what is shown for them.
  if (research.id == "R2_ProductionBuffer")
    return context.L(
        "Güncel depo kuralında bu araştırma yeni üretime ek birikim alanı sağlamaz. Depo doluyken üretim durur; "
        "beklenen süre sonradan ödenmez. Önceden birikmiş tampon stoğu korunur, yer açılınca aktarılır ve "
        "yağmaya dahildir.",
        "Under the current storage rule, this research provides no extra accumulation space for new production. "
        "Production stops when storage is full, with no backpay. Existing buffer stock is preserved, transfers "
        "when space opens, and remains subject to plunder.");
  if (research.id == "R2_Dispatch")
    return context.L(
        "Bu araştırma devre dışıdır ve araştırma ağacında gösterilmez; sefer süresini değiştirmez. Toplama "
        "gidişinde sabit hazırlık kaldırılmıştır. Av ve diğer seferlerin mevcut süre kuralları ayrı uygulanır.",
        "This research is disabled and hidden from the research tree; it does not change journey times. Fixed "
        "preparation was removed from outbound gathering. Hunts and other journeys retain their separate timing "
        "rules.");
  if (context.English())
    if (const ResearchEnglishTables::Entry* entry = Tables().Find(research.id)) return entry->effect;
  return research.description;
}

std::string HudResearchTexts::ResearchUiText208(const std::string& text) const {
  // Stands before the language test because this text is replaced in Turkish as well.
  if (text == HiddenResearchText)
    return context.L("Bu araştırma devre dışıdır; araştırma ağacında gösterilmez ve sefer süresini değiştirmez.",
                     "This research is disabled, hidden from the research tree, and does not change journey "
                     "times.");
  if (!context.English() || text.empty()) return text;
  // Only the complete text counts as a key: "Atış hızı" is found, while the same words with a full
  // stop are not.
  if (const std::string* english = Tables().FindUi(text)) return *english;
  // A title that is already English returns here, before the replacements can alter part of it.
  if (Tables().IsEnglishTitle(text)) return text;
  std::string result = text;
  // Names go before phrases, so a name that contains one of the phrases is still intact when it is
  // searched for.
  for (const auto& [turkish, english] : NameReplacements()) ReplaceAll(result, turkish, english);
  for (const auto& [turkish, english] : Phrases) ReplaceAll(result, turkish, english);
  return result;
}

const HudResearchTexts::Replacements& HudResearchTexts::NameReplacements() const {
  QuarnHalvane::Session::GameSession* session = context.Session();
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  // The cache is tied to the database's address: names changed inside the same database after the
  // first call are not picked up. The flag tells "not built yet" from "built for no database",
  // since both have a null namesFor.
  if (namesBuilt && namesFor == database) return names;
  names.clear();
  namesFor = database;
  namesBuilt = true;
  if (!database) return names;
  Replacements research;
  for (const Core::ResearchDefinition* entry : database->Research()) {
    if (!entry || entry->displayName.empty()) continue;
    // A research without an English entry is left out, so its Turkish name stays in the text.
    if (const ResearchEnglishTables::Entry* english = Tables().Find(entry->id))
      research.emplace_back(entry->displayName, english->title);
  }
  Replacements buildings;
  for (const Core::BuildingDefinition* building : database->Buildings()) {
    if (!building || building->DisplayName().empty()) continue;
    // Only English reaches here, so the HUD's building name is the English one.
    buildings.emplace_back(building->DisplayName(), context.BuildingName(building->id));
  }
  // Length is counted in bytes. "Gelişmiş Metal Üretimi" has to be replaced before "Metal
  // Üretimi", or the shorter name would match inside it and leave "Gelişmiş" behind. The stable
  // sort keeps names of equal length in database order.
  const auto longestFirst = [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); };
  std::stable_sort(research.begin(), research.end(), longestFirst);
  std::stable_sort(buildings.begin(), buildings.end(), longestFirst);
  names = std::move(research);
  // Building names follow all research names, so the longest-first order holds within each group
  // and not across the two.
  names.insert(names.end(), buildings.begin(), buildings.end());
  return names;
}

// Adds to an effect already listed or appends a new one, which keeps effects in order of first
// appearance. A null level or one without an effect name is ignored, so callers can pass a lookup
// result unchecked.
void HudResearchTexts::Sums::Add(const Core::ResearchLevelData* level) {
  if (!level || level->EffectName.empty()) return;
  for (auto& [effect, sum] : entries)
    if (effect == level->EffectName) {
      sum += level->value;
      return;
    }
  entries.emplace_back(level->EffectName, level->value);
}

std::string HudResearchTexts::SumsText(const Core::ResearchDefinition& research, const Sums& sums) const {
  if (sums.entries.empty()) return "\u2014";
  std::string text;
  for (const auto& [effect, sum] : sums.entries) {
    if (!text.empty()) text += " · ";
    text += ResearchEffectText(research, effect, sum);
  }
  return text;
}

std::string HudResearchTexts::EffectSummary(const Core::ResearchDefinition& research, int32_t level) const {
  // A level past the end counts as the last: 7 of 3 becomes 3. A negative one becomes 0.
  const int32_t current = std::clamp(level, 0, research.MaxLevel());
  // This research reports its stage instead of summed effects, so it leaves before the sums are
  // built.
  if (research.id == "R2_T10") {
    return context.L("Tamamlanan aşama: ", "Completed stage: ") + std::to_string(current) + "/10\n" +
           (current > 9 ? context.L("T10 üretim araştırması tamamlandı. Bina şartları ayrıca gerekir.",
                                    "T10 production research complete. Building requirements still apply.")
                        : context.L("Tüm T10 üretimleri kilitli. 10. aşama tamamlanınca açılır.",
                                    "All T10 production is locked until stage 10 completes.")) +
           "\n" + context.L("Ara aşamalar savaş bonusu vermez.", "Intermediate stages grant no combat bonus.");
  }
  Sums now;
  for (int32_t n = 1; n <= current; ++n) now.Add(research.GetLevel(n));
  // Null once the current level is the last one; Add ignores it, so the new total then equals the
  // current one.
  const Core::ResearchLevelData* next = research.GetLevel(current + 1);
  Sums nextOnly;
  nextOnly.Add(next);
  Sums withNext = now;
  withNext.Add(next);
  Sums all;
  for (int32_t n = 1; n <= research.MaxLevel(); ++n) all.Add(research.GetLevel(n));
  // With three levels of 0.05 at level 1, the four lines show 5%, 5%, 10% and 15%. "MAX" means
  // there is no next level, while a dash means the level exists but has no effect.
  return context.L("Mevcut: ", "Current: ") + SumsText(research, now) + "\n" + context.L("Sonraki: ", "Next: ") +
         (next ? SumsText(research, nextOnly) : "MAX") + "\n" + context.L("Yeni toplam: ", "New total: ") +
         SumsText(research, withNext) + "\n" + context.L("Azami: ", "Maximum: ") + SumsText(research, all);
}

std::string HudResearchTexts::ResearchEffectText(const Core::ResearchDefinition& research, std::string_view effect,
                                                 double value) const {
  // This effect and LoadBalance need text after the number, so they bypass the label and sign
  // rules below.
  if (effect == "T10Progress")
    return context.L("Protokol ilerlemesi +", "Protocol progress +") + Percent(value) +
           context.L("% · üretim 10/10'da açılır", "% · production unlocks at 10/10");
  if (effect == "LoadBalance")
    return context.L("Kesinti telafisi +", "Shortage recovery +") + Percent(value) +
           context.L(" yüzde puan", " percentage points");
  std::string label;
  auto found = std::find_if(EffectLabels.begin(), EffectLabels.end(),
                            [effect](const EffectLabel& row) { return row.effect == effect; });
  label = found != EffectLabels.end() ? ResearchUiText208(std::string(found->turkish)) : ResearchName208(research);
  // The sign comes from the ending of the effect's key, not from the value: 0.05 of
  // ProductionEnergySaving reads as minus 5%.
  const std::string sign(EndsWith(effect, "Saving") ? MinusSign : "+");
  const bool count = std::find(CountEffects.begin(), CountEffects.end(), effect) != CountEffects.end();
  const std::string amount = count ? Engine::FormatNumber(value, "0") : Percent(value) + "%";
  return label + " " + sign + amount;
}

}  // namespace QuarnHalvane::UI
