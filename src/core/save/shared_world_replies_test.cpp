/*
 * Checks how the world server's reply records are read from JSON text and written back, along with
 * two small rules on worn cosmetics and free avatars. Read turns a text into a record and fails
 * the running test if the read reports an error or an issue, so the tests using it only need to
 * assert on values. RereadAs gives text back instead, so the table test compares whole strings,
 * member order and number format included. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/save/colony_link_reply.h"
#include "core/save/frontier_dispatch_preview.h"
#include "core/save/profile_avatar_176.h"
#include "core/save/public_player_profile.h"
#include "core/save/save_record_test_support.h"
#include "core/save/shared_world_reply.h"
#include "core/save/world_chat_reply.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::Json::Profile;
using Testing::LowerCaseNames;
using Testing::RereadAs;
using Testing::ServerText;

// Uses EXPECT rather than ASSERT because a fatal gtest assertion returns without a value, which a
// function returning T cannot do. After a failed read the record still comes back, so the caller's
// own assertions run too and may fail as a consequence.
template <typename T>
T Read(std::string_view text) {
  T record;
  const auto result = Engine::Json::FromJsonText(text, record);
  EXPECT_TRUE(result.ok) << result.error;
  // A read can succeed and still report issues, so the result's ok flag alone would let them pass.
  // Texts given to Read must therefore be read without complaint, which makes each null or
  // lower-case name in them a check that such input is accepted silently.
  EXPECT_TRUE(result.Issues.empty()) << text;
  return record;
}

// One row per record: what a new one writes, and a full text reading back the same, also with
// member names in lower case where no map key would change with them.
TEST(SharedWorldRepliesTest, EveryRecordReadsBackWhatItWrites) {
  // Default is the text a record read from "{}" must write, and Full must come back as itself.
  // Both have to be spelled exactly as the writer spells them, without spaces and with the members
  // in its order.
  struct Case {
    const char* Name;
    std::string Default;
    std::string Full;
    std::function<std::string(std::string_view)> Reread;
    // Rows get the lower-case check unless they turn it off. In the appearance row the key "March"
    // is data, not a member name: lowered to "march" it would be kept and written that way, and
    // the comparison with Full would fail.
    bool CaseBlind = true;
  };
  // The record type is passed as an empty type_identity object so that T is deduced from the
  // argument. The result is a plain lambda from text to text, which lets rows for different record
  // types share one std::function member.
  const auto reread = []<typename T>(std::type_identity<T>) {
    return [](std::string_view text) { return RereadAs<T>(text, Profile::Server); };
  };
  // Serves twice: as the full text of the search level row, and as the one element of Levels in
  // the search resource row, so the nested record must be written just as it is on its own.
  const std::string level =
      R"({"Level":3,"Stock":36000,"Open":true,"CanSearch":false,"ReusesTarget":true,"Reason":"cooldown"})";
  // The texts also pin the written form. A whole double keeps its decimal point (1800.0), letters
  // such as ı and the tags in "<b>Ada</b>" come back unescaped, and empty optional members are
  // written as null rather than left out. The ColonyMight of 9000000000 does not fit in 32 bits,
  // so it would not survive a narrower field.
  const Case cases[] = {
      {"search level", R"({"Level":0,"Stock":0,"Open":false,"CanSearch":false,"ReusesTarget":false,"Reason":null})",
       level, reread(std::type_identity<ResourceSearchLevel208>{})},
      {"search resource", R"({"Resource":null,"Remaining":0,"Levels":[]})",
       R"({"Resource":"Ionex","Remaining":9,"Levels":[)" + level + "]}",
       reread(std::type_identity<ResourceSearchResource208>{})},
      {"search status", R"({"Enabled":false,"ServerTime":0,"Resources":[]})",
       R"({"Enabled":true,"ServerTime":1800000000,"Resources":[{"Resource":"Metal","Remaining":0,"Levels":[]}]})",
       reread(std::type_identity<ResourceSearchStatus208>{})},
      {"resource receipt", R"({"RequestId":null,"Revision":0,"Resource":null,"Level":0,"Target":null,"Error":null})",
       R"({"RequestId":"q1","Revision":4,"Resource":"Water","Level":2,"Target":"frontier-resource-9","Error":null})",
       reread(std::type_identity<ResourceSearchReceipt208>{})},
      {"creature receipt", R"({"RequestId":null,"Revision":0,"Level":0,"Target":null,"Error":null})",
       R"({"RequestId":"q2","Revision":5,"Level":9,"Target":null,"Error":"Arama hakkı kalmadı."})",
       reread(std::type_identity<CreatureSearchReceipt208>{})},
      {"dispatch preview",
       R"({"Target":null,"Error":null,"Available":0,"Recommended":0,"CapacityPerShip":0.0,"GatherPerHour":0.0,)"
       R"("TravelSeconds":0})",
       R"({"Target":"frontier-resource-9","Error":null,"Available":40,"Recommended":12,"CapacityPerShip":1250.5,)"
       R"("GatherPerHour":1800.0,"TravelSeconds":420})",
       reread(std::type_identity<FrontierDispatchPreview>{})},
      {"chat message", R"({"Id":0,"At":0,"Sender":null,"Name":null,"Text":null,"RequestId":null,"ModeratedAt164":0})",
       R"({"Id":77,"At":1800000000,"Sender":"p-2","Name":"<b>Ada</b>","Text":"Selam!","RequestId":"r9",)"
       R"("ModeratedAt164":0})",
       reread(std::type_identity<WorldChatMessage>{})},
      {"alliance member", R"({"Id":null,"Name":null,"Rank":0,"JoinedAt":0,"LastSeenAt":0})",
       R"({"Id":"p-2","Name":"Ada","Rank":4,"JoinedAt":1700000000,"LastSeenAt":1800000000})",
       reread(std::type_identity<WorldAllianceMember>{})},
      {"alliance summary", R"({"Id":null,"Name":null,"Members":0,"Capacity":0,"Recruitment":null})",
       R"({"Id":"a-1","Name":"Yıldızlar","Members":31,"Capacity":50,"Recruitment":"open"})",
       reread(std::type_identity<WorldAllianceSummary>{})},
      {"chat reply",
       R"({"PlayerId":null,"AllianceId":null,"AllianceName":null,"Invite":null,"Rank":0,"Members":0,"Capacity":50,)"
       R"("AllianceProtocol":0,"Recruitment":"invite","Directory":[],"Applications":[],"AppliedTo":[],)"
       R"("DirectoryNext":null,"Roster":[],"Permissions":{},"World":[],"Alliance":[]})",
       R"({"PlayerId":"p-1","AllianceId":"a-1","AllianceName":"Yıldızlar","Invite":"K7Q2","Rank":5,"Members":31,)"
       R"("Capacity":60,"AllianceProtocol":1,"Recruitment":"approval","Directory":[{"Id":"a-2","Name":"B",)"
       R"("Members":3,"Capacity":50,"Recruitment":"invite"}],"Applications":[{"Id":"p-9","Name":"N","Rank":1,)"
       R"("JoinedAt":0,"LastSeenAt":5}],"AppliedTo":["a-3"],"DirectoryNext":"cursor-2","Roster":[],)"
       R"("Permissions":{"invite":4,"kick":5},"World":[{"Id":1,"At":2,"Sender":"p-2","Name":"Ada","Text":"x",)"
       R"("RequestId":null,"ModeratedAt164":3}],"Alliance":[]})",
       reread(std::type_identity<WorldChatReply>{}), false},
      {"appearance",
       R"({"CaptainAvatar":null,"FreeAvatar":null,"UploadedAvatar":null,"AvatarOwner":null,"Equipped":{},)"
       R"("Expires":{}})",
       R"({"CaptainAvatar":"CAP_B01","FreeAvatar":"world","UploadedAvatar":"up-1","AvatarOwner":"p-1",)"
       R"("Equipped":{"March":"trail-gold","Avatar":"world"},"Expires":{"trail-gold":1800500000}})",
       reread(std::type_identity<PublicAppearance>{}), false},
      {"public profile",
       R"({"SocialProtocol":0,"Likes":0,"LikedToday":false,"LikeDay":0,"LikeResetAt":0,"PlayerNumber":0,)"
       R"("Id":null,"Name":null,"World":null,"IsBot":false,"CommandCentre":null,"Vip":null,"ColonyMight":null,)"
       R"("AllianceId":null,"AllianceName":null,"AllianceRank":0,"ServerTime":0,"Appearance":{"CaptainAvatar":null,)"
       R"("FreeAvatar":null,"UploadedAvatar":null,"AvatarOwner":null,"Equipped":{},"Expires":{}}})",
       R"({"SocialProtocol":149,"Likes":12,"LikedToday":true,"LikeDay":20833,"LikeResetAt":1800028800,)"
       R"("PlayerNumber":1042,"Id":"p-2","Name":"Ada","World":"QH-12","IsBot":false,"CommandCentre":14,"Vip":6,)"
       R"("ColonyMight":9000000000,"AllianceId":"a-1","AllianceName":"Yıldızlar","AllianceRank":4,)"
       R"("ServerTime":1800000000,"Appearance":{"CaptainAvatar":null,"FreeAvatar":"colony","UploadedAvatar":null,)"
       R"("AvatarOwner":null,"Equipped":{},"Expires":{}}})",
       reread(std::type_identity<PublicPlayerProfile>{})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Reread("{}"), c.Default);
    EXPECT_EQ(c.Reread(c.Full), c.Full);
    if (c.CaseBlind) EXPECT_EQ(c.Reread(LowerCaseNames(c.Full)), c.Full);
    // Dropping the opening brace of Full and putting a new one in front makes "Later" the first
    // member, as in {"Later":{"a":[1,2]},"Level":3,...}. An unknown member must be skipped with
    // all its nested content, leave the members after it intact and not be written back.
    EXPECT_EQ(c.Reread(R"({"Later":{"a":[1,2]},)" + c.Full.substr(1)), c.Full);
  }
}

// The first text leaves the search members out, and the second gives the optional ones as null and
// lowers the other names. Both must lead to the same record, with no value in the three optionals.
TEST(SharedWorldRepliesTest, AReplyWithoutSearchMembersCarriesNoReceipts) {
  for (const char* text :
       {R"({"State":{"SettledAt":9},"ColonyId":"p-1"})",
        R"({"state":{"settledat":9},"colonyid":"p-1","CreatureSearch208":null,"ResourceSearch208":null,)"
        R"("ResourceSearchStatus208":null,"CreatureSearchRevision208":0})"}) {
    SCOPED_TRACE(text);
    const auto reply = Read<SharedWorldReply>(text);
    EXPECT_EQ(reply.State.SettledAt, 9);
    EXPECT_EQ(reply.ColonyId, "p-1");
    EXPECT_FALSE(reply.CreatureSearch208.has_value());
    EXPECT_FALSE(reply.ResourceSearch208.has_value());
    EXPECT_FALSE(reply.ResourceSearchStatus208.has_value());
  }
  // Here the receipt and the status are present but incomplete. The null Resources inside the
  // status must read as an empty list without spoiling Enabled beside it.
  const auto searched =
      Read<SharedWorldReply>(R"({"ResourceSearchRevision208":6,"ResourceSearch208":{"RequestId":"q","Level":2},)"
                             R"("ResourceSearchStatus208":{"Enabled":true,"Resources":null}})");
  EXPECT_EQ(searched.ResourceSearchRevision208, 6);
  EXPECT_EQ(searched.ResourceSearch208->Level, 2);
  EXPECT_TRUE(searched.ResourceSearchStatus208->Enabled);
  EXPECT_TRUE(searched.ResourceSearchStatus208->Resources.empty());
}

// An absent member keeps the value a new record starts with, so the defaults are 50 and "invite"
// rather than zero and nothing.
TEST(SharedWorldRepliesTest, AChatReplyWithoutCapacityOrRecruitmentTakesTheDefaults) {
  struct Case {
    const char* Text;
    int32_t Capacity;
    std::optional<std::string> Recruitment;
  };
  // Null is not the same as absent for Recruitment: null empties the optional, while "{}" leaves
  // "invite" in place. For the lists, null and absent both end up empty. The third row shows names
  // matched whatever their case.
  const Case cases[] = {
      {"{}", 50, "invite"},
      {R"({"Members":12})", 50, "invite"},
      {R"({"capacity":30,"RECRUITMENT":"open"})", 30, "open"},
      {R"({"Recruitment":null})", 50, std::nullopt},
      {R"({"Directory":null,"Roster":null,"Permissions":null,"World":null})", 50, "invite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const auto reply = Read<WorldChatReply>(c.Text);
    EXPECT_EQ(reply.Capacity, c.Capacity);
    EXPECT_EQ(reply.Recruitment, c.Recruitment);
    EXPECT_TRUE(reply.Directory.empty());
    EXPECT_TRUE(reply.World.empty());
  }
}

TEST(SharedWorldRepliesTest, AProfileTellsAbsentNumbersFromZero) {
  struct Case {
    const char* Text;
    std::optional<int32_t> CommandCentre;
    std::optional<int64_t> ColonyMight;
  };
  // Absent and null both leave the optional empty, while a written 0 is a value in its own right.
  // The last row's 12345678901 is above the 32-bit range, so ColonyMight has to stay 64 bits wide.
  const Case cases[] = {
      {"{}", std::nullopt, std::nullopt},
      {R"({"CommandCentre":null,"ColonyMight":null})", std::nullopt, std::nullopt},
      {R"({"CommandCentre":0,"ColonyMight":0})", 0, 0},
      {R"({"commandcentre":30,"colonymight":12345678901})", 30, 12345678901},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const auto profile = Read<PublicPlayerProfile>(c.Text);
    EXPECT_EQ(profile.CommandCentre, c.CommandCentre);
    EXPECT_EQ(profile.ColonyMight, c.ColonyMight);
    EXPECT_FALSE(profile.Vip.has_value());
  }
}

// Equipped leads from a kind to a cosmetic, and Expires from that cosmetic to the time it ends, so
// March is bound by the 1000 stored under "trail-gold".
TEST(SharedWorldRepliesTest, AnEquippedCosmeticIsActiveOnlyBeforeItsExpiry) {
  PublicAppearance appearance;
  appearance.Equipped = {{"March", "trail-gold"}, {"Centre", "banner"}, {"Avatar", "world"}};
  appearance.Expires = {{"trail-gold", 1000}, {"world", 5000}};
  struct Case {
    const char* Kind;
    int64_t Now;
    std::optional<std::string> Active;
  };
  // The expiry itself is already too late: 999 is active, 1000 is not. "banner" is worn but has no
  // expiry entry, and that counts as inactive, not as lasting forever. Kinds match by exact case,
  // so "march" finds nothing, and neither does the unworn "Ship".
  const Case cases[] = {
      {"March", 999, "trail-gold"}, {"March", 1000, std::nullopt}, {"March", 1001, std::nullopt},
      {"Centre", 0, std::nullopt},  {"Avatar", -5, "world"},       {"march", 0, std::nullopt},
      {"Ship", 0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(appearance.Active(c.Kind, c.Now), c.Active) << c.Kind << " " << c.Now;
}

TEST(SharedWorldRepliesTest, OnlyTheFreeOptionsAsWrittenAreFree) {
  struct Case {
    const char* Id;
    bool Free;
  };
  // Ids are compared as they stand, without folding case or trimming: "Colony" and "world " with
  // its trailing space are both refused, as is the empty id.
  const Case cases[] = {{"colony", true}, {"fleet", true}, {"alliance", true}, {"world", true},  {"Colony", false},
                        {"WORLD", false}, {"", false},     {"world ", false},  {"galaxy", false}};
  for (const Case& c : cases) EXPECT_EQ(ProfileAvatar176::IsFree(c.Id), c.Free) << c.Id;
  EXPECT_EQ(ProfileAvatar176::ByteCount, 196'608);
}

TEST(SharedWorldRepliesTest, AColonyLinkReplyReadsItsNestedRecords) {
  const auto reply = Read<ColonyLinkReply>(
      R"({"FluxProtocol207":1,"RallyFluxProtocol207":2,"Account":"p-1","World":{"ColonyLinkProtocol":1,)"
      R"("Colonies":[{"Id":"p-1"}]},"Expeditions":[{"Owner":"p-1","Order":{"Id":"o1"},"Complete":true}],)"
      R"("Membership":{"AllianceId":"a-1"},"Rallies":[{"Id":"rl"}],"Rewards":[{"Id":"rr","Item":"Metal",)"
      R"("Count":5}],"ClaimError":null,"AutoRally":{"Id":"i1","Sequence":3},)"
      R"("AutoRallyReceipt":{"Id":"c1","Error":"Reddedildi."},"AllianceProtocol":1})");
  EXPECT_EQ(reply.FluxProtocol207, 1);
  EXPECT_EQ(reply.World.Colonies[0].Id, "p-1");
  EXPECT_EQ(reply.Expeditions[0].Order.Id, "o1");
  EXPECT_EQ(reply.Membership->AllianceId, "a-1");
  // The text gives the membership only an AllianceId and the rally below only an Id. Their
  // capacities, 50 and 5, are therefore the nested records' own defaults, which must hold inside a
  // reply too.
  EXPECT_EQ(reply.Membership->Capacity, 50);
  EXPECT_EQ(reply.Rallies[0].Capacity, 5);
  EXPECT_EQ(reply.Rewards[0].Count, 5);
  EXPECT_EQ(reply.AutoRally->Sequence, 3);
  EXPECT_EQ(reply.AutoRallyReceipt->Error, "Reddedildi.");

  // A null World must leave a usable default record, not a zeroed one, hence the 4 open rings
  // expected below.
  const auto empty = Read<ColonyLinkReply>(R"({"Expeditions":null,"Rallies":null,"Rewards":null,"World":null})");
  EXPECT_TRUE(empty.Expeditions.empty());
  EXPECT_TRUE(empty.Rewards.empty());
  EXPECT_EQ(empty.World.TestOpenRings, 4);
  EXPECT_FALSE(empty.Membership.has_value());
  // A new reply must survive being written and read again. The expected text comes from the writer
  // itself, so added members need no change here.
  EXPECT_EQ(RereadAs<ColonyLinkReply>(ServerText(ColonyLinkReply{}), Profile::Server), ServerText(ColonyLinkReply{}));
}

}  // namespace
}  // namespace QuarnHalvane::Core
