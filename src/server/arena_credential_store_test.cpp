/*
 * Drives the credential store against real key files in a scoped data folder: round trips, altered
 * text, a missing key and key files it has to refuse. The store keeps its key, or the failure to
 * get one, in memory between calls, so a test pairs Forget with a change on disk when the next
 * call is meant to see that change. WriteKey puts chosen bytes and a chosen mode where the store
 * looks.
 */
#include "server/arena_credential_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/crypto/base64.h"
#include "engine/io/file_system.h"
#include "testing/scoped_data_folder.h"

namespace QuarnHalvane::Server {
namespace {

constexpr std::string_view Token = "eyJhbGciOiJIUzI1NiJ9.player-7.signature";

class ArenaCredentialStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path KeyPath() const { return folder.Path() / ArenaCredentialStore::KeyFileName; }
  // Removing the old file first means a link or a file of mode 0000 left at the path cannot get in
  // the way of the write. The mode is set by chmod afterwards because chmod is not narrowed by the
  // umask.
  void WriteKey(std::string_view bytes, mode_t mode) {
    std::filesystem::remove(KeyPath());
    ASSERT_TRUE(Engine::FileSystem::WriteFile(KeyPath(), bytes).ok);
    ASSERT_EQ(::chmod(KeyPath().c_str(), mode), 0);
  }
  Testing::ScopedDataFolder folder;
};

TEST_F(ArenaCredentialStoreTest, ProtectsUnderAKeyFileItMakesOwnerOnlyAndOpensItAgain) {
  EXPECT_FALSE(std::filesystem::exists(KeyPath()));
  const std::optional<std::string> first = ArenaCredentialStore::Protect(Token);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->starts_with("v1:"));
  EXPECT_EQ(first->find(Token), std::string::npos);
  const auto sealed = Engine::Base64Decode(first->substr(3));
  ASSERT_TRUE(sealed);
  // GCM cipher text is as long as its plain text, so the 39-byte token gives 12 + 39 + 16 = 67
  // bytes.
  EXPECT_EQ(sealed->size(), 12 + Token.size() + 16);  // nonce, cipher text, tag

  struct stat status {};
  ASSERT_EQ(::stat(KeyPath().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(status.st_size, 32);

  // A fresh nonce each time, and both open, also after the key was forgotten and read again.
  const std::optional<std::string> second = ArenaCredentialStore::Protect(Token);
  ASSERT_TRUE(second);
  EXPECT_NE(*first, *second);
  ArenaCredentialStore::Forget();
  EXPECT_EQ(ArenaCredentialStore::Unprotect(*first), Token);
  EXPECT_EQ(ArenaCredentialStore::Unprotect(*second), Token);
  // Empty text is not a round trip: an empty secret protects to empty text, but empty text opens
  // to none, not to an empty secret.
  EXPECT_EQ(ArenaCredentialStore::Protect(""), "");
  EXPECT_EQ(ArenaCredentialStore::Unprotect(""), std::nullopt);
}

TEST_F(ArenaCredentialStoreTest, ChangedOrForeignTextOpensToNothing) {
  const std::string good = *ArenaCredentialStore::Protect(Token);
  std::string flipped = good;
  // Index 10 is the eighth Base64 character after the three of the prefix, which falls within the
  // 12-byte nonce. The replacement is still a Base64 letter, so the text decodes and it is the tag
  // check that refuses it.
  flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
  const std::vector<std::string> bad = {
      flipped,
      "v2:" + good.substr(3),
      good.substr(3),
      good.substr(0, good.size() - 4),
      "v1:" + Engine::Base64Encode(std::string(27, 'x')),  // shorter than nonce and tag
      "v1:not base64!",
      std::string(Token),
  };
  for (const std::string& text : bad) EXPECT_EQ(ArenaCredentialStore::Unprotect(text), std::nullopt) << text;

  // Another installation's key: what this one sealed does not open there.
  ArenaCredentialStore::Forget();
  std::filesystem::remove(KeyPath());
  // This call makes the new key file. Without it the opening below would fail for want of a key
  // and would not show that a different key refuses the text.
  ASSERT_TRUE(ArenaCredentialStore::Protect("another"));
  EXPECT_EQ(ArenaCredentialStore::Unprotect(good), std::nullopt);
}

TEST_F(ArenaCredentialStoreTest, OpeningWithoutAKeyFileGivesNothingAndMakesNone) {
  const std::string sealed = *ArenaCredentialStore::Protect(Token);
  ArenaCredentialStore::Forget();
  std::filesystem::remove(KeyPath());
  EXPECT_EQ(ArenaCredentialStore::Unprotect(sealed), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(KeyPath()));
}

TEST_F(ArenaCredentialStoreTest, AnUnfitKeyFileFailsBothWaysForTheRestOfTheRun) {
  const std::string key(32, '\x5a');
  struct Case {
    const char* name;
    std::string bytes;
    mode_t mode;
  };
  // Each case breaks one rule: the first two have good bytes under a wide mode, the others a good
  // mode with 31, 33 or 0 bytes.
  for (const Case& c :
       {Case{"readable by others", key, 0644}, Case{"readable by the group", key, 0640},
        Case{"short", std::string(31, '\x5a'), 0600}, Case{"long", key + "x", 0600}, Case{"empty", "", 0600}}) {
    SCOPED_TRACE(c.name);
    ArenaCredentialStore::Forget();
    WriteKey(key, 0600);
    // Sealed under the fitting key, so that in the checks below only the key file can be the
    // reason for a refusal.
    const std::string sealed = *ArenaCredentialStore::Protect(Token);
    ArenaCredentialStore::Forget();
    WriteKey(c.bytes, c.mode);
    EXPECT_EQ(ArenaCredentialStore::Protect(Token), std::nullopt);
    EXPECT_EQ(ArenaCredentialStore::Unprotect(sealed), std::nullopt);
    // Mended on disk, it still fails: the failure is kept, not read again every second.
    WriteKey(key, 0600);
    EXPECT_EQ(ArenaCredentialStore::Unprotect(sealed), std::nullopt);
    // Only now is the mended file read. It holds the same 32 bytes as at the start of the round,
    // so the text sealed then opens again.
    ArenaCredentialStore::Forget();
    EXPECT_EQ(ArenaCredentialStore::Unprotect(sealed), Token);
  }
}

TEST_F(ArenaCredentialStoreTest, AKeyFileThatIsALinkOrUnreadableIsRefused) {
  const std::string key(32, '\x11');
  const std::filesystem::path elsewhere = folder.Path() / "elsewhere.key";
  // The link's target has the right size, mode and owner, which leaves the link itself as the
  // ground for refusal.
  ASSERT_TRUE(Engine::FileSystem::WriteFile(elsewhere, key).ok);
  ASSERT_EQ(::chmod(elsewhere.c_str(), 0600), 0);
  std::filesystem::create_symlink(elsewhere, KeyPath());
  EXPECT_EQ(ArenaCredentialStore::Protect(Token), std::nullopt);

  // Drops the failure kept from the link; otherwise the next check would pass whatever the new
  // file was like.
  ArenaCredentialStore::Forget();
  std::filesystem::remove(KeyPath());
  WriteKey(key, 0000);
  // Running as root reads any file; the mode is then still owner-only and the key is used.
  if (::geteuid() != 0) {
    EXPECT_EQ(ArenaCredentialStore::Protect(Token), std::nullopt);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Server
