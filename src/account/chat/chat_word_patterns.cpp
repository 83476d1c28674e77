/*
 * Turns a list of words into regular expressions, runs them over a search text and returns the
 * matched ranges. Shared calls Load under a lock; Load reads the JSON asset and hands its words to
 * the constructor, which passes them through Expression before compiling. Find gives either a
 * complete result or an empty one with ok false, so a caller must look at ok before using the
 * ranges.
 */
#include "account/chat/chat_word_patterns.h"

#include <fmt/format.h>

#include <mutex>

#include "engine/io/assets.h"
#include "engine/json/json_parse.h"
#include "engine/log/log.h"
#include "engine/text/utf.h"

namespace QuarnHalvane::Account {
namespace {

constexpr std::string_view LogContext = "ChatText149";
constexpr std::string_view WordsAsset = "chat/chat_words";

// ICU's own \W counts every alphabetic character, mark and join control as a word character;
// the chat's word characters are letters, decimal digits, non-spacing marks and connectors.
constexpr std::string_view Between = "[[^\\p{L}\\p{Nd}\\p{Mn}\\p{Pc}]_]*";
// Lookarounds consume nothing, so a neighbour can rule out a match but is never part of it. xblorf
// and blorf9 are refused; _blorf matches, since an underscore is neither \p{L} nor \p{N}.
constexpr std::string_view NotAfterLetter = "(?<![\\p{L}\\p{N}])";
constexpr std::string_view NotBeforeLetter = "(?![\\p{L}\\p{N}])";

Engine::Regex::Options OptionsFor(bool caseInsensitive, int32_t timeLimitSteps) {
  Engine::Regex::Options options;
  options.caseInsensitive = caseInsensitive;
  options.timeLimitSteps = timeLimitSteps;
  return options;
}

// Only ever clears ok, so one failure outlasts later successes. Ranges that come with a failed
// outcome are still added; Find throws them away.
void Collect(const Engine::Regex::FindResult& found, std::vector<ChatWordMatch>& into, bool& ok) {
  if (found.outcome != Engine::Regex::Outcome::Ok) ok = false;
  for (const auto& match : found.matches) into.push_back({match.start, match.end});
}

}  // namespace

std::string ChatWordPatterns::Expression(std::string_view word) {
  std::string letters;
  // Working on bytes is enough: in UTF-8 no multi-byte character contains the byte of a space.
  for (char c : word)
    if (c != ' ') letters += c;
  if (letters.empty()) return {};
  std::string out(NotAfterLetter);
  bool first = true;
  for (size_t pos = 0; pos < letters.size();) {
    const Engine::Utf8CodePoint decoded = Engine::DecodeUtf8(letters, pos);
    pos += decoded.length;
    // Gaps go between characters and not at the ends, so a match begins and ends on the word
    // itself. "vip tok" becomes six letters with five gaps, which lets viptok and vip tok both
    // match.
    if (!first) out += Between;
    first = false;
    // Every character written as its code point: no letter of the data can act as syntax.
    out += fmt::format("\\x{{{:X}}}+", static_cast<uint32_t>(decoded.codePoint));
  }
  out += NotBeforeLetter;
  return out;
}

ChatWordPatterns::ChatWordPatterns(const std::vector<std::string>& words, std::string_view explicitTurkishWord,
                                   int32_t timeLimitSteps) {
  for (const std::string& word : words) {
    const std::string expression = Expression(word);
    if (expression.empty()) {
      Engine::Log::Warning(fmt::format("[ChatText149] word list entry \"{}\" has no letters; skipped.", word),
                           LogContext);
      continue;
    }
    patterns.emplace_back(expression, OptionsFor(false, timeLimitSteps));
  }
  // A blank explicit word leaves the pointer null, without a warning, and Find skips that step.
  const std::string expression = Expression(explicitTurkishWord);
  if (!expression.empty())
    this->explicitTurkishWord = std::make_unique<Engine::Regex>(expression, OptionsFor(true, timeLimitSteps));
}

ChatWordPatterns ChatWordPatterns::FromExpressions(const std::vector<std::string>& expressions,
                                                   std::string_view explicitExpression, int32_t timeLimitSteps) {
  // Expressions are compiled as given, with no escaping or boundary checks added; one that does
  // not compile is kept and makes Find fail.
  ChatWordPatterns made;
  for (const std::string& expression : expressions)
    made.patterns.emplace_back(expression, OptionsFor(false, timeLimitSteps));
  if (!explicitExpression.empty())
    made.explicitTurkishWord = std::make_unique<Engine::Regex>(explicitExpression, OptionsFor(true, timeLimitSteps));
  return made;
}

ChatWordPatterns::Search ChatWordPatterns::Find(std::u16string_view searchText) const {
  Search search;
  search.ok = true;
  // Each pattern scans the whole text, so ranges come in list order, not text order, and may
  // overlap.
  for (const Engine::Regex& pattern : patterns) {
    // A default Search has ok false and no ranges, so matches from earlier patterns cannot pass
    // for a full result.
    if (!pattern.Valid()) return {};
    Collect(pattern.FindAll(searchText), search.listed, search.ok);
    if (!search.ok) return {};
  }
  if (explicitTurkishWord) {
    if (!explicitTurkishWord->Valid()) return {};
    Collect(explicitTurkishWord->FindAll(searchText), search.explicitWord, search.ok);
    if (!search.ok) return {};
  }
  return search;
}

namespace {

std::shared_ptr<const ChatWordPatterns> Load() {
  const Engine::AssetResult file = Engine::Assets::LoadText(WordsAsset);
  if (!file.ok) {
    Engine::Log::Error(fmt::format("[ChatText149] {}: {}", WordsAsset, file.error), LogContext);
    return nullptr;
  }
  const Engine::Json::ParseResult parsed = Engine::Json::Parse(file.text);
  const Engine::Json::Object* root = parsed.ok ? parsed.Value.TryGetObject() : nullptr;
  if (!root) {
    Engine::Log::Error(fmt::format("[ChatText149] {}: not a JSON object", file.path.string()), LogContext);
    return nullptr;
  }
  // Without a "words" array the list stays empty, and Shared still keeps the object built from it.
  std::vector<std::string> words;
  if (const Engine::Json::Value* list = root->Find("words"); list && list->TryGetArray()) {
    for (const Engine::Json::Value& entry : *list->TryGetArray()) {
      if (const std::string* word = entry.TryGetString())
        words.push_back(*word);
      else
        Engine::Log::Warning("[ChatText149] word list entry is not a text; skipped.", LogContext);
    }
  }
  std::string explicitWord;
  if (const Engine::Json::Value* value = root->Find("explicitTurkishWord"); value && value->TryGetString())
    explicitWord = *value->TryGetString();
  return std::make_shared<const ChatWordPatterns>(words, explicitWord);
}

}  // namespace

std::shared_ptr<const ChatWordPatterns> ChatWordPatterns::Shared() {
  static std::mutex mutex;
  static std::shared_ptr<const ChatWordPatterns> shared;
  // Held through the load and the copying of the pointer, so callers wait for a load in progress
  // and none reads the pointer while it is written.
  std::lock_guard lock(mutex);
  // Only a list that loaded is kept: a later call may find the file.
  if (!shared) shared = Load();
  return shared;
}

}  // namespace QuarnHalvane::Account
