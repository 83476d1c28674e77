/*
 * Checks the hashing, Base64, random, GUID and AES-GCM code against fixed expected values, round
 * trips and lists of inputs that must be refused. The small helpers turn text or hexadecimal into
 * byte vectors for the calls that take spans. Most of the refusal lists hold near misses, each
 * breaking a particular rule of the parser or cipher, so a loosened check shows up as the one
 * string or byte named in the failure message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/crypto/aes_256_gcm.h"
#include "engine/crypto/base64.h"
#include "engine/crypto/guid.h"
#include "engine/crypto/hex.h"
#include "engine/crypto/secure_random.h"
#include "engine/crypto/sha256.h"

namespace Engine {
namespace {

// Copies by the view's length, so a zero byte inside the text would be kept.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Sha256Test, KnownVectors) {
  EXPECT_EQ(Sha256::HexLower(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256::HexLower("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256::HexUpper("abc"), "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
  EXPECT_EQ(Sha256::HexLower("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // 32 bytes are ten full groups and two bytes over: 44 characters, ending in a single "=".
  EXPECT_EQ(Sha256::Base64(""), "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
  Sha256Digest raw = Sha256::Hash(Bytes("abc"));
  // The first and last bytes are compared with the ends of the hexadecimal text above, which pins
  // the byte order of the raw digest.
  EXPECT_EQ(raw[0], 0xBA);
  EXPECT_EQ(raw[31], 0xAD);
  EXPECT_EQ(raw, Sha256::Hash(std::string_view("abc")));
}

// A thousand updates of a thousand letters make the one-million-"a" message, so the pieces cross
// many of SHA-256's 64-byte blocks at uneven places.
TEST(Sha256Test, IncrementalHashingMatchesOneShotAndRestarts) {
  Sha256Hasher hasher;
  const std::string chunk(1000, 'a');
  for (int i = 0; i < 1000; ++i) hasher.Update(chunk);
  EXPECT_EQ(ToHexLower(hasher.Finish()), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  // After Finish the hasher starts again from nothing.
  hasher.Update("a");
  // An empty piece between two others must leave the running hash as it was.
  hasher.Update(std::string_view());
  hasher.Update(Bytes("bc"));
  EXPECT_EQ(hasher.Finish(), Sha256::Hash(std::string_view("abc")));
  // Finish has just restarted the hasher, so the state that moves over is that of an empty input.
  Sha256Hasher moved = std::move(hasher);
  EXPECT_EQ(ToHexLower(moved.Finish()), Sha256::HexLower(""));
}

// The lengths 0 to 6 cover each remainder modulo three twice or more, and each pair is checked in
// both directions.
TEST(Base64Test, EncodesWithPadding) {
  const struct {
    const char* plain;
    const char* encoded;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(std::string_view(c.plain)), c.encoded);
    EXPECT_EQ(Base64Decode(c.encoded), Bytes(c.plain)) << c.encoded;
  }
  // These bytes are chosen for the last two digits of the alphabet: 0xFB 0xFF begins with the
  // 6-bit values 62 and 63, "+" and "/".
  const std::vector<uint8_t> binary{0xFB, 0xFF, 0x00, 0x10};
  EXPECT_EQ(Base64Encode(binary), "+/8AEA==");
  EXPECT_EQ(Base64Decode("+/8AEA=="), binary);
}

// Covers wrong lengths, nonzero unused bits ("Zh==", "Zm9="), white space, "=" in the wrong place
// or number, the "-" and "_" of the URL-safe alphabet, and padding in a group that is not the
// last.
TEST(Base64Test, RefusesAnythingButCanonicalText) {
  for (const char* text :
       {"Zg=", "Zh==", "Zm9=", "Zm9v\n", "Zm 9v", "Z===", "=Zm9", "Zm9v====", "Zm-v", "Zm_v", "Zg==Zg==", "===="}) {
    EXPECT_FALSE(Base64Decode(text).has_value()) << text;
  }
}

TEST(SecureRandomTest, FillsTheBuffer) {
  std::vector<uint8_t> first(64), second(64);
  ASSERT_TRUE(SecureRandomBytes(first));
  ASSERT_TRUE(SecureRandomBytes(second));
  // Two honest 64-byte draws match with a chance of 1 in 2^512, so equality means that the buffer
  // was not filled with random bytes.
  EXPECT_NE(first, second);
  // An empty buffer needs no random bytes and counts as success.
  EXPECT_TRUE(SecureRandomBytes(std::span<uint8_t>()));
}

bool IsLowerHex(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'); });
}

// Digit 12 is the high half of byte 6 and holds the version. Digit 16 is the high half of byte 8,
// whose top two bits are fixed at 10, which leaves only 8, 9, a or b.
TEST(GuidTest, NewGuidsAreRandomVersion4InTheNForm) {
  Guid a = Guid::NewGuid();
  Guid b = Guid::NewGuid();
  EXPECT_NE(a, b);
  std::string text = a.ToString();
  ASSERT_EQ(text.size(), 32u);
  EXPECT_TRUE(IsLowerHex(text)) << text;
  EXPECT_EQ(text[12], '4') << text;
  EXPECT_NE(std::string("89ab").find(text[16]), std::string::npos) << text;
  EXPECT_EQ(Guid::Parse(text), a);
  EXPECT_FALSE(a.IsEmpty());
  EXPECT_TRUE(Guid().IsEmpty());
  EXPECT_EQ(Guid().ToString(), std::string(32, '0'));
}

// Upper and lower case may be mixed on input, but the output is always lower case. The refused
// texts include some of the right length: a digit in a hyphen's slot, a hyphen in a digit's slot,
// and a leading space or "+", which a lenient number parser would let through.
TEST(GuidTest, ParsesTheTwoAcceptedFormsOnly) {
  const std::string n = "0123456789abcdef0123456789abcdef";
  std::optional<Guid> plain = Guid::Parse("0123456789ABCDEF0123456789abcdef");
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->ToString(), n);
  EXPECT_EQ(plain->Bytes()[0], 0x01);
  EXPECT_EQ(plain->Bytes()[15], 0xEF);
  EXPECT_EQ(plain->ToHyphenatedString(), "01234567-89ab-cdef-0123-456789abcdef");
  EXPECT_EQ(Guid::Parse("01234567-89AB-cdef-0123-456789ABCDEF"), plain);
  for (const char* text :
       {"", "{01234567-89ab-cdef-0123-456789abcdef}", "(01234567-89ab-cdef-0123-456789abcdef)",
        "0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdef0", "0123456789abcdef0123456789abcdeg",
        " 123456789abcdef0123456789abcdef", "01234567089ab-cdef-0123-456789abcdef",
        "01234567-89ab-cdef-0123-456789abcde-", "0123456789abcdef0123456789abcd-f",
        "+1234567-89ab-cdef-0123-456789abcdef", "01234567-89ab-cdef-0123-456789abcdeZ"}) {
    EXPECT_FALSE(Guid::Parse(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// Reads two digits at a time; a single digit left at the end would be dropped, so the vectors must
// have an even length.
std::vector<uint8_t> HexBytes(std::string_view hex) {
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

// The published AES-256-GCM vectors (zero key and nonce): the cipher must agree with every
// other implementation, or a secret sealed by one build could not be opened by the next.
TEST(Aes256GcmTest, SealsThePublishedVectors) {
  const Aes256Gcm::Key key{};
  const Aes256Gcm::Nonce nonce{};
  // The sealed column is cipher text followed by tag, so the empty text still gives 32 digits, the
  // 16 tag bytes alone.
  struct Case {
    std::string_view plain;
    std::string_view sealed;
  };
  for (const Case& c :
       {Case{"", "530f8afbc74536b9a963b4f1c4cb738b"},
        Case{"00000000000000000000000000000000", "cea7403d4d606b6e074ec5d3baf39d18d0d1c8a799996bf0265b98b5d48ab919"}}) {
    SCOPED_TRACE(std::string(c.sealed));
    const auto sealed = Aes256Gcm::Seal(key, nonce, HexBytes(c.plain));
    ASSERT_TRUE(sealed);
    EXPECT_EQ(ToHexLower(*sealed), c.sealed);
    const auto opened = Aes256Gcm::Open(key, nonce, *sealed);
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, HexBytes(c.plain));
  }
}

// One message is sealed with a label, then opened with one thing changed at a time. The unchanged
// opening comes first, since without it the refusals below would prove nothing.
TEST(Aes256GcmTest, OpensNothingThatWasChangedOrSealedOtherwise) {
  Aes256Gcm::Key key{};
  key[0] = 7;
  Aes256Gcm::Nonce nonce{};
  nonce[11] = 3;
  const std::vector<uint8_t> plain = Bytes("bearer of the signed-in player");
  const std::vector<uint8_t> label = Bytes("label");
  const auto sealed = Aes256Gcm::Seal(key, nonce, plain, label);
  ASSERT_TRUE(sealed);
  ASSERT_EQ(sealed->size(), plain.size() + Aes256Gcm::TagBytes);
  ASSERT_EQ(Aes256Gcm::Open(key, nonce, *sealed, label), plain);

  // The first and last byte of the cipher text, then the first and last byte of the tag; one
  // flipped bit in any of them must be enough.
  for (std::size_t at : {std::size_t{0}, plain.size() - 1, plain.size(), sealed->size() - 1}) {
    std::vector<uint8_t> flipped = *sealed;
    flipped[at] ^= 0x01;
    EXPECT_FALSE(Aes256Gcm::Open(key, nonce, flipped, label)) << "byte " << at;
  }
  Aes256Gcm::Key otherKey = key;
  otherKey[31] = 1;
  Aes256Gcm::Nonce otherNonce = nonce;
  otherNonce[0] = 1;
  EXPECT_FALSE(Aes256Gcm::Open(otherKey, nonce, *sealed, label));
  EXPECT_FALSE(Aes256Gcm::Open(key, otherNonce, *sealed, label));
  EXPECT_FALSE(Aes256Gcm::Open(key, nonce, *sealed, Bytes("other")));
  // With a byte cut off, the last 16 bytes are no longer the tag that was written, so the check
  // fails.
  EXPECT_FALSE(Aes256Gcm::Open(key, nonce, std::span<const uint8_t>(sealed->data(), sealed->size() - 1), label));
  // 15 bytes cannot even hold a tag and are refused before any decryption.
  EXPECT_FALSE(Aes256Gcm::Open(key, nonce, std::span<const uint8_t>(sealed->data(), Aes256Gcm::TagBytes - 1)));
}

}  // namespace
}  // namespace Engine
