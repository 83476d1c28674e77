// The shipped word list: its shape, and that it masks what it lists and nothing harmless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/chat/chat_text_149.h"
#include "account/chat/chat_word_patterns.h"
#include "engine/io/assets.h"
#include "engine/json/json_parse.h"

namespace QuarnHalvane::Account {
namespace {

// The raw entries, read apart from ChatWordPatterns so that the compiled list can be compared with
// its source.
struct ShippedList {
  std::vector<std::string> words;
  std::string explicitTurkishWord;
};

// Uses EXPECT and not ASSERT because a function that returns a value cannot hold a fatal
// assertion. An entry that is not a text becomes an empty string, so the count stays true and the
// shape test fails on it.
ShippedList Read() {
  const Engine::AssetResult file = Engine::Assets::LoadText("chat/chat_words");
  EXPECT_TRUE(file.ok) << file.error;
  const Engine::Json::ParseResult parsed = Engine::Json::Parse(file.text);
  EXPECT_TRUE(parsed.ok) << parsed.error.Message;
  ShippedList list;
  const Engine::Json::Object* root = parsed.Value.TryGetObject();
  if (!root) return list;
  if (const Engine::Json::Value* words = root->Find("words"); words && words->TryGetArray())
    for (const Engine::Json::Value& word : *words->TryGetArray())
      list.words.push_back(word.TryGetString() ? *word.TryGetString() : std::string());
  if (const Engine::Json::Value* word = root->Find("explicitTurkishWord"); word && word->TryGetString())
    list.explicitTurkishWord = *word->TryGetString();
  return list;
}

// A space may stand inside a word but not at either end. Keeping to ASCII makes bytes and UTF-16
// units equal in number, which the expected mask lengths rely on.
bool LowerAsciiLetters(const std::string& word, bool spaceAllowed) {
  if (word.empty() || word.front() == ' ' || word.back() == ' ') return false;
  for (char c : word)
    if (!((c >= 'a' && c <= 'z') || (spaceAllowed && c == ' '))) return false;
  return true;
}

TEST(ChatWordsDataTest, ListHasItsShape) {
  const ShippedList list = Read();
  ASSERT_EQ(list.words.size(), 22u);
  int withSpace = 0;
  for (const std::string& word : list.words) {
    EXPECT_TRUE(LowerAsciiLetters(word, true)) << "\"" << word << "\"";
    if (word.find(' ') != std::string::npos) ++withSpace;
  }
  EXPECT_EQ(withSpace, 1);
  // Written as the search text sees it: its cedilla is what the filter checks in the input.
  EXPECT_EQ(list.explicitTurkishWord.size(), 3u);
  EXPECT_TRUE(LowerAsciiLetters(list.explicitTurkishWord, false));
  // The masking test swaps this c for its form with a cedilla.
  EXPECT_NE(list.explicitTurkishWord.find('c'), std::string::npos);
}

TEST(ChatWordsDataTest, ShippedListMasksEveryEntryAndLeavesHarmlessWords) {
  const ShippedList list = Read();
  // Fatal, since the next line dereferences the pointer.
  ASSERT_NE(ChatWordPatterns::Shared(), nullptr);
  // Equal only when the constructor skipped no entry.
  EXPECT_EQ(ChatWordPatterns::Shared()->Count(), list.words.size());
  for (const std::string& word : list.words)
    EXPECT_EQ(ChatText149::Filter(word), std::string(word.size(), '*')) << word;
  // Everyday words that hold a listed one inside them.
  for (const char* harmless : {"picture", "cocktail", "classic", "assessment", "shiitake", "scunthorpe", "dickens",
                               "grapefruit", "bastardly good"})
    EXPECT_EQ(ChatText149::Filter(harmless), harmless) << harmless;
  std::string explicitWithCedilla = list.explicitTurkishWord;
  const size_t c = explicitWithCedilla.find('c');
  // One byte becomes two but stays one UTF-16 unit, so three asterisks are still due. A word with
  // no c would make replace throw.
  explicitWithCedilla.replace(c, 1, "\u00E7");
  EXPECT_EQ(ChatText149::Filter(explicitWithCedilla), std::string(3, '*'));
  EXPECT_EQ(ChatText149::Filter(list.explicitTurkishWord), list.explicitTurkishWord);
}

}  // namespace
}  // namespace QuarnHalvane::Account
