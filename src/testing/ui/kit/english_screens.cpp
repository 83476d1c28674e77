/*
 * Finds Turkish words left on screens that should be in English. CheckPicture first decides
 * whether a picture is an English screen, then splits each of its texts into folded words and
 * looks them up in a set of words known to be Turkish only. That set is built once, from the
 * collected text pairs, by taking the Turkish side's words and leaving out those the English side
 * also uses. Both sides and the screen texts go through the same splitting and folding, without
 * which the lookups would not match.
 */
#include "testing/english_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>

#include "engine/settings/settings.h"
#include "engine/text/text_case.h"
#include "engine/text/unicode.h"
#include "engine/text/utf.h"

namespace QuarnHalvane::Testing {
namespace {

constexpr EnglishScreens::TextPair CollectedPairs[] = {
#include QUARN_TEXT_PAIRS
};

bool IsLetter(char32_t codePoint) {
  switch (Engine::GetUnicodeCategory(codePoint)) {
    case Engine::UnicodeCategory::UppercaseLetter:
    case Engine::UnicodeCategory::LowercaseLetter:
    case Engine::UnicodeCategory::TitlecaseLetter:
    case Engine::UnicodeCategory::ModifierLetter:
    case Engine::UnicodeCategory::OtherLetter:
    // Marks count as letters so that a decomposed "ş", an "s" followed by a combining cedilla,
    // does not break its word in two.
    case Engine::UnicodeCategory::NonSpacingMark:
      return true;
    default:
      return false;
  }
}

// Lower case with the Turkish i's as "i": a heading in capitals ("ARAŞTIRMA") is the same word as
// its text ("Araştırma"), and the invariant rules keep "İ" and "ı" as they are.
std::string Folded(std::string_view word) {
  const std::string lower = Engine::ToLowerInvariant(word);
  std::string folded;
  for (size_t at = 0; at < lower.size();) {
    const Engine::Utf8CodePoint point = Engine::DecodeUtf8(lower, at);
    const bool turkishI = point.codePoint == U'\u0130' || point.codePoint == U'\u0131';
    Engine::AppendUtf8(folded, turkishI ? U'i' : point.codePoint);
    // The step is at least one byte, so a decoded length of zero cannot keep the loop in place.
    at += std::max<size_t>(point.length, 1);
  }
  return folded;
}

// The text's words, folded, two letters or more.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  size_t letters = 0;
  // Closes the current word. "Shard ×3" gives only "shard": the space ends it, and neither the
  // sign nor the digit starts another.
  auto end = [&] {
    if (letters >= 2) words.push_back(Folded(word));
    word.clear();
    letters = 0;
  };
  for (size_t at = 0; at < text.size();) {
    const Engine::Utf8CodePoint point = Engine::DecodeUtf8(text, at);
    const size_t length = std::max<size_t>(point.length, 1);
    if (point.valid && IsLetter(point.codePoint)) {
      word.append(text.substr(at, length));
      ++letters;
    } else {
      end();
    }
    at += length;
  }
  // A text that ends in a letter has no separator after it, so its last word is closed here.
  end();
  return words;
}

const std::unordered_set<std::string>& TurkishOnly() {
  static const std::unordered_set<std::string> words = [] {
    std::unordered_set<std::string> english;
    for (const EnglishScreens::TextPair& pair : CollectedPairs)
      for (std::string& word : Words(pair.en)) english.insert(std::move(word));
    // An English text may name one of what another names several of ("Shard ×3", "Shards").
    const auto isEnglish = [&english](const std::string& word) {
      // With only "shard" collected in English, "shards" passes by the last test; with only
      // "shards" collected, "shard" passes by the second.
      return english.contains(word) || english.contains(word + "s") ||
             (word.ends_with('s') && english.contains(word.substr(0, word.size() - 1)));
    };
    // This needs a second pass: a word can be judged only once the English words of all pairs are
    // in, since a later pair may hold it.
    std::unordered_set<std::string> turkish;
    for (const EnglishScreens::TextPair& pair : CollectedPairs)
      for (std::string& word : Words(pair.tr))
        if (!isEnglish(word)) turkish.insert(std::move(word));
    return turkish;
  }();
  return words;
}

}  // namespace

std::span<const EnglishScreens::TextPair> EnglishScreens::Pairs() { return CollectedPairs; }

// Gives each word once, in order of first appearance and in its folded form, not as the screen
// spells it.
std::vector<std::string> EnglishScreens::TurkishWordsIn(std::string_view text) {
  std::vector<std::string> found;
  for (std::string& word : Words(text))
    if (TurkishOnly().contains(word) && std::find(found.begin(), found.end(), word) == found.end())
      found.push_back(std::move(word));
  return found;
}

// A picture counts as English when the setting is 1 or when "en" is a whole piece of its name
// between underscores. "hud_en.png" loses its extension and splits into "hud" and "en", so it
// matches; "screen.png" does not.
bool EnglishScreens::English(std::string_view picture) {
  if (Engine::Settings::Shared().GetInt("quarn.ui.english", 0) == 1) return true;
  const std::string_view stem = picture.substr(0, picture.rfind('.'));
  for (size_t start = 0; start <= stem.size();) {
    // Without a further underscore the end is the stem's length, and the next start lies one past
    // it, which ends the loop.
    const size_t end = std::min(stem.find('_', start), stem.size());
    if (stem.substr(start, end - start) == "en") return true;
    start = end + 1;
  }
  return false;
}

void EnglishScreens::CheckPicture(const std::string& picture, const std::vector<std::string>& texts) {
  if (!English(picture)) return;
  for (const std::string& text : texts) {
    const std::vector<std::string> words = TurkishWordsIn(text);
    if (words.empty()) continue;
    std::string list;
    for (const std::string& word : words) list += (list.empty() ? "" : ", ") + word;
    // This failure does not stop the test, so every offending text of the picture is reported.
    ADD_FAILURE() << picture << " is an English screen showing Turkish: \"" << text << "\" (" << list << ")";
  }
}

}  // namespace QuarnHalvane::Testing
