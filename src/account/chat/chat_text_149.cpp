/*
 * Applies the chat's text rules: it validates a message, stars out unwanted words, shortens
 * previews and splits text into the characters a reader sees. One set of joining rules, Joins over
 * an Accumulator, serves the walker, the count and the validation, so their element limits agree.
 * Filter folds the text into a plain search form that remembers where each unit came from, has
 * ChatWordPatterns search it, and stars the matching units of the original. The only lasting state
 * is a fold cache kept per thread.
 */
#include "account/chat/chat_text_149.h"

#include <algorithm>
#include <unordered_map>

#include "account/chat/chat_word_patterns.h"
#include "engine/text/text_case.h"
#include "engine/text/unicode.h"
#include "engine/text/utf.h"

namespace QuarnHalvane::Account {
namespace {

using Engine::UnicodeCategory;

bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
bool IsRegionalIndicator(char32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }
bool IsMarkCategory(UnicodeCategory category) {
  return category == UnicodeCategory::NonSpacingMark || category == UnicodeCategory::SpacingCombiningMark ||
         category == UnicodeCategory::EnclosingMark;
}

// The code point at `pos` and how many units it takes; a lone surrogate stands for itself.
char32_t CodePointAt(std::u16string_view text, size_t pos, size_t& length) {
  const char16_t unit = text[pos];
  if (IsHigh(unit) && pos + 1 < text.size() && IsLow(text[pos + 1])) {
    length = 2;
    // D83D DE00, for example: 0x3D << 10 is 0xF400, the low half adds 0x200, and with 0x10000 that
    // makes U+1F600.
    return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[pos + 1] - 0xDC00);
  }
  length = 1;
  return unit;
}

// What the joining rules need to know of the element being gathered.
struct Accumulator {
  bool empty = true;
  char32_t last = 0;
  bool singleRegional = false;  // exactly one regional indicator so far

  void Add(char32_t cp) {
    // True only when the indicator comes first. After a second one it is false again, so flags
    // pair up: four indicators in a row make two elements, not one.
    singleRegional = empty && IsRegionalIndicator(cp);
    empty = false;
    last = cp;
  }
};

// Whether the code point continues the element. An empty element takes anything, so a stray mark
// at the start of a text still forms one, and whatever follows a zero-width joiner stays with it.
// This is a small subset of full grapheme rules.
bool Joins(const Accumulator& accumulator, char32_t cp) {
  if (accumulator.empty || accumulator.last == 0x200D) return true;
  // No mark, modifier or joiner lies below U+0300.
  if (cp < 0x300) return false;
  if (cp == 0x200D) return true;
  // Tag characters, which spell out the region in some flags.
  if (cp >= 0xE0020 && cp <= 0xE007F) return true;
  // The skin tone modifiers, which are symbols by category and so would not pass the mark test
  // below.
  if (cp >= 0x1F3FB && cp <= 0x1F3FF) return true;
  if (accumulator.singleRegional && IsRegionalIndicator(cp)) return true;
  return IsMarkCategory(Engine::GetUnicodeCategory(cp));
}

bool IsWhiteSpace(char32_t cp) {
  if ((cp >= 0x09 && cp <= 0x0D) || cp == 0x85) return true;
  const UnicodeCategory category = Engine::GetUnicodeCategory(cp);
  return category == UnicodeCategory::SpaceSeparator || category == UnicodeCategory::LineSeparator ||
         category == UnicodeCategory::ParagraphSeparator;
}

// Embeddings, overrides and isolates, which change the direction of the text around them. The
// plain direction marks U+200E and U+200F are not among them.
bool IsBidiFormatting(char16_t unit) {
  return (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069);
}

// The letters that stand in for others in insults, after lower-casing.
char32_t Substitute(char32_t c) {
  switch (c) {
    case U'$':
    case U'5':
    case U'ş':
      return U's';
    case U'0':
    case U'ö':
      return U'o';
    case U'1':
    case U'ı':
    case U'İ':
      return U'i';
    case U'3':
      return U'e';
    case U'4':
    case U'@':
      return U'a';
    case U'7':
      return U't';
    case U'ç':
      return U'c';
    case U'ü':
      return U'u';
    case U'ğ':
      return U'g';
    default:
      return c;
  }
}

char32_t LowerOne(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
  std::string utf8;
  Engine::AppendUtf8(utf8, c);
  const std::string lowered = Engine::ToLowerInvariant(utf8);
  const Engine::Utf8CodePoint decoded = Engine::DecodeUtf8(lowered, 0);
  // Only a one-to-one mapping is taken; anything longer keeps the character.
  return decoded.valid && decoded.length == lowered.size() ? decoded.codePoint : c;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    // The reverse of CodePointAt: the upper ten bits go to the high surrogate and the lower ten to
    // the low one.
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

// One unit may fold to one, several or no units: U+015E (S with cedilla) decomposes, loses its
// mark and becomes "s", the ligature U+FB01 becomes "fi", and a zero-width joiner vanishes. The
// unit must not be a surrogate, which is no character by itself; Fold sorts those out first.
std::u16string FoldUnit(char16_t unit) {
  std::string one;
  Engine::AppendUtf8(one, unit);
  const std::string decomposed = Engine::Normalize(one, Engine::NormalizationForm::NFKD).value_or(one);
  std::u16string folded;
  for (size_t pos = 0; pos < decomposed.size();) {
    const Engine::Utf8CodePoint decoded = Engine::DecodeUtf8(decomposed, pos);
    pos += decoded.length;
    const UnicodeCategory category = Engine::GetUnicodeCategory(decoded.codePoint);
    if (IsMarkCategory(category) || category == UnicodeCategory::Format) continue;
    AppendUtf16(folded, Substitute(LowerOne(decoded.codePoint)));
  }
  return folded;
}

// A unit folds the same way every time; chat keeps to a few hundred distinct ones, so each
// thread remembers the first few thousand it met.
const std::u16string& FoldedUnit(char16_t unit) {
  constexpr size_t Remembered = 4096;
  thread_local std::unordered_map<char16_t, std::u16string> folds;
  // Holds the result once the cache is full, and the next such call on this thread overwrites it,
  // so a caller must use the reference before folding another unit. References into the map stay
  // good while it grows.
  thread_local std::u16string scratch;
  if (auto found = folds.find(unit); found != folds.end()) return found->second;
  if (folds.size() < Remembered) return folds.emplace(unit, FoldUnit(unit)).first->second;
  scratch = FoldUnit(unit);
  return scratch;
}

// Keeps `origin` as long as `search`: origin[k] is the input index that search[k] came from. The
// ligature U+FB01 at index 4 gives "fi" with the origins 4, 4, and a dropped mark has no entry at
// all.
void Fold(std::u16string_view input, std::u16string& search, std::vector<size_t>& origin) {
  search.reserve(input.size());
  origin.reserve(input.size());
  auto append = [&](char32_t c, size_t i) {
    const size_t before = search.size();
    AppendUtf16(search, c);
    origin.insert(origin.end(), search.size() - before, i);
  };
  for (size_t i = 0; i < input.size(); ++i) {
    const char16_t unit = input[i];
    // Copied unchanged, one half at a time, which keeps a pair together in the search form.
    if (IsSurrogate(unit)) {
      append(unit, i);
      continue;
    }
    if (unit < 0x80) {  // its own decomposition
      append(Substitute(LowerOne(unit)), i);
      continue;
    }
    const std::u16string& folded = FoldedUnit(unit);
    search += folded;
    origin.insert(origin.end(), folded.size(), i);
  }
}

bool Continuation(std::string_view bytes, size_t pos) {
  return pos < bytes.size() && (static_cast<unsigned char>(bytes[pos]) & 0xC0) == 0x80;
}

// The well-formed code point at `pos` (moving past it); false for anything else.
bool DecodeWellFormed(std::string_view bytes, size_t& pos, char32_t& cp) {
  // On failure `pos` has not moved, but `cp` may hold a partial value.
  const unsigned char lead = static_cast<unsigned char>(bytes[pos]);
  if (lead < 0x80) {
    cp = lead;
    ++pos;
    return true;
  }
  size_t length = 0;
  // The narrowed ranges refuse overlong forms and values out of range: E0 needs A0 or more, as
  // less would encode below U+0800; F0 needs 90 or more, for U+10000; F4 stops at 8F, for
  // U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  // C0 and C1 could only begin overlong forms of ASCII, so the leads start at C2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return false;
  }
  // Must come before the second byte is read, as a text may end in the middle of a character.
  if (pos + length > bytes.size()) return false;
  const unsigned char second = static_cast<unsigned char>(bytes[pos + 1]);
  if (second < low || second > high) return false;
  for (size_t i = 1; i < length; ++i) {
    if (!Continuation(bytes, pos + i)) return false;
    cp = (cp << 6) | (static_cast<unsigned char>(bytes[pos + i]) & 0x3F);
  }
  pos += length;
  return true;
}

bool IsCedilla(char16_t unit) { return unit == 0x00E7 || unit == 0x00C7 || unit == 0x0327; }

std::u16string ToUtf16(std::optional<std::string_view> text) {
  return text ? Engine::Utf8ToUtf16(*text) : std::u16string();
}

}  // namespace

std::optional<std::u16string> ChatElementWalker::Next() {
  if (pos >= text.size()) return std::nullopt;
  std::u16string element;
  Accumulator accumulator;
  while (pos < text.size()) {
    size_t length = 0;
    char32_t cp = CodePointAt(text, pos, length);
    // The length is tested first because the cast drops high bits: U+1D800 would look like the
    // surrogate D800. A lone half becomes the replacement character, so the element can be written
    // as UTF-8.
    if (length == 1 && IsSurrogate(static_cast<char16_t>(cp))) cp = 0xFFFD;
    // Cannot stop on the first code point, since an empty accumulator joins anything; each call
    // therefore moves forward.
    if (!Joins(accumulator, cp)) break;
    pos += length;
    accumulator.Add(cp);
    AppendUtf16(element, cp);
  }
  return element;
}

size_t ChatElementWalker::Count(std::u16string_view text, size_t stopAfter) {
  size_t count = 0;
  Accumulator accumulator;
  for (size_t pos = 0; pos < text.size();) {
    size_t length = 0;
    char32_t cp = CodePointAt(text, pos, length);
    pos += length;
    if (length == 1 && IsSurrogate(static_cast<char16_t>(cp))) cp = 0xFFFD;
    if (!Joins(accumulator, cp)) {
      // An element is counted when the next one begins, and the last one at the end. With
      // stopAfter 2, "abc" stops at c and returns 2; "ab" also gives 2, so the result does not
      // tell exactly that many from more.
      if (++count >= stopAfter) return count;
      accumulator = Accumulator();
    }
    accumulator.Add(cp);
  }
  return accumulator.empty ? count : count + 1;
}

bool ChatText149::Valid(std::optional<std::string_view> text) {
  // Every rule refuses on its own, so one pass over the bytes checks them all and counts the
  // elements on the way.
  if (!text || text->empty()) return false;
  const std::string_view bytes = *text;
  bool blank = true;
  size_t units = 0;
  size_t elements = 0;
  Accumulator accumulator;
  for (size_t pos = 0; pos < bytes.size();) {
    char32_t cp = 0;
    // Bytes that are no UTF-8 (encoded lone surrogates among them) reach no one intact.
    if (!DecodeWellFormed(bytes, pos, cp)) return false;
    // The limit is in UTF-16 units, so a code point beyond U+FFFF costs two, whatever its length
    // in bytes.
    units += cp >= 0x10000 ? 2 : 1;
    if (units > MaxUnits) return false;
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;  // control characters, breaks, tabs
    if (cp < 0x10000 && IsBidiFormatting(static_cast<char16_t>(cp))) return false;
    // Below U+0080 only the space can still be blank, as the control characters were refused
    // above; the category is looked up only for the rest. One visible character settles it for the
    // whole text.
    if (blank && cp != ' ' && (cp < 0x80 || !IsWhiteSpace(cp))) blank = false;
    if (!Joins(accumulator, cp)) {
      if (++elements >= static_cast<size_t>(MaxElements)) return false;  // a 241st begins
      accumulator = Accumulator();
    }
    accumulator.Add(cp);
  }
  return !blank;
}

std::string ChatText149::Filter(std::optional<std::string_view> text) {
  if (!text || text->empty()) return std::string(text.value_or(std::string_view()));
  const std::shared_ptr<const ChatWordPatterns> shared = ChatWordPatterns::Shared();
  // Without its word list the filter cannot vouch for any text.
  if (!shared) return "***";
  return Filter(text, *shared);
}

std::string ChatText149::Filter(std::optional<std::string_view> text, const ChatWordPatterns& patterns) {
  if (!text || text->empty()) return std::string(text.value_or(std::string_view()));
  const std::u16string input = Engine::Utf8ToUtf16(*text);
  std::u16string search;
  std::vector<size_t> origin;
  Fold(input, search, origin);
  const ChatWordPatterns::Search found = patterns.Find(search);
  // A search that failed says nothing about the text, so all of it is hidden.
  if (!found.ok) return "***";

  // The stars go into a copy; the loops below still need the original letters.
  std::u16string out = input;
  // Matches count in search units and must not be empty, as end - 1 is looked up. Mapping back
  // stars the whole span, including units the fold dropped: "a", joiner, "b" is searched as "ab"
  // with the origins 0 and 2, and a match stars all three.
  for (const ChatWordMatch& match : found.listed)
    for (size_t i = origin[match.start]; i <= origin[match.end - 1]; ++i) out[i] = u'*';
  // These matches count only if the original has a cedilla, which folding removed, so the pattern
  // itself cannot tell.
  for (const ChatWordMatch& match : found.explicitWord) {
    const size_t start = origin[match.start];
    size_t end = origin[match.end - 1] + 1;
    // Marks after the last letter left nothing in the search form, so the match ends before them.
    // Without this step a final c followed by a combining cedilla would be missed, or its mark
    // left behind.
    while (end < input.size()) {
      const UnicodeCategory category = Engine::GetUnicodeCategory(input[end]);
      if (category != UnicodeCategory::NonSpacingMark && category != UnicodeCategory::SpacingCombiningMark) break;
      ++end;
    }
    bool cedilla = false;
    for (size_t i = start; i < end && !cedilla; ++i) cedilla = IsCedilla(input[i]);
    if (!cedilla) continue;
    for (size_t i = start; i < end; ++i) out[i] = u'*';
  }
  return Engine::Utf16ToUtf8(out);
}

std::string ChatText149::Preview(std::optional<std::string_view> text, int max) {
  const std::u16string units = ToUtf16(text);
  const int limit = max < 0 ? 0 : max;
  ChatElementWalker walker(units);
  std::u16string out;
  int count = 0;
  while (std::optional<std::u16string> element = walker.Next()) {
    // Tested only when another element exists, so the ellipsis appears just where something was
    // cut: "merhaba" with a limit of 3 gives three letters and the ellipsis, with 7 the whole
    // word. A limit of 0, or a negative one, leaves only the ellipsis, and an empty text stays
    // empty.
    if (count == limit) {
      out += u'\u2026';
      break;
    }
    out += *element;
    ++count;
  }
  return Engine::Utf16ToUtf8(out);
}

std::vector<std::string> ChatText149::Elements(std::string_view text) {
  const std::u16string units = Engine::Utf8ToUtf16(text);
  std::vector<std::string> elements;
  // The walker works on UTF-16, so each element is turned back into UTF-8 by itself; a lone half
  // can't appear in one, as the walker has replaced it.
  ChatElementWalker walker(units);
  while (std::optional<std::u16string> element = walker.Next()) elements.push_back(Engine::Utf16ToUtf8(*element));
  return elements;
}

}  // namespace QuarnHalvane::Account
