/*
 * Turns the saved signal network, the alliance rallies and the arena cosmetics into the lists and
 * the Turkish or English texts of the exploration screen. Nothing is kept between calls: the
 * functions work from their arguments, and PresentBanner alone writes, into variables its caller
 * holds. For the board, BoardMissions208 picks a tab's missions, Groups divides them, and
 * GroupHeading and CardText word the result. Results, NewestUnreadSuccess, JoinableRallies and
 * OpenRewards return pointers into the caller's vectors, which become invalid when those vectors
 * reallocate or go away.
 */
#include "ui/screens/exploration/exploration_board.h"

#include <algorithm>

#include "core/save/arena_cosmetics.h"
#include "core/save/signal_rally.h"
#include "engine/text/culture.h"
#include "engine/text/number_format.h"
#include "exploration/signal_archive.h"
#include "exploration/signal_network.h"

namespace QuarnHalvane::UI {
namespace {

using Core::SignalKind;
using Core::SignalMission;
using Core::SignalPhase;

// Turkish comes first and English second; swapped arguments compile and show the wrong language.
// The result owns its text, so callers can join pieces with +.
std::string L(bool english, std::string_view tr, std::string_view en) { return std::string(english ? en : tr); }

// Whole numbers in the engine's current culture. The separators follow that culture and not the
// english flag the other functions take.
std::string Count(int64_t value) { return Engine::FormatNumber(value, "N0", Engine::CurrentCulture()); }

// The rules read the network only through their const members here.
Exploration::SignalNetwork Rules(const Core::SignalNetworkSave& network) {
  // The cast is needed because SignalNetwork is built from a mutable save. A writing member called
  // on the result would change a save that the caller handed over as const.
  return Exploration::SignalNetwork(const_cast<Core::SignalNetworkSave&>(network));
}

// Looks at the recorded outcome and not at the phase, so a mission whose fleet is still returning
// counts as finished once its success is stored.
bool Finished(const SignalMission& mission) { return mission.Success || mission.Failure.has_value(); }

// The fingerprint's names: the same whatever the language.
const char* PhaseName(SignalPhase phase) {
  switch (phase) {
    case SignalPhase::Offered:
      return "Offered";
    case SignalPhase::Outbound:
      return "Outbound";
    case SignalPhase::Interacting:
      return "Interacting";
    case SignalPhase::Returning:
      return "Returning";
    case SignalPhase::Resolved:
      return "Resolved";
    case SignalPhase::Failed:
      return "Failed";
    // Leaves the switch for the return below, which also serves a value outside the enum. With no
    // default label, compilers can warn when a new phase is not handled here.
    case SignalPhase::Expired:
      break;
  }
  return "Expired";
}

}  // namespace

// The index is the record number kept in the save, and RecordText uses the same index for the
// Turkish records, so both lists must keep the same order. Moving an entry would change what
// players read under a record they already hold. Six entries make a region, as RecordEntry counts
// them. An entry too few would still compile and leave an empty text at the end.
const std::array<std::string_view, 24> ExplorationBoard::ArchiveRecordsEn{
    "Weathered Panel — The marks beneath the panel predate the damage left by the last war.",
    "Severed Line — The human communication line has fallen silent. The automated maintenance system still awaits "
    "a reply.",
    "Old Nest — Layers of remains show that creatures have lived in this region for a very long time.",
    "Two Accounts — The human crew and the artificial intelligence recorded the same conflict differently.",
    "Remaining Power — A single circuit still runs in the abandoned station; it is connected to no weapon.",
    "Outer Ring Map — When six records are combined, the links between old settlements become visible.",
    "Silent Corridor — Markers along the route indicate a passage that once carried heavy traffic.",
    "Empty Station — The evacuation list ends halfway through. The last departing ship is not identified.",
    "Ancient Passage — Creature tracks run beneath the foundations of human stations.",
    "Conflicting Orders — The war log contains two command records; it is unclear which one arrived.",
    "Repair Loop — A maintenance network keeps requesting supplies for a station that no longer exists.",
    "Second Ring — The archive identifies where human and AI routes crossed before the war.",
    "Temple Threshold — Wear at the collapsed entrance points to a long history even before its destruction.",
    "Broken Record — The data left by the temple is incomplete. Its gaps are not filled with guesses.",
    "Old Defenses — The walls bear repairs from different periods, not the marks of a single war.",
    "Fading Light — A lighting device points toward the center. What it communicated with is unknown.",
    "Stone and Circuit — Structural remains and newer circuits share the same site, but their ages do not match.",
    "Third Ring — Records from fallen temples form an incomplete map reaching toward the center.",
    "Echo of the Center — The receiver hears the same signal again. Its source has not been conclusively "
    "identified.",
    "Old Frequency — Part of the signal matches records found in the outer rings.",
    "Missing Interval — The silence between two measurements has also been archived; the absence of data is not "
    "concealed.",
    "Ancient Presence — The traces around the center are not new either. The signal is not the origin of the "
    "creatures.",
    "Converging Map — Human, AI and temple records intersect at the same coordinates.",
    "Cartographer of Silence — Twenty-four records are complete. The map has grown; the unknowns have become "
    "visible too.",
};

// The tab keys are themselves the Turkish titles, so Turkish needs no lookup. An unknown key comes
// back unchanged in either language.
std::string ExplorationBoard::TabTitle(std::string_view key, bool english) {
  if (!english) return std::string(key);
  if (key == SignalsTab) return "Signals";
  if (key == ReserveTab) return "Reserve";
  if (key == ArchiveTab) return "Archive";
  if (key == ResultsTab) return "Results";
  return std::string(key);
}

// Deep breaks out to the last return, which is also the answer for an unknown kind. The Colossal
// name is the same in both languages.
std::string ExplorationBoard::Title(SignalKind kind, bool english) {
  switch (kind) {
    case SignalKind::Solar:
      return L(english, "Solar Panel İncelemesi", "Solar Panel Inspection");
    case SignalKind::Mine:
      return L(english, "Maden Toplama", "Ore Collection");
    case SignalKind::Creature:
      return L(english, "Yaratık Avı", "Creature Hunt");
    case SignalKind::Rescue:
      return L(english, "Sağ Kalan Kurtarma", "Survivor Rescue");
    case SignalKind::Colossal:
      return "Colossal Rally";
    case SignalKind::Deep:
      break;
  }
  return L(english, "Derin Sinyal", "Deep Signal");
}

// For display only. The fingerprint in Phases uses PhaseName instead, so that switching the
// language does not look like a change of the missions.
std::string ExplorationBoard::Phase(SignalPhase phase, bool english) {
  switch (phase) {
    case SignalPhase::Offered:
      return L(english, "Hazır", "Ready");
    case SignalPhase::Outbound:
      return L(english, "Yolda", "Outbound");
    case SignalPhase::Interacting:
      return L(english, "Operasyon", "Operating");
    case SignalPhase::Returning:
      return L(english, "Dönüşte", "Returning");
    case SignalPhase::Resolved:
      return L(english, "Tamamlandı", "Complete");
    case SignalPhase::Failed:
      return L(english, "Başarısız", "Failed");
    case SignalPhase::Expired:
      break;
  }
  return L(english, "Süresi doldu", "Expired");
}

std::string ExplorationBoard::FleetState(Core::FleetSlotState state, bool english) {
  using Core::FleetSlotState;
  switch (state) {
    case FleetSlotState::Empty:
      return L(english, "Boş", "Empty");
    case FleetSlotState::Allocated:
      return L(english, "Hazırlandı", "Prepared");
    case FleetSlotState::Outbound:
      return L(english, "Yolda", "Outbound");
    case FleetSlotState::AtTarget:
      return L(english, "Hedefte", "At target");
    case FleetSlotState::Returning:
      return L(english, "Dönüşte", "Returning");
    case FleetSlotState::Unloading:
      return L(english, "Boşaltılıyor", "Unloading");
    case FleetSlotState::SharedWorld:
      return L(english, "Dünya görevinde", "World mission");
  }
  // Reached only by a value outside the enum, which is then shown as an empty slot.
  return L(english, "Boş", "Empty");
}

// The order of the checks decides the text. Success comes first whatever the phase, then any
// mission that is no longer on offer, failed and expired ones included. The advice by kind is
// therefore given only for an offer that can still be taken up.
std::string ExplorationBoard::SignalBrief(const SignalMission& mission, bool english) {
  if (mission.Success)
    return L(english, "Ödül kaydedildi. Raporu incele; varsa fiziksel yük filo dönüşünde teslim edilir.",
             "Reward recorded. Read the report; any physical cargo arrives with the returning fleet.");
  if (mission.Phase != SignalPhase::Offered)
    return L(english, "Seferin durumunu ve kayıtlı sonucunu ayrıntılardan takip et.",
             "Follow the fleet's progress and recorded result in the details.");
  // The 60 seconds and the 25 Flux in these texts are literals, so a change to the rules has to be
  // carried over here by hand, in both languages.
  switch (mission.Kind) {
    case SignalKind::Solar:
      return L(english, "Paneli incele: hareket edebilen gemiyle 60 sn tara.",
               "Inspect the panel: send a mobile ship to scan for 60 s.");
    case SignalKind::Mine:
      return L(english, "Cevheri topla: yeterli kargosu olan Hauler gerekir.",
               "Collect the ore: a Hauler with enough cargo is required.");
    case SignalKind::Creature:
      return L(english, "Yaratığı avla: savaş filosunu hazırla. Gerçek gemi kaybı olabilir.",
               "Hunt the creature: prepare a combat fleet. Real ship losses are possible.");
    case SignalKind::Rescue:
      return L(english, "Sağ kalanları kurtar: Hauler ile 60 sn kurtarma; sağ kalanlar filoyla geri döner.",
               "Rescue survivors: a Hauler needs 60 s; survivors return with the fleet.");
    case SignalKind::Colossal:
      return L(english, "Birliğinle Colossal rally kazan. Rally açmak 25 Flux tüketir.",
               "Win a Colossal rally with your alliance. Opening a rally costs 25 Flux.");
    case SignalKind::Deep:
      break;
  }
  return L(english, "Kaptan Shard'ı için rota seç ve savaş. Gerçek gemi kaybı olabilir.",
           "Choose a route and fight for captain Shards. Real ship losses are possible.");
}

std::vector<const SignalMission*> ExplorationBoard::BoardMissions208(const Core::SignalNetworkSave& network,
                                                                     int64_t now, std::string_view tab) {
  std::vector<const SignalMission*> board;
  const bool reserve = tab == ReserveTab;
  // A tab other than Signals or Reserve has no board, so the result is empty.
  if (!reserve && tab != SignalsTab) return board;
  // Reserve lists the day before and Signals the current one. If now falls on day 100, Reserve
  // asks for day 99 and Signals for day 100.
  const int64_t day = Exploration::SignalNetwork::Day(now) - (reserve ? 1 : 0);
  for (const SignalMission* mission : Rules(network).Visible(now)) {
    // Signals also keeps reserved or travelling missions of other days, so a fleet sent yesterday
    // does not vanish at the change of day. Such a mission of day 99 is listed under both tabs on
    // day 100.
    const bool keep = mission->Day == day || (!reserve && (mission->Reserved || mission->UnderWay()));
    if (keep) board.push_back(mission);
  }
  return board;
}

// The same condition by which BoardMissions208 carries missions over from other days; change the
// two together, or a carried mission lands outside the ongoing group.
bool ExplorationBoard::Ongoing208(const SignalMission& mission) { return mission.Reserved || mission.UnderWay(); }

// The result is the group's place on the board: 0 ongoing, 1 ready, 2 the rest. Ongoing has to be
// tested first, since a mission can be reserved while its phase is still Offered and would
// otherwise be shown as ready. An offer already marked as a success goes to the rest.
int32_t ExplorationBoard::BoardGroup208(const SignalMission& mission) {
  if (Ongoing208(mission)) return 0;
  if (mission.Phase == SignalPhase::Offered && !mission.Success) return 1;
  return 2;
}

// One pass per key keeps the incoming order within each group. Empty groups are left out, so a
// position in the result is not the group's key: with only ongoing and finished missions, the
// second entry has key 2.
std::vector<ExplorationBoard::Group> ExplorationBoard::Groups(const std::vector<const SignalMission*>& missions) {
  std::vector<Group> groups;
  for (int32_t key = 0; key < 3; ++key) {
    Group group{key, {}};
    for (const SignalMission* mission : missions)
      if (BoardGroup208(*mission) == key) group.Missions.push_back(mission);
    if (!group.Missions.empty()) groups.push_back(std::move(group));
  }
  return groups;
}

// Takes the key from BoardGroup208; anything other than 0 or 1 gets the results heading. Three
// ready missions read "Ready signals · 3" in English.
std::string ExplorationBoard::GroupHeading(int32_t group, std::size_t count, bool english) {
  std::string heading = group == 0   ? L(english, "DEVAM EDEN SEFERLER", "Ongoing fleets")
                        : group == 1 ? L(english, "HAZIR SİNYALLER", "Ready signals")
                                     : L(english, "SONUÇ VE SÜRESİ DOLANLAR", "Results and expired signals");
  return heading + " · " + Count(static_cast<int64_t>(count));
}

// Any tab but Reserve gets the text for the current day.
std::string ExplorationBoard::EmptyBoard(std::string_view tab, bool english) {
  if (tab == ReserveTab)
    return L(english, "Yedek sinyal yok. Bugünün teklifleri için Sinyaller sekmesine dön.",
             "No reserve signals. Open Signals for today's offers.");
  return L(english, "Bu güne ait sinyal yok. Yedek sekmesini kontrol et veya sunucudan güncelle.",
           "No signals for this day. Check Reserve or refresh from the server.");
}

// Builds four lines: title with phase, brief, reward and action. The reward is filled only for an
// open offer; otherwise its line stays empty and the action keeps its place on the fourth line.
std::string ExplorationBoard::CardText(const SignalMission& mission, bool english) {
  const std::string follow = L(english, "Seferi izle →", "Follow fleet →");
  const std::string report = L(english, "Raporu incele →", "Read report →");
  std::string action;
  std::string reward;
  if (mission.Phase != SignalPhase::Offered) {
    // Tested before Finished because a returning mission may already hold its result. While the
    // fleet is on its way back, the card offers to follow it and not to read the report.
    if (mission.Phase == SignalPhase::Returning || mission.Reserved)
      action = follow;
    else if (Finished(mission))
      action = report;
    else
      action = L(english, "Ayrıntıları gör →", "View details →");
  } else if (!mission.Success) {
    action = L(english, "Filoyu hazırla →", "Prepare fleet →");
    reward =
        L(english, "Başarı: 5 Kupon · ayrıntılar gönderimden önce", "On success: 5 Coupons · details before dispatch");
  } else {
    // An offer already marked as a success: it is followed while a fleet is still reserved for it,
    // and read as a report after that.
    action = mission.Reserved ? follow : report;
  }
  // A guided ore mission on offer starts with "Ore Collection · Ready · Guided".
  return Title(mission.Kind, english) + " · " + Phase(mission.Phase, english) +
         (mission.Guided ? L(english, " · Rehberli", " · Guided") : std::string()) + "\n" +
         SignalBrief(mission, english) + "\n" + reward + "\n" + action;
}

// Two missions give, for example, "a:Offered:False:0|b:Returning:True:1200". Only id, phase,
// success and return time count, along with the order of the missions; a change to another field,
// such as Read, leaves the text as it was. No missions give an empty text.
std::string ExplorationBoard::Phases(const Core::SignalNetworkSave& network) {
  std::string fingerprint;
  for (const SignalMission& mission : network.Missions) {
    if (!fingerprint.empty()) fingerprint += '|';
    fingerprint += mission.Id;
    fingerprint += ':';
    fingerprint += PhaseName(mission.Phase);
    fingerprint += mission.Success ? ":True:" : ":False:";
    fingerprint += std::to_string(mission.ReturnedAt);
  }
  return fingerprint;
}

// Builds two lines of figures and puts the caller's message on a third, unchanged and
// untranslated.
std::string ExplorationBoard::Status(const Core::SignalNetworkSave& network, int64_t now, bool ownsArchiveCaptain,
                                     std::string_view message, bool english) {
  const Exploration::SignalNetwork rules = Rules(network);
  const int64_t today = Exploration::SignalNetwork::Day(now);
  std::string status = L(english, "Kupon: ", "Coupons: ") + Count(network.Coupons) + " · ";
  // Once the archive captain is owned, the count towards 30 is replaced by a note that Shards go
  // to the captain's balance.
  status += ownsArchiveCaptain ? L(english, "Shard kaptan bakiyesine aktarılır", "Shards go to the captain balance")
                               : "Shard: " + Count(network.Seals) + "/30";
  status += L(english, " · Ustalık ", " · Mastery ") + Count(rules.Mastery()) + "\n";
  status += L(english, "Bugün ayrılmış/başarılı: ", "Reserved/completed today: ");
  // The limit shown is 3 on the day the network opened and 6 on other days. Two used on the
  // opening day read "2/3". Deep signals are counted separately, out of 1.
  status += Count(rules.Used(today, false)) + "/" + (today == network.OpenedDay ? "3" : "6") + " · ";
  status += L(english, "Derin ", "Deep ") + Count(rules.Used(today, true)) + "/1\n";
  status += message;
  return status;
}

// Null when there is no unread success. The strict comparison keeps the earlier entry of the list
// when two were completed at the same time.
const SignalMission* ExplorationBoard::NewestUnreadSuccess(const Core::SignalNetworkSave& network) {
  const SignalMission* newest = nullptr;
  for (const SignalMission& mission : network.Missions)
    if (mission.Success && !mission.Read && (newest == nullptr || mission.CompletedAt > newest->CompletedAt))
      newest = &mission;
  return newest;
}

// The last three arguments are the banner's memory and must be the same variables on every call.
// Returns whether the banner is to be shown now. With no unread success they are left alone, so a
// banner that has begun still runs out its time.
bool ExplorationBoard::PresentBanner(const Core::SignalNetworkSave& network, double realNow, bool english,
                                     std::string& presentedMission, double& presentationUntil,
                                     std::string& presentationText) {
  const SignalMission* newest = NewestUnreadSuccess(network);
  // The id keeps a mission from restarting its own banner on each call. Only the last id is
  // remembered: when the newest success is read and an older one is still unread, that older one
  // becomes the newest and gets a banner.
  if (newest != nullptr && newest->Id != presentedMission) {
    presentedMission = newest->Id;
    presentationUntil = realNow + BannerSeconds;
    // The text is fixed when the banner starts, so a change of language shows only from the next
    // one.
    presentationText = BannerText(newest->Kind, english);
  }
  // The end is exclusive: at exactly presentationUntil the banner is gone.
  return realNow < presentationUntil;
}

std::string ExplorationBoard::BannerText(SignalKind kind, bool english) {
  switch (kind) {
    case SignalKind::Solar:
      return L(english, "Telemetri çözüldü · Arşiv güncellendi", "Telemetry decoded · Archive updated");
    case SignalKind::Rescue:
      return L(english, "Yaşam sinyali doğrulandı · sağ kalanlar dönüşte",
               "Life signal confirmed · Survivors returning");
    case SignalKind::Deep:
      return L(english, "Shard çözüldü", "Shard decoded");
    // Mine, Creature and Colossal share the general text, as would a kind added later.
    default:
      return L(english, "Görev raporu hazır", "Mission report ready");
  }
}

std::vector<const SignalMission*> ExplorationBoard::Results(const Core::SignalNetworkSave& network) {
  std::vector<const SignalMission*> results;
  for (const SignalMission& mission : network.Missions)
    if (Finished(mission)) results.push_back(&mission);
  // Newest first. The stable sort leaves missions completed at the same time in the order of the
  // save, so the list does not shuffle between calls.
  std::stable_sort(results.begin(), results.end(),
                   [](const SignalMission* a, const SignalMission* b) { return a->CompletedAt > b->CompletedAt; });
  // The check is needed because resize would also lengthen a shorter list, filling it with null
  // pointers.
  if (results.size() > Exploration::SignalNetwork::ListedResults)
    results.resize(Exploration::SignalNetwork::ListedResults);
  return results;
}

// An unread failed hunt reads "Creature Hunt · Failed · New". Whatever is not a success is called
// failed, so the caller should pass finished missions only, as Results returns them.
std::string ExplorationBoard::ResultCaption(const SignalMission& mission, bool english) {
  return Title(mission.Kind, english) + " · " +
         (mission.Success ? L(english, "Başarılı", "Successful") : L(english, "Başarısız", "Failed")) +
         (mission.Read ? std::string() : L(english, " · Yeni", " · New"));
}

// The count is the number of entries in the saved archive; the 24 and the 30 Shards are part of
// the text.
std::string ExplorationBoard::ArchiveSummary(const Core::SignalNetworkSave& network, bool english) {
  const std::string held = Count(static_cast<int64_t>(network.Archive.size()));
  if (english)
    return "Exploration Archive " + held +
           "/24\nExploration Captain · CAP_P01 — first unlock costs 30 Shards\nThe coupon shop will open later.";
  return "Keşif Arşivi " + held +
         "/24\nKeşif Kaptanı · CAP_P01 — 30 Shard ile ilk edinim\nKupon mağazası daha sonra açılacak.";
}

// Owning and wearing the title are stored apart: this looks through the owned titles, while
// TitleEquipped compares the one being worn.
bool ExplorationBoard::TitleOwned(const Core::ArenaCosmetics& cosmetics) {
  return cosmetics.Titles.Contains(std::string(Exploration::SignalArchive::TitleId));
}

bool ExplorationBoard::TitleEquipped(const Core::ArenaCosmetics& cosmetics) {
  return cosmetics.EquippedTitle == Exploration::SignalArchive::TitleId;
}

// The title's name appears only once it is owned; until then its place says how to get it.
std::string ExplorationBoard::CosmeticsSummary(const Core::ArenaCosmetics& cosmetics, bool english) {
  std::string text = L(english, "Profil arka planı parçaları: ", "Profile background pieces: ") +
                     Count(static_cast<int64_t>(cosmetics.BackgroundPieces.size())) +
                     L(english, "/4\nUnvan: ", "/4\nTitle: ");
  text += TitleOwned(cosmetics) ? L(english, "Sessizliğin Haritacısı", "Cartographer of Silence")
                                : L(english, "24 kayıtla açılır", "Unlocks with 24 records");
  return text;
}

// Looks only at whether the title is worn. For a player who does not own it the caption is still
// "Equip title", so showing or enabling the button is up to the caller.
std::string ExplorationBoard::TitleButton(const Core::ArenaCosmetics& cosmetics, bool english) {
  return TitleEquipped(cosmetics) ? L(english, "✓ Unvan takılı · çıkar", "✓ Title equipped · Remove")
                                  : L(english, "Unvanı tak", "Equip title");
}

bool ExplorationBoard::Holds(const Core::SignalNetworkSave& network, int32_t record) {
  return std::find(network.Archive.begin(), network.Archive.end(), record) != network.Archive.end();
}

// No text for a number out of range or for a record not yet held; the caller cannot tell the two
// apart.
std::optional<std::string> ExplorationBoard::RecordText(const Core::SignalNetworkSave& network, int32_t record,
                                                        bool english) {
  // The range has to be checked before the cast below, where a negative number would turn into a
  // huge index. ArchiveRecords must not exceed the length of either list of texts.
  if (record < 0 || record >= Core::SignalNetworkSave::ArchiveRecords || !Holds(network, record)) return std::nullopt;
  const auto index = static_cast<std::size_t>(record);
  return std::string(english ? ArchiveRecordsEn[index] : Exploration::SignalArchive::Records[index]);
}

// Records count from 0 and are shown from 1, six to a region. Record 13 gives 13 / 6 + 1 = 3 and
// 13 % 6 + 1 = 2, so "Region 3 · Record 2". Whether it is held is the caller's word; it is not
// looked up here.
std::string ExplorationBoard::RecordEntry(int32_t record, bool held, bool english) {
  const std::string place = L(english, "Bölge ", "Region ") + Count(record / 6 + 1) +
                            L(english, " · Kayıt ", " · Record ") + Count(record % 6 + 1);
  return place + (held ? L(english, " · Oku", " · Read") : L(english, " · Kilitli", " · Locked"));
}

std::vector<const Core::SignalRally*> ExplorationBoard::JoinableRallies(const std::vector<Core::SignalRally>& rallies,
                                                                        const std::optional<std::string>& player) {
  std::vector<const Core::SignalRally*> joinable;
  for (const Core::SignalRally& rally : rallies) {
    // A launch time of 0 means the rally has not set out yet.
    if (rally.Resolved || rally.LaunchedAt != 0) continue;
    // Without a known player, membership cannot be tested and the rally stays in the list.
    if (player && rally.HasMember(*player)) continue;
    joinable.push_back(&rally);
  }
  return joinable;
}

std::string ExplorationBoard::RallyText(const Core::SignalRally& rally, int32_t slot, bool english) {
  const std::string members = Count(static_cast<int64_t>(rally.Members.size()));
  const std::string capacity = Count(rally.Capacity);
  // Slots count from 0, so slot 0 is shown as fleet 1. Widening before the addition keeps the
  // largest int32_t from overflowing.
  const std::string fleet = Count(static_cast<int64_t>(slot) + 1);
  if (english)
    return "Alliance rally · " + members + "/" + capacity + "\nSelected fleet: " + fleet +
           " — prepare your actual fleet from a signal card first.";
  return "İttifak rally'si · " + members + "/" + capacity + "\nSeçili filo: " + fleet +
         " — önce bir sinyal kartından gerçek filonu hazırla.";
}

// Keeps the order of the rewards. Pass the same server time here and to RewardCaption, so that the
// list and the minutes shown agree.
std::vector<const Core::SignalRallyReward*> ExplorationBoard::OpenRewards(
    const std::vector<Core::SignalRallyReward>& rewards, int64_t serverNow) {
  std::vector<const Core::SignalRallyReward*> open;
  for (const Core::SignalRallyReward& reward : rewards)
    if (reward.IsOpenAt(serverNow)) open.push_back(&reward);
  return open;
}

std::string ExplorationBoard::RewardCaption(const Core::SignalRallyReward& reward, int64_t serverNow, bool english) {
  // Whole minutes, rounded down: 150 seconds left show as 2, and 59 seconds as 0. A reward past
  // its end also shows 0, not a negative number.
  const std::string minutes = Count(std::max<int64_t>(0, reward.ExpiresAt - serverNow) / 60);
  // The item is printed as stored, in both languages.
  const std::string head = "Rally: " + Count(reward.Count) + " " + reward.Item;
  return head + (english ? " · " + minutes + " min left" : " · kalan " + minutes + " dk");
}

}  // namespace QuarnHalvane::UI
